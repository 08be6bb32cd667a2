// The date functions. A date-time is a real: whole days since 30 December 1899 plus the
// time of day as a fraction (for days before that date the fraction still counts
// forward from midnight).
#include <cmath>
#include <cstdio>
#include <ctime>

#include "script/function_misc.h"
#include "script/function_table.h"

namespace vx {

namespace {

// 24 * 60 * 60 * 1000.
constexpr double kMsPerDay = 86400000.0;
constexpr std::int64_t kDaysBefore1970 = 25569;  // 1899-12-30 to 1970-01-01

// Month runs from 1 to 12 and day from 1, unlike the zero-based month of std::tm.
struct RCivilDate {
  std::int64_t year;
  int month;
  int day;
};

struct RTimeOfDay {
  int hour, minute, second, millisecond;
};

// Proleptic Gregorian calendar, days relative to 1970-01-01.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // year, where it shifts no other month.
  y -= m <= 2;
  // Rounds down for negative years too: year -1 gives (-1 - 399) / 400 = -1, where plain division
  // would give 0. That keeps yoe within 0 to 399.
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March as 0. The fraction 153/5 follows the 31 and 30 day
  // months: 1 April gives (153 * 1 + 2) / 5 + 0 = 31.
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years and 719468 the days from 1 March of year 0 to 1
  // January 1970. For that date era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The exact reverse of days_from_civil, through the same 400-year eras and years that start in
// March; the two must keep the same offsets.
RCivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0: day 306 gives (5 * 306 + 2) / 153 = 10, which is January.
  std::int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year they belong to, undoing the shift made on
  // encoding.
  return {yoe + era * 400 + (m <= 2), m, d};
}

// 2000 is a leap year by the 400 rule, 1900 is not.
bool leap_year(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly.
int days_in_month(std::int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

// The order of the tests matters: the month is known to be in range before days_in_month uses it
// as an index.
bool valid_date(std::int64_t y, std::int64_t m, std::int64_t d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, static_cast<int>(m));
}

// 24:00:00 is accepted as the end of a day. encode_time turns it into 1.0, so joined to a day from
// 0 on it is midnight of the next day.
bool valid_time(std::int64_t h, std::int64_t mi, std::int64_t s) {
  return (h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60) || (h == 24 && mi == 0 && s == 0);
}

double encode_date(std::int64_t y, int m, int d) { return static_cast<double>(days_from_civil(y, m, d) + kDaysBefore1970); }

// The sum stays in whole milliseconds until the one division: 18:00:00 is 64800000 / 86400000 =
// 0.75.
double encode_time(std::int64_t h, std::int64_t mi, std::int64_t s) {
  return static_cast<double>((h * 3600 + mi * 60 + s) * 1000) / kMsPerDay;
}

// The whole-day part and the time of day in milliseconds.
std::int64_t day_part(double dt) { return static_cast<std::int64_t>(std::trunc(dt)); }

// Rounds to the nearest millisecond, because a fraction such as 1/24 has no exact binary form and
// cutting could show one millisecond too few. A time that rounds up to a full day is held at the
// last millisecond, so the hour never becomes 24.
std::int64_t time_ms(double dt) {
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(dt - std::trunc(dt)) * kMsPerDay));
  return ms < 86400000 ? ms : 86399999;
}

// Cutting toward zero is right for negative values as well: -1.25 is day -1, 29 December 1899,
// with 0.25 of a day, 06:00, passed.
RCivilDate date_of(double dt) { return civil_from_days(day_part(dt) - kDaysBefore1970); }

RTimeOfDay time_of(double dt) {
  std::int64_t ms = time_ms(dt);
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
          static_cast<int>(ms % 1000)};
}

// A whole day and a time of day joined as date-times store them.
double join(double days, double time) { return days >= 0 ? days + time : days - time; }

// The counterpart of join: the size of the fraction without its sign, so -1.25 gives 0.25.
double time_fraction(double dt) { return std::fabs(dt - std::trunc(dt)); }

// The current moment in local time. The clock supplies seconds and nanoseconds, and only the
// seconds go through the time zone conversion.
double now() {
  timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  double days = encode_date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The integer division drops what is finer than a millisecond before the rest is added as a
  // fraction of a day.
  return days + (encode_time(local.tm_hour, local.tm_min, local.tm_sec) + (ts.tv_nsec / 1000000) / kMsPerDay);
}

std::int64_t arg_int(const RValue& v) { return round_int64(v.real); }

