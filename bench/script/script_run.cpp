// Runs a code file without a game window, for the script benchmarks.
//   vexlor-script FILE
// The text before the first "//> script NAME" line is the program; each such line starts
// a script called NAME. show_debug_message writes to stdout. argument0..15 are the only
// built-in variables; self and other are one bare instance. Only the math, string and
// general functions (and script_execute) are known.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/resource_list.h"
#include "library/function_math.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/code_variable.h"
#include "script/error_report.h"
#include "script/function_misc.h"
#include "script/function_table.h"
#include "script/script_main.h"
#include "script/variable_class.h"

using namespace vx;

namespace {

std::int32_t find_argument_variable(std::string_view name) { return name == "argument" ? 16 : argument_number(name); }
std::int32_t argument_slot(std::int32_t id) { return id < 16 ? id : -1; }

void get_argument(CInstance*, std::int32_t id, std::int32_t index, RValue& out) {
  std::int32_t at = id == 16 ? index : id;
  if (at >= 0 && at < 16)
    out = argument_values[at];
  else
    out = RValue();
}

bool set_argument(CInstance*, std::int32_t id, std::int32_t index, const RValue& value) {
  std::int32_t at = id == 16 ? index : id;
  if (at < 0 || at >= 16) return false;
  argument_values[at] = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexlor-script FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::string program;
  CResourceList<CScript> scripts("");
  std::string line;
  std::string* target = &program;
  std::vector<std::pair<std::string, std::string>> parts;
  while (std::getline(in, line)) {
    if (line.rfind("//> script ", 0) == 0) {
      parts.emplace_back(line.substr(11), std::string());
      target = &parts.back().second;
      continue;
    }
    *target += line + "\r";
  }
  scripts.reset(static_cast<int>(parts.size()));
  for (std::size_t i = 0; i < parts.size(); ++i)
    scripts.set(static_cast<int>(i), std::make_unique<CScript>(CScript{parts[i].second}), parts[i].first);

  // Only the modules a script file needs; functions of the other modules are unknown here.
  install_function_hooks();
  register_function_math();
  register_function_misc_general();
  register_function_date();
  register_script_functions();
  RScriptHost& host = script_host();
  host.find_builtin_variable = find_argument_variable;
  host.argument_slot = argument_slot;
  host.get_builtin_variable = get_argument;
  host.set_builtin_variable = set_argument;
  host.instance_variables = [](CInstance* i) { return reinterpret_cast<CVariableList*>(i); };
  debug_message_sink = [](std::string_view text) { std::printf("%.*s\n", static_cast<int>(text.size()), text.data()); };

  set_script_list(&scripts);
  if (!compile_scripts()) return 1;
  CCode code(program, false);
  if (!code.compile()) {
    show_error_message("COMPILATION ERROR in program\r" + error_text, true);
    return 1;
  }
  CVariableList self;
  RValue result;
  bool ok = execute_and_report(code, reinterpret_cast<CInstance*>(&self), reinterpret_cast<CInstance*>(&self), result);
  return ok && !error_occurred() ? 0 : 1;
}
