// The built-in variables: names that code reads and writes like variables but that
// are backed by the engine's own state (fields of an instance, the room, the game,
// the script arguments). Each entry has a getter, an optional setter and a writable
// flag; its id is its index in the table, in registration order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/value.h"

namespace vx {

class CInstance;

// Getters always give a value; a setter's false means the write failed. index is
// the combined array index (0 when none is written).
using BuiltinGetter = bool (*)(CInstance* instance, std::int32_t index, RValue& out);
using BuiltinSetter = bool (*)(CInstance* instance, std::int32_t index, const RValue& value);

struct RBuiltinVariable {
  std::string name;  // at most 63 characters
  BuiltinGetter getter = nullptr;
  BuiltinSetter setter = nullptr;
  bool writable = false;
};

constexpr std::int32_t kMaxBuiltinVariables = 500;

// Appends an entry; a 501st shows "INTERNAL ERROR: Adding too many variables" and
// is ignored.
void register_variable(std::string_view name, BuiltinGetter getter, BuiltinSetter setter, bool writable);
// Installs the script host's built-in variable entries (lookup, names, reading, writing).
void install_builtin_variable_hooks();
// The arguments of the running code (argument_relative, argument, argument0..15), in
// their place between the instance and the game-wide variables.
void register_argument_variables();

std::int32_t builtin_variable_count();
const RBuiltinVariable& builtin_variable(std::int32_t id);
// The first entry with exactly this name, or -1.
std::int32_t find_builtin_variable(std::string_view name);

// Value conversions of the setters: integers by int_argument (script/value.h); a flag
// is true when the rounded value is above 0.5.
inline bool flag(const RValue& value) { return round_int64(value.real) > 0; }
// Array variables use index 0 for an index outside 0 to count - 1.
inline std::int32_t array_index(std::int32_t index, std::int32_t count) {
  return index >= 0 && index < count ? index : 0;
}

}  // namespace vx
