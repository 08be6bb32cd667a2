// The game's scripts: the list, compiling them all before the game starts, and calling
// a script with its arguments. Also argument_values, the arguments of the running script.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/resource_list.h"
#include "script/argument_stack.h"
#include "script/code_class.h"
#include "script/script_class.h"
#include "script/script_host.h"

namespace vx {

class CInstance;

// argument0 .. argument15 (also argument[0] .. argument[15]) of the running code: 16
// values, read and written as argument_values[i].
extern RValue* argument_values;
// The relative flag of the action being run (the built-in variable argument_relative);
// the action lists set it.
extern bool argument_relative;

// Makes the given arguments the current ones (the rest real 0) and brings the previous
// 16 back when it goes out of scope: around every script call, execute_string and
// execute_file. Each nesting level has its own 16 values (an argument frame), so nothing
// is copied back; the frame a call handed over is used as it is.
class RArgumentScope {
 public:
  RArgumentScope(RValue* args, int argc);
  ~RArgumentScope();
  RArgumentScope(const RArgumentScope&) = delete;
  RArgumentScope& operator=(const RArgumentScope&) = delete;

 private:
  RValue* previous_;
  std::optional<RArgumentFrame> frame_;
};

// The list the game was loaded with; until one is set, an empty list.
void set_script_list(CResourceList<CScript>* scripts);
CResourceList<CScript>& script_list();

bool script_exists(std::int32_t index);
std::string script_name(std::int32_t index);  // "<undefined>" when it does not exist
// First existing script with exactly this name, or -1.
std::int32_t script_find(std::string_view name);

// Compiles every existing script in index order. The first failure shows the fatal
// "COMPILATION ERROR in Script: " message and gives false: the game does not start.
bool compile_scripts();
// The compiled code of a script, or null before compile_scripts.
const CCode* script_code(std::int32_t index);
// The code a call of the script runs: null when the script does not exist or has no
// code (then script_call fails at once). Inline: every script call asks.
namespace script_calls {
extern CResourceList<CScript>* scripts;
extern std::vector<std::unique_ptr<CCode>> codes;  // by script index, beside the list
}  // namespace script_calls
inline const CCode* script_code_to_call(std::int32_t index) {
  using namespace script_calls;
  if (static_cast<std::size_t>(index) >= codes.size()) return nullptr;  // a negative index too
  const CCode* code = codes[static_cast<std::size_t>(index)].get();
  return code && scripts && scripts->exists(index) ? code : nullptr;
}

// Calls a script with self and other unchanged. A failure prefixes error_text with
// "In script " and the name and gives false; the arguments are restored either way.
bool script_call(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result);

// Puts "In script " and the script's name in front of error_text after a failed run
// of its code, so nested failures read from the outermost script inwards.
void add_script_to_error(std::int32_t index);

// script_execute, registered among the resource functions.

}  // namespace vx
