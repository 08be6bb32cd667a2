/*
 * Checks the entry points that run compiled code for a self and an other instance. They return
 * false on failure but differ in what they leave behind: execute leaves the message in error_text,
 * evaluate sets the result to the string ERROR without reporting, and execute_and_report hands the
 * message to the host and clears the pending error.
 */
#include <gtest/gtest.h>

#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "test_host.h"

namespace vx::test {
namespace {

class Exec : public ::testing::Test {
 protected:
  TestHost host;
  RValue result;
};

TEST_F(Exec, UncompiledCodeIsAnInternalError) {
  CCode code("x = 1", false);
  EXPECT_FALSE(execute(code, host.self(), host.other(), result));
  EXPECT_NE(error_text.find("Internal Error: Executing non-compiled code."), std::string::npos);
}

TEST_F(Exec, NilInstanceIsAnInternalError) {
  CCode code("x = 1", false);
  ASSERT_TRUE(code.compile());
  EXPECT_FALSE(execute(code, nullptr, host.other(), result));
  EXPECT_NE(error_text.find("Internal Error: Executing code for nil instance."), std::string::npos);
}

TEST_F(Exec, EvaluateGivesErrorString) {
  CCode code("1 + missing", true);
  // An unknown name is no compile error; it fails only when the code reads it.
  ASSERT_TRUE(code.compile());
  EXPECT_FALSE(evaluate(code, host.self(), host.other(), result));
  EXPECT_EQ(result, RValue(std::string_view("ERROR")));
  EXPECT_TRUE(host.reported.empty());
}

TEST_F(Exec, ExecuteAndReportReportsOnceAndClears) {
  CCode code("a = 1\rb = a / 0", false);
  ASSERT_TRUE(code.compile());
  EXPECT_FALSE(execute_and_report(code, host.self(), host.other(), result));
  ASSERT_EQ(host.reported.size(), 1u);
  // Since a is a variable, the division cannot be folded and fails during the run, still with its
  // line and position.
  EXPECT_EQ(host.reported[0], "Error in code at line 2:\r   b = a / 0\r          ^\rat position 9: Division by 0.");
  EXPECT_FALSE(error_pending);
}

TEST_F(Exec, LocalsDoNotOutliveTheRun) {
  // done belongs to the instance and so survives between runs; it is set first because reading it
  // unset would fail.
  CCode start("done = 0", false);
  ASSERT_TRUE(start.compile());
  ASSERT_TRUE(execute(start, host.self(), host.other(), result));
  CCode code("var n; if (done) return n; n = 1; done = 1; return n", false);
  ASSERT_TRUE(code.compile());
  // The second run has no local n: reading it is an unknown variable.
  ASSERT_TRUE(execute(code, host.self(), host.other(), result)) << error_text;
  EXPECT_EQ(result, RValue(1.0));
  EXPECT_FALSE(execute(code, host.self(), host.other(), result));
  EXPECT_NE(error_text.find("Unknown variable n"), std::string::npos);
}

TEST_F(Exec, CodeRunsAgainAndRecursively) {
  std::string error;
  ASSERT_TRUE(host.add_scripts({{"fib", "if (argument0 < 2) return argument0; return fib(argument0 - 1) + fib(argument0 - 2)"}},
                               error))
      << error;
  CCode code("fib(15)", true);
  ASSERT_TRUE(code.compile());
  // The second pass shows that a run does not use up the compiled code.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(execute(code, host.self(), host.other(), result)) << error_text;
    EXPECT_EQ(result, RValue(610.0));
  }
}

}  // namespace
}  // namespace vx::test