// Months added keep the day of the month, clamped to the last day of the new month.
double add_months(double dt, std::int64_t months) {
  RCivilDate d = date_of(dt);
  // Months counted from January of year 0. For 31 January 2023 plus one month this is 2023 * 12 +
  // 0 + 1 = 24277, which splits into year 2023 and month 2, and the day is clamped from 31 to 28.
  std::int64_t total = d.year * 12 + (d.month - 1) + months;
  // Rounds down for negative totals, so that the month worked out next stays within 1 to 12.
  std::int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
  int month = static_cast<int>(total - year * 12) + 1;
  int day = std::min(d.day, days_in_month(year, month));
  return join(encode_date(year, month, day), time_fraction(dt));
}

// 1 January is day 1; the callers that count hours, minutes or seconds subtract that 1 again.
int day_of_year(double dt) {
  RCivilDate d = date_of(dt);
  return static_cast<int>(day_part(dt) - static_cast<std::int64_t>(encode_date(d.year, 1, 1))) + 1;
}

// 1 = Sunday to 7 = Saturday; day 0 was a Saturday.
int weekday(double dt) {
  // Day 0 gives 6 and so 7, Saturday; day 1 gives 0 and so 1, Sunday. The remainder of a negative
  // day is negative or zero, hence the 7 added in the next step.
  std::int64_t r = (day_part(dt) + 6) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

// ISO 8601 week number: weeks start on Monday; week 1 holds the year's first Thursday.
int iso_week(double dt) {
  std::int64_t day = day_part(dt);
  // Turns the Sunday-first number into a Monday-first one: Sunday 1 becomes 7 and Monday 2 becomes
  // 1.
  int iso_weekday = (weekday(dt) + 5) % 7 + 1;  // 1 = Monday
  // The Thursday of the same week decides which year the week belongs to. Friday 1 January 2021
  // has its Thursday on 31 December 2020, 365 days after that year's start, so the week is 365 / 7
  // + 1 = 53.
  std::int64_t thursday = day - iso_weekday + 4;
  RCivilDate t = civil_from_days(thursday - kDaysBefore1970);
  std::int64_t first = static_cast<std::int64_t>(encode_date(t.year, 1, 1));
  return static_cast<int>((thursday - first) / 7) + 1;
}

// Values less than one millisecond apart count as equal, since date-times reached by different
// sums can differ in their last bits.
int compare_with_tolerance(double a, double b) {
  if (std::fabs(a - b) < 1.0 / kMsPerDay) return 0;
  return a < b ? -1 : 1;
}

std::string date_text(double dt) {
  RCivilDate d = date_of(dt);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(d.year), d.month, d.day);
  return buffer;
}

// Milliseconds are dropped, not rounded, so 10:00:59.9 shows as 10:00:59.
std::string time_text(double dt) {
  RTimeOfDay t = time_of(dt);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buffer;
}

VX_BUILTIN(f_date_current_datetime) { result.set_real(now()); }
VX_BUILTIN(f_date_current_date) { result.set_real(std::trunc(now())); }
VX_BUILTIN(f_date_current_time) { result.set_real(time_fraction(now())); }
VX_BUILTIN(f_date_create_datetime) {
  std::int64_t y = arg_int(args[0]), m = arg_int(args[1]), d = arg_int(args[2]);
  std::int64_t h = arg_int(args[3]), mi = arg_int(args[4]), s = arg_int(args[5]);
  // With invalid parts result is not touched, so it keeps what the caller put there; the other two
  // create functions do the same.
  if (valid_date(y, m, d) && valid_time(h, mi, s))
    result.set_real(join(encode_date(y, static_cast<int>(m), static_cast<int>(d)), encode_time(h, mi, s)));
}
VX_BUILTIN(f_date_create_date) {
  std::int64_t y = arg_int(args[0]), m = arg_int(args[1]), d = arg_int(args[2]);
  if (valid_date(y, m, d)) result.set_real(encode_date(y, static_cast<int>(m), static_cast<int>(d)));
}
VX_BUILTIN(f_date_create_time) {
  std::int64_t h = arg_int(args[0]), mi = arg_int(args[1]), s = arg_int(args[2]);
  if (valid_time(h, mi, s)) result.set_real(encode_time(h, mi, s));
}
// Uses the same tests as f_date_create_datetime, so a 1 here means that function would set a
// result for these arguments.
VX_BUILTIN(f_date_valid_datetime) {
  result.set_real(valid_date(arg_int(args[0]), arg_int(args[1]), arg_int(args[2])) &&
                          valid_time(arg_int(args[3]), arg_int(args[4]), arg_int(args[5]))
                      ? 1
                      : 0);
}
VX_BUILTIN(f_date_valid_date) { result.set_real(valid_date(arg_int(args[0]), arg_int(args[1]), arg_int(args[2])) ? 1 : 0); }
VX_BUILTIN(f_date_valid_time) { result.set_real(valid_time(arg_int(args[0]), arg_int(args[1]), arg_int(args[2])) ? 1 : 0); }

