/*
 * Checks a mixed group of built-in functions, called by name: variable access, dates, the
 * application title, the clipboard and the process priority. Variables live in the global list or
 * in the list that the host's instance_variables callback returns for an instance. Dates are real
 * numbers that count days, with the time of day as the fraction. Errors are collected in
 * reported_errors, so a test checks that list as well as the result.
 */
#include <sys/resource.h>

#include <cmath>

#include "library/function_call.h"
#include "runner/runner_shell.h"
#include "script/code_variable.h"
#include "script/variable_class.h"
#include "script/variable_main.h"

using namespace vx;
using vx::test::call;
using vx::test::reported_errors;
using vx::test::text_of;

namespace {

// One instance's variable list stands in for self.
CVariableList self_variables;
// This is no real instance, only the address of the list under another type. It may be passed
// around and cast back by instance_variables, but must not be used as a CInstance.
CInstance* const kSelf = reinterpret_cast<CInstance*>(&self_variables);

class FunctionMisc : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::test::record_errors();
    // Both variable lists start empty for each test; the checks that failed calls create nothing
    // rely on it.
    init_globals();
    self_variables.clear();
    uninitialized_zero = false;
    script_host().instance_variables = [](CInstance* i) { return reinterpret_cast<CVariableList*>(i); };
  }
  void TearDown() override { uninitialized_zero = false; }

  RValue call_self(std::string_view name, std::initializer_list<vx::test::Arg> given) {
    return vx::test::call_as(kSelf, kSelf, name, given);
  }
};

TEST_F(FunctionMisc, GlobalVariablesByName) {
  EXPECT_EQ(call("variable_global_get", {"never_used_name"}).real, 0);
  EXPECT_EQ(call("variable_global_exists", {"never_used_name"}).real, 0);
  call("variable_global_set", {"score", "high"});
  EXPECT_EQ(call("variable_global_exists", {"score"}).real, 1);
  EXPECT_EQ(text_of(call("variable_global_get", {"score"})), "high");
  call("variable_global_array_set", {"grid", 3.0, 7.0});
  call("variable_global_array2_set", {"grid", 2.0, 5.0, 9.0});
  EXPECT_EQ(call("variable_global_array_get", {"grid", 3.0}).real, 7);
  EXPECT_EQ(call("variable_global_array2_get", {"grid", 2.0, 5.0}).real, 9);
  EXPECT_EQ(call("variable_global_array2_get", {"grid", 0.0, 3.0}).real, 7);  // a[0, 3] is a[3]
  RValue direct;
  // Two-dimensional elements are stored in one flat index, first * 32000 + second, so [2, 5] is
  // element 64005.
  ASSERT_TRUE(global_get(variable_id("grid"), 2 * 32000 + 5, direct));
  EXPECT_EQ(direct.real, 9);
  EXPECT_TRUE(reported_errors().empty());

  // With this setting a variable that was never set counts as existing.
  uninitialized_zero = true;
  EXPECT_EQ(call("variable_global_exists", {"still_never_used"}).real, 1);
}

TEST_F(FunctionMisc, LocalVariablesOfSelf) {
  EXPECT_EQ(call_self("variable_local_exists", {"hp"}).real, 0);
  call_self("variable_local_set", {"hp", 3.0});
  EXPECT_EQ(call_self("variable_local_get", {"hp"}).real, 3);
  EXPECT_EQ(call_self("variable_local_exists", {"hp"}).real, 1);
  RValue stored;
  ASSERT_TRUE(self_variables.get(variable_id("hp"), 0, stored));
  EXPECT_EQ(stored.real, 3);
  // Built-in variables are always there and go through their getter.
  script_host().get_builtin_variable = [](CInstance*, std::int32_t id, std::int32_t, RValue& out) {
    // The added 1000 proves that the value came from this getter: id 7 must read as 1007.
    out.set_real(id + 1000);
  };
  EXPECT_EQ(call_self("variable_local_exists", {"speed_test_var"}).real, 0);  // not yet a built-in name
  // A result of -1 means that no built-in variable has this name.
  script_host().find_builtin_variable = [](std::string_view name) { return name == "speed_test_var" ? 7 : -1; };
  EXPECT_EQ(call_self("variable_local_exists", {"speed_test_var"}).real, 1);
  EXPECT_EQ(call_self("variable_local_get", {"speed_test_var"}).real, 1007);
  reset_script_host();
  vx::test::record_errors();
}

