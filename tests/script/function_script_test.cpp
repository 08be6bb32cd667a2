// Scripts, script_execute, execute_string and execute_file through the real compiler and
// interpreter, with a small host: argument0..15 read argument_values, and a print function.
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/game_settings.h"
#include "library/function_call.h"
#include "script/code_error.h"
#include "script/code_variable.h"
#include "script/error_report.h"
#include "script/script_main.h"
#include "script/script_stress.h"
#include "script/value_text.h"
#include "script/variable_class.h"

using namespace vx;
using vx::test::reported_errors;
using vx::test::text_of;

namespace {

CVariableList self_variables;
CVariableList other_variables;
CInstance* const kSelf = reinterpret_cast<CInstance*>(&self_variables);
CInstance* const kOther = reinterpret_cast<CInstance*>(&other_variables);
std::vector<std::string> printed;

// argument0..argument15 are built-in ids 0..15; argument (the array) is 16.
std::int32_t find_argument_variable(std::string_view name) {
  if (name == "argument") return 16;
  for (int i = 0; i < 16; ++i)
    if (name == "argument" + std::to_string(i)) return i;
  return -1;
}

void get_argument(CInstance*, std::int32_t id, std::int32_t index, RValue& out) {
  std::int32_t at = id == 16 ? index : id;
  out = at >= 0 && at < 16 ? argument_values[at] : RValue();
}

bool set_argument(CInstance*, std::int32_t id, std::int32_t index, const RValue& value) {
  std::int32_t at = id == 16 ? index : id;
  if (at < 0 || at >= 16) return false;
  argument_values[at] = value;
  return true;
}

void print(CInstance*, CInstance*, int argc, RValue* args, RValue&) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(value_to_text(args[i]).view());
  printed.push_back(line);
}

class FunctionScript : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_script_host();
    vx::test::record_errors();
    RScriptHost& host = script_host();
    host.find_builtin_variable = find_argument_variable;
    host.get_builtin_variable = get_argument;
    // As in the runner: argument0..15 of self are read straight from argument_values.
    host.argument_slot = [](std::int32_t id) { return id < 16 ? id : -1; };
    host.instance_variables = [](CInstance* i) { return reinterpret_cast<CVariableList*>(i); };
    if (find_builtin_function("print") < 0) register_function("print", print, -1);
    printed.clear();
    for (int i = 0; i < kMaxArguments; ++i) argument_values[i] = RValue();
    game_settings = RGameSettings{};
    game_settings.display_errors = false;
    reset_error_state();
  }
  void TearDown() override {
    set_script_list(nullptr);
    reset_script_host();
    game_settings = RGameSettings{};
    reset_error_state();
  }

  // Loads the scripts into a fresh list (nullptr source: a deleted slot) and compiles.
  bool load(const std::vector<std::pair<std::string, const char*>>& sources) {
    list_ = std::make_unique<CResourceList<CScript>>("");
    list_->reset(static_cast<int>(sources.size()));
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (!sources[i].second) continue;
      list_->set(static_cast<int>(i), std::make_unique<CScript>(CScript{sources[i].second}), sources[i].first);
    }
    set_script_list(list_.get());
    return compile_scripts();
  }

  // Runs code the way execute_string does for an instance; the arguments follow.
  RValue run(const char* code) { return vx::test::call_as(kSelf, kOther, "execute_string", {code}); }

  std::unique_ptr<CResourceList<CScript>> list_;
};

TEST_F(FunctionScript, AScriptHidesABuiltInFunctionOfTheSameName) {
  ASSERT_TRUE(load({{"scr_unused", "return 0"}, {"abs", "return 'script ' + string(argument0)"}}));
  EXPECT_EQ(resolve_function("abs"), kFirstScriptFunction + 1);
  EXPECT_EQ(resolve_function("floor"), find_builtin_function("floor"));
  EXPECT_EQ(resolve_function("no_such_function"), -1);
  EXPECT_EQ(resolved_argument_count(kFirstScriptFunction + 1), kAnyArguments);
  EXPECT_EQ(resolved_argument_count(find_builtin_function("power")), 2);
  EXPECT_EQ(resolved_argument_count(kFirstScriptFunction - 1), -100);
  EXPECT_EQ(text_of(run("return abs(-3)")), "script -3");
  // Names are matched exactly.
  EXPECT_EQ(script_find("ABS"), -1);
  EXPECT_EQ(script_name(1), "abs");
  EXPECT_EQ(script_name(7), "<undefined>");
}

