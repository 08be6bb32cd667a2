// Calls built-in functions by name the way the interpreter does, and records the errors
// they report instead of showing them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/runner_builtins.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx::test {

inline std::vector<std::string>& reported_errors() {
  static std::vector<std::string> errors;
  return errors;
}

// Registers the functions once and sends report_error into reported_errors().
inline void record_errors() {
  register_all_functions();
  script_host().report_error = [](std::string_view message, bool) { reported_errors().emplace_back(message); };
  reported_errors().clear();
}

// An argument written as a number or a text literal.
struct Arg {
  RValue value;
  Arg(double real) : value(real) {}                   // NOLINT
  Arg(const char* text) : value(std::string_view(text)) {}  // NOLINT
  Arg(const RValue& v) : value(v) {}                  // NOLINT
};

// Calls the built-in function `name` for self and other.
inline RValue call_as(CInstance* self, CInstance* other, std::string_view name, std::initializer_list<Arg> given) {
  std::int32_t id = find_builtin_function(name);
  EXPECT_GE(id, 0) << name;
  RValue args[kMaxArguments];
  int argc = 0;
  for (const Arg& arg : given) args[argc++] = arg.value;
  RValue result("not set");
  call_builtin_function(id, self, other, argc, args, result);
  return result;
}

inline RValue call(std::string_view name, std::initializer_list<Arg> given = {}) {
  return call_as(nullptr, nullptr, name, given);
}

inline std::string text_of(const RValue& value) {
  EXPECT_TRUE(value.is_string());
  return value.str.str();
}

}  // namespace vx::test