TEST_F(FunctionMisc, BadArrayIndicesReportAndTouchNothing) {
  struct Case {
    const char* function;
    std::initializer_list<vx::test::Arg> args;
    const char* message;
  };
  // Each index must be below 32000 on its own, also the first of two, or it would run into the
  // flat index of another row. An index of -0.6 is refused as negative and not cut to 0.
  const Case cases[] = {
      {"variable_local_array_set", {"cells", -1.0, 5.0}, "Negative array index"},
      {"variable_global_array_set", {"cells", 32000.0, 5.0}, "Array index >= 32000"},
      {"variable_global_array2_set", {"cells", 1.0, -0.6, 5.0}, "Negative array index"},
      {"variable_local_array2_get", {"cells", 32000.0, 0.0}, "Array index >= 32000"},
      {"variable_global_array_get", {"cells", -3.0}, "Negative array index"},
  };
  for (const Case& c : cases) {
    reported_errors().clear();
    RValue result = call_self(c.function, c.args);
    ASSERT_EQ(reported_errors().size(), 1u) << c.function;
    EXPECT_EQ(reported_errors()[0], c.message);
    EXPECT_EQ(result.real, 0);
  }
  // A refused set must not even create the variable.
  EXPECT_EQ(self_variables.count(), 0);
  EXPECT_EQ(global_variables().count(), 0);
}