TEST_F(FunctionScript, ArgumentsAreSavedAndRestoredAroundEveryCall) {
  ASSERT_TRUE(load({{"scr_sum", "return argument0 + argument1 * 10 + argument2 * 100 + argument15"}}));
  // The caller's own argument2 (7) is 0 inside the script and 7 again after it.
  RValue r = vx::test::call_as(kSelf, kOther, "execute_string",
                               {"var r; r = scr_sum(1, 2); return string(r) + ' ' + string(argument2)", 0.0, 0.0, 7.0});
  EXPECT_EQ(text_of(r), "21 7");
  for (int i = 0; i < kMaxArguments; ++i) EXPECT_TRUE(argument_values[i].is_real() && argument_values[i].real == 0);
  EXPECT_TRUE(reported_errors().empty());
}

// Each nesting level reuses its argument values from call to call: what one script
// leaves there, also in arguments it was not given, is gone for the next call at that
// level; the caller's variable passed as an argument is not changed; calls nested in
// arguments keep their own values.
TEST_F(FunctionScript, ArgumentsLeaveNothingForTheNextCall) {
  script_host().set_builtin_variable = set_argument;
  ASSERT_TRUE(load({{"scr_set5", "argument5 = 'left over'; argument0 += ' changed'; return 1"},
                    {"scr_read5", "return argument5 + argument0"},
                    {"scr_sum", "return argument0 + argument1"}}));
  RValue r = run(
      "var a, r; a = 'mine'; r = scr_set5(a); r = string(r) + ' ' + string(scr_read5()) + ' ' + string(scr_read5(7));"
      "return r + ' ' + a + ' ' + string(scr_sum(scr_sum(1, 2), scr_sum(3, scr_sum(4, 5))))");
  EXPECT_EQ(text_of(r), "1 0 7 mine 15");
  EXPECT_TRUE(reported_errors().empty());
  for (int i = 0; i < kMaxArguments; ++i) EXPECT_TRUE(argument_values[i].is_real() && argument_values[i].real == 0);
}

// A script that writes an argument it was not given by name, or through the argument
// array, leaves nothing behind for the next call at its level either.
TEST_F(FunctionScript, ArgumentsWrittenIndirectlyLeaveNothingForTheNextCall) {
  script_host().set_builtin_variable = set_argument;
  ASSERT_TRUE(load({{"scr_by_name", "variable_local_set('argument6', 'by name'); return argument6"},
                    {"scr_by_array", "argument[7] = 'by array'; return argument7"},
                    {"scr_read", "return string(argument6) + string(argument7)"}}));
  RValue r = run("return scr_by_name(1) + ' ' + scr_read(1) + ' ' + scr_by_array() + ' ' + scr_read()");
  EXPECT_EQ(text_of(r), "by name 00 by array 00");
  EXPECT_TRUE(reported_errors().empty());
}

TEST_F(FunctionScript, ResultOfAScriptWithoutReturnIsItsLastCall) {
  ASSERT_TRUE(load({{"scr_last", "x = 1; print('a'); abs(-5)"}, {"scr_none", "x = 2"}}));
  EXPECT_EQ(run("return scr_last()").real, 5);
  EXPECT_EQ(run("return scr_none()").real, 0);
  EXPECT_EQ(printed, std::vector<std::string>{"a"});
}

