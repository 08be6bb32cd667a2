#include "script/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx {

namespace {

// The decimal digits of |value|, correctly rounded to 18 significant digits, and the
// number of digits before the decimal point (0.004 has digits "4..." and point -2).
struct RDecimal {
  char digits[19];
  int count;
  int point;
};

RDecimal to_decimal(double value) {
  RDecimal d{};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
  int n = 0;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits[n++] = *p;
  d.count = n;
  d.point = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  if (d.digits[0] == '0') d.count = 0;  // zero has no digits
  return d;
}

// Keeps the first `keep` digits, rounding half up on the digit after them.
void round_digits(RDecimal& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') --i;
  if (i < 0) {  // 999 -> 1000: one digit more before the point
    d.digits[0] = '1';
    d.count = 1;
    ++d.point;
    return;
  }
  ++d.digits[i];
  d.count = i + 1;
}

std::string exponent_text(bool negative, RDecimal d, int precision) {
  round_digits(d, precision);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  std::string text = negative ? "-" : "";
  text += d.digits[0];
  if (d.count > 1) {
    text += '.';
    text.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  return text + "E" + std::to_string(d.point - 1);
}

}  // namespace

std::string format_fixed(double value, int precision, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  RDecimal d = to_decimal(value);
  bool negative = std::signbit(value);
  if (d.point > precision) return exponent_text(negative, d, precision);
  round_digits(d, std::min(precision, d.point + decimals));
  if (d.count == 0) negative = false;  // rounded to zero: no sign
  if (d.point > precision) return exponent_text(negative, d, precision);
  std::string text = negative ? "-" : "";
  if (d.point <= 0) {
    text += '0';
  } else {
    for (int i = 0; i < d.point; ++i) text += i < d.count ? d.digits[i] : '0';
  }
  if (decimals > 0) {
    text += '.';
    for (int i = d.point; i < d.point + decimals; ++i) text += i >= 0 && i < d.count ? d.digits[i] : '0';
  }
  return text;
}

std::string number_to_text(double value) {
  std::int64_t whole = round_int64(value);
  if (static_cast<double>(whole) == value) return std::to_string(whole);
  return format_fixed(value, 10, 2);
}

RString value_to_text(const RValue& value) {
  return value.is_string() ? value.str : RString(number_to_text(value.real));
}

}  // namespace vx