// Goes through add_months to get its clamping: 29 February 2024 plus one year is 28 February 2025.
VX_BUILTIN(f_date_inc_year) { result.set_real(add_months(args[0].real, arg_int(args[1]) * 12)); }
VX_BUILTIN(f_date_inc_month) { result.set_real(add_months(args[0].real, arg_int(args[1]))); }
VX_BUILTIN(f_date_inc_week) { result.set_real(args[0].real + 7.0 * static_cast<double>(arg_int(args[1]))); }
VX_BUILTIN(f_date_inc_day) { result.set_real(args[0].real + static_cast<double>(arg_int(args[1]))); }
// This and the two below add a fraction of a day: 0.25 plus 36 hours is 1.75, 18:00 on the
// following day.
VX_BUILTIN(f_date_inc_hour) { result.set_real(args[0].real + static_cast<double>(arg_int(args[1])) / 24.0); }
VX_BUILTIN(f_date_inc_minute) { result.set_real(args[0].real + static_cast<double>(arg_int(args[1])) / 1440.0); }
VX_BUILTIN(f_date_inc_second) { result.set_real(args[0].real + static_cast<double>(arg_int(args[1])) / 86400.0); }

VX_BUILTIN(f_date_get_year) { result.set_real(static_cast<double>(date_of(args[0].real).year)); }
VX_BUILTIN(f_date_get_month) { result.set_real(date_of(args[0].real).month); }
// Near New Year the week can belong to a different year than the one f_date_get_year gives.
VX_BUILTIN(f_date_get_week) { result.set_real(iso_week(args[0].real)); }
VX_BUILTIN(f_date_get_day) { result.set_real(date_of(args[0].real).day); }
VX_BUILTIN(f_date_get_hour) { result.set_real(time_of(args[0].real).hour); }
VX_BUILTIN(f_date_get_minute) { result.set_real(time_of(args[0].real).minute); }
VX_BUILTIN(f_date_get_second) { result.set_real(time_of(args[0].real).second); }
VX_BUILTIN(f_date_get_weekday) { result.set_real(weekday(args[0].real)); }
VX_BUILTIN(f_date_get_day_of_year) { result.set_real(day_of_year(args[0].real)); }
VX_BUILTIN(f_date_get_hour_of_year) {
  // Counts full hours since the year began, so 03:00 on 2 January gives 1 * 24 + 3 = 27.
  result.set_real((day_of_year(args[0].real) - 1) * 24 + time_of(args[0].real).hour);
}
VX_BUILTIN(f_date_get_minute_of_year) {
  RTimeOfDay t = time_of(args[0].real);
  // 03:05 on 2 January gives 27 * 60 + 5 = 1625.
  result.set_real(((day_of_year(args[0].real) - 1) * 24 + t.hour) * 60 + t.minute);
}
VX_BUILTIN(f_date_get_second_of_year) {
  RTimeOfDay t = time_of(args[0].real);
  result.set_real((((day_of_year(args[0].real) - 1) * 24.0 + t.hour) * 60 + t.minute) * 60 + t.second);
}

// The distance is absolute, so the order of the two arguments does not matter. The spans below
// scale it and keep the fraction.
double span_days(const RValue* args) { return std::fabs(args[0].real - args[1].real); }
// Uses the mean year of 365.25 days, so from one 1 January to the next in a common year is 365 /
// 365.25, just below 1.
VX_BUILTIN(f_date_year_span) { result.set_real(span_days(args) / 365.25); }
// A twelfth of 365.25 days.
VX_BUILTIN(f_date_month_span) { result.set_real(span_days(args) / 30.4375); }
VX_BUILTIN(f_date_week_span) { result.set_real(span_days(args) / 7); }
VX_BUILTIN(f_date_day_span) { result.set_real(span_days(args)); }
VX_BUILTIN(f_date_hour_span) { result.set_real(span_days(args) * 24); }
VX_BUILTIN(f_date_minute_span) { result.set_real(span_days(args) * 1440); }
VX_BUILTIN(f_date_second_span) { result.set_real(span_days(args) * 86400); }