TEST_F(FunctionScript, NestedScriptErrorsReadFromTheOutermostScriptInwards) {
  ASSERT_TRUE(load({{"scr_outer", "scr_middle()"}, {"scr_middle", "return scr_inner(1)"}, {"scr_inner", "x = argument0 / 0"}}));
  run("print('before'); scr_outer(); print('not reached')");
  ASSERT_EQ(reported_errors().size(), 1u);
  const std::string& m = reported_errors()[0];
  EXPECT_EQ(m.rfind("In script scr_outer:\rIn script scr_middle:\rIn script scr_inner:\rError in code at line 1:\r", 0), 0u) << m;
  EXPECT_NE(m.find("Division by 0."), std::string::npos);
  EXPECT_EQ(printed, std::vector<std::string>{"before"});
  EXPECT_FALSE(error_pending);
}

// A script runs for the caller's self and other, also where a with statement changed
// them: its unqualified variables are those of the instance the with statement visits.
TEST_F(FunctionScript, ScriptsRunForTheCallersSelfAndOther) {
  ASSERT_TRUE(load({{"scr_set", "v = argument0; return v"}, {"scr_other", "return other.w"}}));
  other_variables.set(variable_id("w"), 0, RValue(std::string_view("other's w")));
  self_variables.set(variable_id("w"), 0, RValue(std::string_view("self's w")));
  RValue r = run("var a, b; with (other) { a = scr_set('in other'); b = scr_other() } scr_set('in self');"
                 "return a + ', ' + b + ', ' + scr_other()");
  EXPECT_EQ(text_of(r), "in other, self's w, other's w");
  RValue v;
  ASSERT_TRUE(other_variables.get(variable_id("v"), 0, v));
  EXPECT_EQ(text_of(v), "in other");
  ASSERT_TRUE(self_variables.get(variable_id("v"), 0, v));
  EXPECT_EQ(text_of(v), "in self");
  EXPECT_TRUE(reported_errors().empty());
  self_variables.clear();
  other_variables.clear();
}

// Runaway recursion ends in the orderly error, every level adding its line.
TEST_F(FunctionScript, RunawayRecursionEndsInAnErrorThroughEveryLevel) {
  ASSERT_TRUE(load({{"scr_down", "if (argument0 > 0) depth = argument0; return scr_down(argument0 + 1)"}}));
  run("r = scr_down(0); print('not reached')");
  ASSERT_EQ(reported_errors().size(), 1u);
  const std::string& m = reported_errors()[0];
  EXPECT_EQ(m.rfind("In script scr_down:\rIn script scr_down:\r", 0), 0u) << m.substr(0, 200);
  const std::string tail = "Calls nested too deeply.";
  ASSERT_GE(m.size(), tail.size());
  EXPECT_EQ(m.substr(m.size() - tail.size()), tail);
  RValue depth;
  ASSERT_TRUE(self_variables.get(variable_id("depth"), 0, depth));
  // One "In script" line per level: levels 1..depth wrote depth, level 0 did not.
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = m.find("In script scr_down:\r", at)) != std::string::npos; at += 1) ++lines;
  EXPECT_EQ(static_cast<double>(lines), depth.real + 2);  // the level that did not start too
  EXPECT_GT(depth.real, 100);
  EXPECT_TRUE(printed.empty());
  EXPECT_FALSE(error_pending);
}

// Every script run counts one step of the test-only budget, so a loop of calls runs
// out inside a call (the odd steps after the run's own first one) and the message
// carries the script's line.
TEST_F(FunctionScript, EveryScriptRunCountsAgainstTheStepBudget) {
  ASSERT_TRUE(load({{"scr_one", "return 1"}}));
  const std::int64_t saved = script_step_budget;
  script_step_budget = 50;  // the run, then per pass: the loop's step and the call's
  run("for (i = 0; i < 1000; i += 1) scr_one()");
  script_step_budget = saved;
  ASSERT_EQ(reported_errors().size(), 1u);
  const std::string& m = reported_errors()[0];
  EXPECT_EQ(m.rfind("In script scr_one:\r", 0), 0u) << m;
  EXPECT_NE(m.find(kStepBudgetMessage), std::string::npos) << m;
  RValue i;
  ASSERT_TRUE(self_variables.get(variable_id("i"), 0, i));
  EXPECT_EQ(i.real, 24);  // passes 0..23 ran whole, the call of pass 24 ran out
  self_variables.clear();
}

