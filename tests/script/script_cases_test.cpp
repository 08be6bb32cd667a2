// Runs every code file under tests/script/cases through the test host. A case is
// a program (or, with "// mode: expression", an expression) whose comments say
// what must happen:
//   // expect: TEXT                 the next line written by print (in order)
//   // expect result: TEXT          the run's result value
//   // expect compile error: TEXT   compiling fails; the last line of the error
//                                   text (for example "at position 7: Division by 0.")
//   // expect runtime error: TEXT   the run fails with this last line of the error text
//   // setting: uninitialized_zero  switches the game setting on
//   // script NAME                  the lines below, up to the next "// script", are
//                                   the script NAME
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/variable_main.h"
#include "test_host.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCaseDir = fs::path(VEXLOR_SOURCE_DIR) / "tests" / "script" / "cases";

struct Case {
  std::string main;
  std::vector<std::pair<std::string, std::string>> scripts;
  std::vector<std::string> expected_output;
  std::string expected_result;
  bool has_result = false;
  std::string compile_error;
  std::string runtime_error;
  bool expression = false;
  bool uninitialized = false;
};

bool take(const std::string& line, const std::string& prefix, std::string& rest) {
  auto at = line.find(prefix);
  if (at == std::string::npos) return false;
  rest = line.substr(at + prefix.size());
  return true;
}

// Lines are joined with "\r" as the runner's code texts are.
Case read_case(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Case c;
  std::string line, rest;
  std::string* target = &c.main;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (take(line, "// expect: ", rest)) c.expected_output.push_back(rest);
    else if (take(line, "// expect result: ", rest)) c.expected_result = rest, c.has_result = true;
    else if (take(line, "// expect compile error: ", rest)) c.compile_error = rest;
    else if (take(line, "// expect runtime error: ", rest)) c.runtime_error = rest;
    else if (line == "// mode: expression") c.expression = true;
    else if (line == "// setting: uninitialized_zero") c.uninitialized = true;
    else if (take(line, "// script ", rest)) {
      c.scripts.emplace_back(rest, "");
      target = &c.scripts.back().second;
      continue;
    }
    if (!target->empty()) *target += "\r";
    *target += line;
  }
  return c;
}

// The last line of the error text, without the leading blank of expression errors.
std::string last_error_line() {
  std::string text = error_text;
  auto at = text.rfind('\r');
  std::string last = at == std::string::npos ? text : text.substr(at + 1);
  if (!last.empty() && last[0] == ' ') last.erase(0, 1);
  return last;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kCaseDir))
    if (entry.path().extension() == ".vxs") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ScriptCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptCase, Runs) {
  Case c = read_case(kCaseDir / (GetParam() + ".vxs"));
  ASSERT_TRUE(!c.expected_output.empty() || c.has_result || !c.compile_error.empty() || !c.runtime_error.empty())
      << "the case expects nothing";
  TestHost host;
  uninitialized_zero = c.uninitialized;
  std::string script_error;
  ASSERT_TRUE(host.add_scripts(c.scripts, script_error)) << script_error;

  CCode code(c.main, c.expression);
  bool compiled = code.compile();
  if (!c.compile_error.empty()) {
    ASSERT_FALSE(compiled) << "compiled, but expected: " << c.compile_error;
    EXPECT_EQ(last_error_line(), c.compile_error) << error_text;
    return;
  }
  ASSERT_TRUE(compiled) << error_text;

  RValue result;
  bool ran = execute(code, host.self(), host.other(), result);
  if (!c.runtime_error.empty()) {
    EXPECT_FALSE(ran) << "ran, but expected: " << c.runtime_error;
    if (!ran) {
      EXPECT_EQ(last_error_line(), c.runtime_error) << error_text;
    }
  } else {
    EXPECT_TRUE(ran) << error_text;
  }
  EXPECT_EQ(host.output, c.expected_output);
  if (c.has_result) {
    EXPECT_EQ(value_text(result), c.expected_result);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCase, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vx::test