VX_BUILTIN(f_date_compare_datetime) { result.set_real(compare_with_tolerance(args[0].real, args[1].real)); }
// Compares whole days as integers, so it needs no tolerance and ignores the time of day.
VX_BUILTIN(f_date_compare_date) {
  std::int64_t a = day_part(args[0].real), b = day_part(args[1].real);
  result.set_real(a < b ? -1 : a > b ? 1 : 0);
}
// Looks at the time alone, so 08:00 on two different days is equal.
VX_BUILTIN(f_date_compare_time) {
  result.set_real(compare_with_tolerance(time_fraction(args[0].real), time_fraction(args[1].real)));
}
VX_BUILTIN(f_date_date_of) { result.set_real(std::trunc(args[0].real)); }
// Keeps the sign, so -1.25 gives -0.25; time_of works on the magnitude and still reads that as
// 06:00.
VX_BUILTIN(f_date_time_of) { result.set_real(args[0].real - std::trunc(args[0].real)); }
VX_BUILTIN(f_date_datetime_string) { result.set_string(RString(date_text(args[0].real) + " " + time_text(args[0].real))); }
VX_BUILTIN(f_date_date_string) { result.set_string(RString(date_text(args[0].real))); }
VX_BUILTIN(f_date_time_string) { result.set_string(RString(time_text(args[0].real))); }
VX_BUILTIN(f_date_days_in_month) {
  RCivilDate d = date_of(args[0].real);
  result.set_real(days_in_month(d.year, d.month));
}
VX_BUILTIN(f_date_days_in_year) { result.set_real(leap_year(date_of(args[0].real).year) ? 366 : 365); }
VX_BUILTIN(f_date_leap_year) { result.set_real(leap_year(date_of(args[0].real).year) ? 1 : 0); }
// Today is the local day, as now() gives local time.
VX_BUILTIN(f_date_is_today) { result.set_real(day_part(args[0].real) == day_part(now()) ? 1 : 0); }

}  // namespace

// The number after each function is how many entries of args it reads. The functions index args
// without checking a count, so the two must change together.
void register_function_date() {
  register_function("date_current_datetime", f_date_current_datetime, 0);
  register_function("date_current_date", f_date_current_date, 0);
  register_function("date_current_time", f_date_current_time, 0);
  register_function("date_create_datetime", f_date_create_datetime, 6);
  register_function("date_create_date", f_date_create_date, 3);
  register_function("date_create_time", f_date_create_time, 3);
  register_function("date_valid_datetime", f_date_valid_datetime, 6);
  register_function("date_valid_date", f_date_valid_date, 3);
  register_function("date_valid_time", f_date_valid_time, 3);
  register_function("date_inc_year", f_date_inc_year, 2);
  register_function("date_inc_month", f_date_inc_month, 2);
  register_function("date_inc_week", f_date_inc_week, 2);
  register_function("date_inc_day", f_date_inc_day, 2);
  register_function("date_inc_hour", f_date_inc_hour, 2);
  register_function("date_inc_minute", f_date_inc_minute, 2);
  register_function("date_inc_second", f_date_inc_second, 2);
  register_function("date_get_year", f_date_get_year, 1);
  register_function("date_get_month", f_date_get_month, 1);
  register_function("date_get_week", f_date_get_week, 1);
  register_function("date_get_day", f_date_get_day, 1);
  register_function("date_get_hour", f_date_get_hour, 1);
  register_function("date_get_minute", f_date_get_minute, 1);
  register_function("date_get_second", f_date_get_second, 1);
  register_function("date_get_weekday", f_date_get_weekday, 1);
  register_function("date_get_day_of_year", f_date_get_day_of_year, 1);
  register_function("date_get_hour_of_year", f_date_get_hour_of_year, 1);
  register_function("date_get_minute_of_year", f_date_get_minute_of_year, 1);
  register_function("date_get_second_of_year", f_date_get_second_of_year, 1);
  register_function("date_year_span", f_date_year_span, 2);
  register_function("date_month_span", f_date_month_span, 2);
  register_function("date_week_span", f_date_week_span, 2);
  register_function("date_day_span", f_date_day_span, 2);
  register_function("date_hour_span", f_date_hour_span, 2);
  register_function("date_minute_span", f_date_minute_span, 2);
  register_function("date_second_span", f_date_second_span, 2);
  register_function("date_compare_datetime", f_date_compare_datetime, 2);
  register_function("date_compare_date", f_date_compare_date, 2);
  register_function("date_compare_time", f_date_compare_time, 2);
  register_function("date_date_of", f_date_date_of, 1);
  register_function("date_time_of", f_date_time_of, 1);
  register_function("date_datetime_string", f_date_datetime_string, 1);
  register_function("date_date_string", f_date_date_string, 1);
  register_function("date_time_string", f_date_time_string, 1);
  register_function("date_days_in_month", f_date_days_in_month, 1);
  register_function("date_days_in_year", f_date_days_in_year, 1);
  register_function("date_leap_year", f_date_leap_year, 1);
  register_function("date_is_today", f_date_is_today, 1);
}

}  // namespace vx