TEST_F(FunctionScript, ScriptExecute) {
  ASSERT_TRUE(load({{"scr_args", "return string(argument0) + string(argument14) + string(argument15)"},
                    {"scr_deleted", nullptr},
                    {"scr_fails", "return undefined_thing + 1"}}));
  RValue args[kMaxArguments];
  for (int i = 0; i < kMaxArguments; ++i) args[i] = static_cast<double>(i);
  RValue result;
  args[0] = 0.0;
  // 16 arguments: the index and 15 more; argument15 does not exist for the script.
  call_builtin_function(find_builtin_function("script_execute"), kSelf, kOther, 16, args, result);
  EXPECT_EQ(text_of(result), "1150");

  for (double index : {1.0, 3.0, -1.0}) {
    reported_errors().clear();
    RValue r = vx::test::call("script_execute", {index});
    EXPECT_EQ(r.real, 0);
    ASSERT_EQ(reported_errors().size(), 1u);
    EXPECT_EQ(reported_errors()[0], "Trying to execute non-existing script.");
  }

  reported_errors().clear();
  RValue failed;
  RValue one[kMaxArguments];
  one[0] = 2.0;
  call_builtin_function(find_builtin_function("script_execute"), kSelf, kOther, 1, one, failed);
  EXPECT_EQ(text_of(failed), "ERROR");
  ASSERT_EQ(reported_errors().size(), 1u);
  EXPECT_EQ(reported_errors()[0].rfind("In script scr_fails:\r", 0), 0u);
  EXPECT_FALSE(error_pending);
}

TEST_F(FunctionScript, CompileFailureOfAScriptIsFatal) {
  int aborts = 0;
  static int* counter = &aborts;
  error_host.abort_game = [] { ++*counter; };
  EXPECT_FALSE(load({{"scr_good", "return 1"}, {"scr_bad", "x = (1 + "}, {"scr_never", "y = "}}));
  EXPECT_EQ(error_last().rfind("COMPILATION ERROR in Script: scr_bad\rError in code at line 1:\r", 0), 0u) << error_last();
  EXPECT_TRUE(error_aborting());
  EXPECT_EQ(aborts, 1);
  error_host = RErrorHost{};
}

TEST_F(FunctionScript, ExecuteStringCompileErrorIsShownAndTheGameGoesOn) {
  EXPECT_EQ(run("").real, 0);
  RValue r = run("x = ");
  EXPECT_EQ(r.real, 0);
  EXPECT_EQ(error_last().rfind("COMPILATION ERROR in string to be executed\rError in code at line 1:\r", 0), 0u);
  EXPECT_FALSE(error_aborting());
  EXPECT_FALSE(error_pending);
  // A run-time error goes through report_error; what ran before it stays done.
  run("print('one'); z = 0; y = 1 / z; print('two')");
  ASSERT_EQ(reported_errors().size(), 1u);
  EXPECT_EQ(reported_errors()[0].rfind("Error in code at line 1:\r", 0), 0u);
  EXPECT_EQ(printed, std::vector<std::string>{"one"});
  // Nothing given: nothing done.
  RValue none;
  call_builtin_function(find_builtin_function("execute_string"), kSelf, kOther, 0, nullptr, none);
  EXPECT_EQ(none.real, 0);
}

TEST_F(FunctionScript, ExecuteFile) {
  const auto path = std::filesystem::temp_directory_path() / "vx_execute_file_test.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "print(argument0)\r\nprint('line 2')\nreturn argument1 * 2";
  }
  RValue r = vx::test::call_as(kSelf, kOther, "execute_file", {path.string().c_str(), "first", 21.0});
  EXPECT_EQ(r.real, 42);
  EXPECT_EQ(printed, (std::vector<std::string>{"first", "line 2"}));
  std::filesystem::remove(path);

  vx::test::call_as(kSelf, kOther, "execute_file", {path.string().c_str()});
  ASSERT_EQ(reported_errors().size(), 1u);
  EXPECT_EQ(reported_errors()[0], "Trying to execute non-existing file.");
}

}  // namespace
