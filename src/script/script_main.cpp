/*
 * Keeps the compiled code of the game's scripts and runs a script by its index. set_script_list
 * comes first, then compile_scripts fills the codes, and script_call evaluates one of them inside
 * an RArgumentScope. That scope redirects the shared argument_values pointer for the length of the
 * call.
 */
#include "script/script_main.h"

#include <memory>
#include <utility>
#include <vector>

#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/error_report.h"
#include "script/function_table.h"

namespace vx {

namespace {

RValue top_level_arguments[kMaxArguments];

}  // namespace

namespace script_calls {
CResourceList<CScript>* scripts = nullptr;
std::vector<std::unique_ptr<CCode>> codes;
}  // namespace script_calls
using script_calls::codes;
using script_calls::scripts;

RValue* argument_values = top_level_arguments;

RArgumentScope::RArgumentScope(RValue* args, int argc) : previous_(argument_values) {
  if (args && args == argument_stack::handoff) {
    // Evaluated in place by the call: the rest of the frame is still real 0.
    argument_stack::handoff = nullptr;
    // Used without copying, so args must outlive this scope. The handoff is cleared first, so that
    // a nested scope can't take it for its own.
    argument_values = args;
    return;
  }
  RValue* values = frame_.emplace().values();
  // Held between 0 and 16, the size of a frame: 20 becomes 16 and -1 becomes 0.
  int given = argc < 0 ? 0 : argc > kMaxArguments ? kMaxArguments : argc;
  for (int i = 0; i < given; ++i) values[i] = args[i];
  argument_values = values;
}

// Scopes must end in the reverse order of their start, or an outer script would get the wrong
// arguments back.
RArgumentScope::~RArgumentScope() { argument_values = previous_; }

void set_script_list(CResourceList<CScript>* list) {
  scripts = list;
  // The old codes match the old list's indices, so script_code gives null until compile_scripts
  // runs again.
  codes.clear();
}

CResourceList<CScript>& script_list() {
  static CResourceList<CScript> none("");
  return scripts ? *scripts : none;
}

bool script_exists(std::int32_t index) { return script_list().exists(index); }

std::string script_name(std::int32_t index) { return script_list().name(index); }

std::int32_t script_find(std::string_view name) { return script_list().find(name); }

bool compile_scripts() {
  const CResourceList<CScript>& list = script_list();
  codes.clear();
  // One slot for each list position, so a script and its code share an index; a gap in the list
  // stays null.
  codes.resize(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) {
    const CScript* script = list.get(i);
    if (!script) continue;
    codes[i] = std::make_unique<CCode>(script->source, false);
    if (!codes[i]->compile()) {
      show_error_message("COMPILATION ERROR in Script: " + list.name(i) + "\r" + error_text, true);
      return false;
    }
  }
  return true;
}

const CCode* script_code(std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < codes.size() ? codes[index].get() : nullptr;
}

bool script_call(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  const CCode* code = script_code_to_call(index);
  if (!code) return false;
  RArgumentScope arguments(args, argc);
  result = RValue();
  if (evaluate(*code, self, other, result)) return true;
  // Each failing call puts its line in front on the way out, so the outermost script is named
  // first.
  add_script_to_error(index);
  return false;
}

void add_script_to_error(std::int32_t index) {
  // In place: a runaway recursion adds thousands of lines to one long text.
  error_text.insert(0, "In script " + script_name(index) + ":\r");
}

}  // namespace vx
