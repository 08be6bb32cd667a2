// The table of built-in functions, filled once at start-up by the library modules, and
// the script host's function entries that reach it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/script_host.h"
#include "script/value.h"

namespace vx {

// Declares or defines a handler with the calling convention of every built-in function:
//   VX_BUILTIN(f_abs) { result.set_real(std::fabs(args[0].real)); }
// `args` holds 16 values (the given ones first, the rest real 0) and `result` starts as
// real 0, so a handler that sets nothing returns 0.
#define VX_BUILTIN(handler)                                                                              \
  void handler([[maybe_unused]] ::vx::CInstance* self, [[maybe_unused]] ::vx::CInstance* other,          \
               [[maybe_unused]] int argc, [[maybe_unused]] ::vx::RValue* args, [[maybe_unused]] ::vx::RValue& result)

struct RBuiltinFunction {
  std::string name;  // at most 63 characters
  BuiltinHandler handler = nullptr;
  std::int32_t argument_count = 0;  // exact count, or kAnyArguments
};

// Appends an entry; the name is cut to 63 characters.
void register_function(std::string_view name, BuiltinHandler handler, std::int32_t argument_count);
// Installs the script host's entries for functions, scripts and error reporting.
void install_function_hooks();

std::int32_t function_count();
const RBuiltinFunction& builtin_function(std::int32_t id);
// Index of the first built-in function with exactly this name, or -1.
std::int32_t find_builtin_function(std::string_view name);
// Calls built-in function id with a fresh result; out of range does nothing.
void call_builtin_function(std::int32_t id, CInstance* self, CInstance* other, int argc, RValue* args,
                           RValue& result);

}  // namespace vx
