/*
 * Fills in the hooks through which the script host, the runner, the error report and the variable
 * code reach one another. One call of install_script_runner_hooks does the wiring; the small
 * functions before it are targets that run later, whenever a hook is called.
 */
#include "script/script_setup.h"

#include "runner/runner_form.h"
#include "runner/step_hooks.h"
#include "script/code_variable.h"
#include "script/error_report.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "script/script_main.h"
#include "script/variable_builtin.h"

namespace vx {

namespace {

void clear_input() { step_hooks().clear_input(); }
// argument0..15 read argument_values (installed below as the variables' arguments).
std::int32_t argument_slot(std::int32_t id) {
  const char* name = script_host().builtin_variable_name(id);
  return name ? argument_number(name) : -1;
}
void abort_game() { pending_room = kRoomFatalError; }

}  // namespace

std::int32_t find_game_resource_name(std::string_view name) {
  const CGameResources& r = game_data().resources;
  // All nine lookups run before the loop tests them, and the first hit wins: an object and a
  // script of the same name give the object's index. The number alone does not tell which kind
  // matched.
  for (int found : {r.objects.find(name), r.sprites.find(name), r.sounds.find(name), r.backgrounds.find(name),
                    r.paths.find(name), r.fonts.find(name), r.timelines.find(name), r.scripts.find(name),
                    r.rooms.find(name)})
    if (found >= 0) return found;
  return -1;
}

void install_script_runner_hooks() {
  register_all_functions();
  register_builtin_variables();
  script_host().find_resource_name = find_game_resource_name;
  script_host().argument_slot = argument_slot;
  set_script_list(&game_data().resources.scripts);
  runner_hooks().compile_scripts = compile_scripts;
  error_host.clear_input = clear_input;
  error_host.abort_game = abort_game;
  RVariableHost& variables = variable_host;
  // Reads the pointer afresh on each call, because a script call switches argument_values to
  // another frame.
  variables.arguments = [] { return argument_values; };
  variables.error_occurred = error_occurred;
  variables.set_error_occurred = set_error_occurred;
  variables.error_last = [] { return error_last(); };
  variables.set_error_last = set_error_last;
  variables.show_error_message = show_error_message;
}

}  // namespace vx
