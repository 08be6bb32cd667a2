// The table of built-in functions: registering, finding and calling them, and the script
// host's entries that reach it. The modules register in function_table.cpp.
#include <vector>

#include "script/error_report.h"
#include "script/function_table.h"
#include "script/script_main.h"

namespace vx {

namespace {

constexpr std::size_t kMaxNameLength = 63;

// Created on first use, so the table is ready for whichever registration comes first.
std::vector<RBuiltinFunction>& table() {
  static std::vector<RBuiltinFunction> functions;
  return functions;
}

std::int32_t builtin_argument_count(std::int32_t id) {
  return id >= 0 && id < function_count() ? table()[static_cast<std::size_t>(id)].argument_count : -100;
}

}  // namespace

// The new entry's id is its position, so the first one gets 0. Duplicate names aren't refused; a
// search finds the earlier one. Growing the table moves its entries, so a reference from
// builtin_function must not be kept across a registration.
void register_function(std::string_view name, BuiltinHandler handler, std::int32_t argument_count) {
  auto& functions = table();
  if (functions.size() == functions.capacity()) functions.reserve(functions.size() + 10);  // ten at a time
  functions.push_back({std::string(name.substr(0, kMaxNameLength)), handler, argument_count});
}

// Sets only these six hooks and leaves the others alone. It may be repeated, for instance after
// reset_script_host, without touching the table.
void install_function_hooks() {
  RScriptHost& host = script_host();
  host.find_script = script_find;
  host.find_builtin_function = find_builtin_function;
  host.builtin_argument_count = builtin_argument_count;
  host.call_builtin = call_builtin_function;
  host.call_script = script_call;
  host.report_error = report_error_to_player;
}

std::int32_t function_count() { return static_cast<std::int32_t>(table().size()); }

// There is no range check: id must lie between 0 and function_count() - 1.
const RBuiltinFunction& builtin_function(std::int32_t id) { return table()[static_cast<std::size_t>(id)]; }

std::int32_t find_builtin_function(std::string_view name) {
  const auto& functions = table();
  for (std::size_t i = 0; i < functions.size(); ++i)
    if (functions[i].name == name) return static_cast<std::int32_t>(i);
  return -1;
}

void call_builtin_function(std::int32_t id, CInstance* self, CInstance* other, int argc, RValue* args,
                           RValue& result) {
  // Cleared before the range check, so an id outside the table also gives real 0 instead of an old
  // value.
  result = RValue();
  if (id < 0 || id >= function_count()) return;
  table()[static_cast<std::size_t>(id)].handler(self, other, argc, args, result);
}

}  // namespace vx