TEST_F(FunctionMisc, DatesAreDaysSince30December1899) {
  const double d = call("date_create_datetime", {2024.0, 2.0, 29.0, 13.0, 45.0, 30.0}).real;
  // The time 13:45:30 is 49530 of the day's 86400 seconds, a fraction of about 0.573.
  EXPECT_DOUBLE_EQ(d, 45351 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
  EXPECT_EQ(call("date_create_date", {1899.0, 12.0, 30.0}).real, 0);
  EXPECT_EQ(call("date_create_date", {1900.0, 1.0, 1.0}).real, 2);
  struct Get {
    const char* function;
    double expected;
  };
  // Weekdays count from Sunday as 1, so this Thursday is 5. The values within the year differ in
  // their base: the day counts from 1 (31 + 29 = 60), the hour from 0 (59 whole days * 24 + 13 =
  // 1429).
  const Get gets[] = {{"date_get_year", 2024},         {"date_get_month", 2},         {"date_get_day", 29},
                      {"date_get_hour", 13},           {"date_get_minute", 45},       {"date_get_second", 30},
                      {"date_get_weekday", 5},         {"date_get_week", 9},          {"date_get_day_of_year", 60},
                      {"date_get_hour_of_year", 1429}, {"date_days_in_month", 29},    {"date_days_in_year", 366},
                      {"date_leap_year", 1},           {"date_get_minute_of_year", 1429 * 60 + 45},
                      {"date_get_second_of_year", (1429 * 60 + 45) * 60 + 30}};
  for (const Get& g : gets) EXPECT_EQ(call(g.function, {d}).real, g.expected) << g.function;
  EXPECT_EQ(text_of(call("date_datetime_string", {d})), "2024-02-29 13:45:30");

  // ISO weeks at the turn of a year: 1 January 2021 (a Friday) is in week 53.
  EXPECT_EQ(call("date_get_week", {call("date_create_date", {2021.0, 1.0, 1.0})}).real, 53);
  // The other way round, this Monday already belongs to week 1 of 2025.
  EXPECT_EQ(call("date_get_week", {call("date_create_date", {2024.0, 12.0, 30.0})}).real, 1);

  // Months keep the day, clamped to the last day of the new month.
  const double jan31 = call("date_create_datetime", {2023.0, 1.0, 31.0, 6.0, 0.0, 0.0}).real;
  const double feb = call("date_inc_month", {jan31, 1.0}).real;
  EXPECT_EQ(call("date_get_day", {feb}).real, 28);
  EXPECT_EQ(call("date_get_hour", {feb}).real, 6);
  // A year later there is no 29 February, so the day is clamped here too.
  EXPECT_EQ(call("date_get_day", {call("date_inc_year", {d, 1.0})}).real, 28);
  // Going back two months from January crosses the year and lands in November.
  EXPECT_EQ(call("date_get_month", {call("date_inc_month", {jan31, -2.0})}).real, 11);
  EXPECT_DOUBLE_EQ(call("date_inc_hour", {0.0, 36.0}).real, 1.5);
}

TEST_F(FunctionMisc, DateValidityCompareAndSpans) {
  struct Valid {
    double y, m, d;
    double valid;
  };
  // Century years are leap years only when divisible by 400, hence 1900 against 2000; the accepted
  // years run from 1 to 9999.
  const Valid dates[] = {{2023, 2, 29, 0}, {2024, 2, 29, 1}, {1900, 2, 29, 0}, {2000, 2, 29, 1},
                         {0, 1, 1, 0},     {9999, 12, 31, 1}, {10000, 1, 1, 0}, {2024, 13, 1, 0}};
  for (const Valid& v : dates) EXPECT_EQ(call("date_valid_date", {v.y, v.m, v.d}).real, v.valid) << v.y << "-" << v.m;
  // 24:00:00 is accepted as the end of the day and equals one whole day, but nothing after it is.
  EXPECT_EQ(call("date_valid_time", {24.0, 0.0, 0.0}).real, 1);
  EXPECT_EQ(call("date_valid_time", {24.0, 0.0, 1.0}).real, 0);
  EXPECT_EQ(call("date_valid_time", {23.0, 60.0, 0.0}).real, 0);
  EXPECT_EQ(call("date_create_time", {24.0, 0.0, 0.0}).real, 1);
  // A date that does not exist gives 0, which is also the value of 30 December 1899.
  EXPECT_EQ(call("date_create_datetime", {2023.0, 2.0, 29.0, 0.0, 0.0, 0.0}).real, 0);

  // Times are compared with a tolerance: 86400000 is the number of milliseconds in a day, so half
  // a millisecond apart is equal and two are not.
  EXPECT_EQ(call("date_compare_datetime", {10.5, 10.5 + 0.5 / 86400000}).real, 0);
  EXPECT_EQ(call("date_compare_datetime", {10.5, 10.5 + 2.0 / 86400000}).real, -1);
  EXPECT_EQ(call("date_compare_date", {10.9, 10.1}).real, 0);
  EXPECT_EQ(call("date_compare_date", {11.0, 10.9}).real, 1);
  // Only the fractions count here, 0.25 against 0.5, though the first date is also the earlier
  // one.
  EXPECT_EQ(call("date_compare_time", {3.25, 10.5}).real, -1);
  EXPECT_DOUBLE_EQ(call("date_year_span", {0.0, 365.25 * 2}).real, 2);
  // A month is a twelfth of 365.25 days, 30.4375, and a span is positive whichever date comes
  // first.
  EXPECT_DOUBLE_EQ(call("date_month_span", {30.4375, 0.0}).real, 1);
  EXPECT_DOUBLE_EQ(call("date_hour_span", {1.0, 1.5}).real, 12);
  EXPECT_DOUBLE_EQ(call("date_second_span", {2.0, 1.0}).real, 86400);
  EXPECT_EQ(call("date_date_of", {45351.75}).real, 45351);
  EXPECT_EQ(call("date_time_of", {45351.75}).real, 0.75);

  const double now = call("date_current_datetime").real;
  EXPECT_EQ(call("date_is_today", {now}).real, 1);
  EXPECT_EQ(call("date_is_today", {now - 1}).real, 0);
  // Day 45000 is 15 March 2023, so a count from a later epoch such as 1970 would fail here.
  EXPECT_GT(now, 45000);
}

TEST_F(FunctionMisc, ApplicationTitleOnlyFromAString) {
  call("set_application_title", {"My Game"});
  EXPECT_EQ(application_title, "My Game");
  // A real is ignored rather than turned into text, so the earlier title stays.
  call("set_application_title", {3.0});
  EXPECT_EQ(application_title, "My Game");
}

TEST_F(FunctionMisc, ClipboardAndPriorityNeverFail) {
  call("clipboard_set_text", {"copied"});
  EXPECT_EQ(call("clipboard_has_text").real, 1);
  EXPECT_EQ(text_of(call("clipboard_get_text")), "copied");

  const int before = getpriority(PRIO_PROCESS, 0);
  call("set_program_priority", {-2.0});  // lowering is always allowed
  // A process that started with a nice value above 10 may not be allowed to go down to 10, so the
  // result is checked only otherwise.
  if (before <= 10) {
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 10);
  }
  call("set_program_priority", {5.0});  // normal: refused without privileges, and that is no error
  call("set_program_priority", {3.0});
  EXPECT_TRUE(reported_errors().empty());
}

}  // namespace
