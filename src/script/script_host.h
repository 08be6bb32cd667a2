// The script subsystem's one seam to the rest of the runner. The compiler and the
// interpreter reach resources, functions, built-in variables, instances and error
// reporting only through this record of plain function pointers; each owner module
// fills in its own entries at start-up (the function table sets the function
// hooks, the instance module the instance hooks, and so on), and tests fill all of
// them with a small test double. Every hook has a default that finds nothing, so
// an unset hook is never a null call.
//
// Conventions:
// - Instances are opaque here (`CInstance*`, never null when passed in).
// - Function ids: 0.. built-in functions, 100000 + index scripts, 500000 + index
//   extension functions.
// - Built-in variable ids are 0..499; `index` is the combined array index
//   (first * 32000 + second, 0 without an index).
// - A built-in handler gets self, other, the number of arguments (0 to 16), an
//   array of 16 arguments (the unused ones real 0) and a result that starts as
//   real 0. Handlers never fail the calling code; they report through
//   report_error and return.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/value.h"

namespace vx {

class CInstance;
class CVariableList;

constexpr std::int32_t kMaxArguments = 16;
constexpr std::int32_t kFirstScriptFunction = 100000;
constexpr std::int32_t kFirstExtensionFunction = 500000;
// Argument count of a function that takes any number (0 to 16).
constexpr std::int32_t kAnyArguments = -1;

using BuiltinHandler = void (*)(CInstance* self, CInstance* other, int argc, RValue* args, RValue& result);

struct RScriptHost {
  // --- names, at compile time ---
  // Index of the resource with this exact name, looked up in the order objects,
  // sprites, sounds, backgrounds, paths, fonts, time lines, scripts, rooms; -1 if none.
  std::int32_t (*find_resource_name)(std::string_view name);
  // Index of the first existing trigger whose constant name is this; -1 if none.
  std::int32_t (*find_trigger_constant)(std::string_view name);
  // Index of an existing script / extension function / built-in function; -1 if none.
  std::int32_t (*find_script)(std::string_view name);
  std::int32_t (*find_extension_function)(std::string_view name);
  std::int32_t (*find_builtin_function)(std::string_view name);
  // Declared argument counts (kAnyArguments for any number).
  std::int32_t (*extension_argument_count)(std::int32_t index);
  std::int32_t (*builtin_argument_count)(std::int32_t index);
  // Built-in variable id (0..499) of a name, -1 if none; the name of an id or null.
  std::int32_t (*find_builtin_variable)(std::string_view name);
  const char* (*builtin_variable_name)(std::int32_t id);
  // N when reading built-in variable id of self gives argument_values[N] (argument0..15,
  // read by the code straight from the running script's arguments), else -1.
  std::int32_t (*argument_slot)(std::int32_t id);

  // --- calls, at run time ---
  void (*call_builtin)(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args,
                       RValue& result);
  // Scripts and extension functions fail the calling expression when they return
  // false (their error is then in error_text).
  bool (*call_script)(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args,
                      RValue& result);
  bool (*call_extension)(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args,
                         RValue& result);

  // --- built-in variables ---
  void (*get_builtin_variable)(CInstance* instance, std::int32_t id, std::int32_t index, RValue& out);
  // False when the variable is read-only or the setter refuses the value.
  bool (*set_builtin_variable)(CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value);

  // --- instances ---
  CVariableList* (*instance_variables)(CInstance* instance);
  // Destroyed or changed but not yet removed: every search skips it.
  bool (*instance_marked)(CInstance* instance);
  // The instance with this id in the current room (marked ones included), or null.
  CInstance* (*find_instance)(std::int32_t id);
  // The room's instance list.
  std::int32_t (*instance_count)();
  CInstance* (*instance_at)(std::int32_t position);
  // The instances of an object and of its descendants, in list order.
  std::int32_t (*object_instance_count)(std::int32_t object);
  CInstance* (*object_instance_at)(std::int32_t object, std::int32_t position);

  // --- errors ---
  // Shows or logs a run-time error (with its event and object prefix).
  void (*report_error)(std::string_view message, bool fatal);
};

// The host of this program; starts with the find-nothing defaults.
RScriptHost& script_host();
// Sets every hook back to its default.
void reset_script_host();

// Function lookup in the order scripts, extension functions, built-in functions;
// the function id or -1.
std::int32_t resolve_function(std::string_view name);
// Argument count by function id: scripts -1, otherwise the declared count, and
// -100 (any number) for an id that names nothing.
std::int32_t resolved_argument_count(std::int32_t id);

// Reports a run-time error through the host's report_error hook.
void report_error(std::string_view message, bool fatal);

}  // namespace vx
