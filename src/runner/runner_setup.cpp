#include "runner/runner_setup.h"

#include "base/run_state.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_lists.h"
#include "library/path_main.h"
#include "particles/particle_main.h"
#include "runner/constant_main.h"
#include "runner/included_files.h"
#include "runner/run_main.h"
#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "runner/settings_apply.h"
#include "script/code_variable.h"
#include "script/error_report.h"
#include "script/script_host.h"
#include "script/script_main.h"
#include "script/variable_builtin.h"
#include "windows/error_form.h"
#include "windows/error_form_window.h"
#include "windows/loading_form.h"
#include "windows/loading_form_window.h"
#include "world/input_state.h"
#include "world/instance_main.h"
#include "world/object_main.h"
#include "world/room_draw.h"
#include "world/room_main.h"
#include "world/run_handle_collision.h"
#include "world/step_hooks.h"
#include "world/timeline_main.h"
#include "world/trigger_main.h"
#include "world/variable_builtin_world.h"
#include "world/world_setup.h"

namespace vx {

namespace {

// The index of the resource with exactly this name, looked up in the order objects,
// sprites, sounds, backgrounds, paths, fonts, time lines, scripts, rooms; -1 if none.
std::int32_t find_game_resource_name(std::string_view name) {
  const CGameResources& r = game_data().resources;
  for (int found : {r.objects.find(name), r.sprites.find(name), r.sounds.find(name), r.backgrounds.find(name),
                    r.paths.find(name), r.fonts.find(name), r.timelines.find(name), r.scripts.find(name),
                    r.rooms.find(name)})
    if (found >= 0) return found;
  return -1;
}

// argument0..15 read argument_values straight from the running script's arguments.
std::int32_t argument_slot(std::int32_t id) {
  const char* name = script_host().builtin_variable_name(id);
  return name ? argument_number(name) : -1;
}

void clear_input() { step_hooks().clear_input(); }
void abort_game() { pending_room = kRoomFatalError; }

// Chains work in front of the shell's release of the device.
void before_release(void (*work)()) {
  RRunnerHooks& hooks = runner_hooks();
  hooks.release_device = [work, release = hooks.release_device] {
    work();
    if (release) release();
  };
}

}  // namespace

void connect_game_data(CGameData& data) {
  CGameResources& r = data.resources;
  set_graphics_lists(&r.sprites, &r.backgrounds, &r.fonts);
  set_path_list(&r.paths);
  set_script_list(&r.scripts);
  set_trigger_list(&r.triggers);
  set_object_list(&r.objects);
  set_room_list(&r.rooms);
  set_room_order(&r.room_order);
  set_timeline_list(&r.timelines);
}

void install_script_runner_hooks() {
  register_all_functions();
  register_builtin_variables();
  script_host().find_resource_name = find_game_resource_name;
  script_host().argument_slot = argument_slot;
  runner_hooks().compile_scripts = compile_scripts;
  error_host.clear_input = clear_input;
  error_host.abort_game = abort_game;
  error_host.show_error_form = show_in_error_form;
  RVariableHost& variables = variable_host;
  variables.error_occurred = error_occurred;
  variables.set_error_occurred = set_error_occurred;
  variables.error_last = [] { return error_last(); };
  variables.set_error_last = set_error_last;
  variables.show_error_message = show_error_message;
}

void install_world_runner_hooks() {
  connect_game_data(game_data());
  install_world_hooks();
  RRunnerHooks& hooks = runner_hooks();
  // Time lines are prepared before objects; both need the action functions looked up.
  hooks.compile_time_lines = [] {
    resolve_action_functions();
    return compile_time_lines();
  };
  hooks.compile_objects = [] {
    last_instance_id = game_data().resources.room_last_instance_id;
    last_tile_id = game_data().resources.room_last_tile_id;
    return compile_objects();
  };
}

void install_display_runner_hooks() {
  load_form().set_backend(&load_form_painter());
  RRunnerHooks& hooks = runner_hooks();
  hooks.prepare_graphics = prepare_graphics_from_settings;
  hooks.release_device = graphics_shutdown;
}

void install_error_form_window() {
  RRunnerHooks& hooks = runner_hooks();
  hooks.prepare_graphics = [prepare = hooks.prepare_graphics] {
    if (prepare && !prepare()) return false;
    error_form_presenter = present_error_form;
    return true;
  };
  before_release([] { error_form_presenter = nullptr; });
}

void install_runner_modules() {
  // Each subsystem adds its install call here, in start-up order.
  install_script_runner_hooks();   // built-in functions and variables, scripts, fatal errors
  install_world_runner_hooks();    // objects, time lines, rooms, instances and events
  install_display_runner_hooks();  // the loading form, preparing graphics, releasing the device
  install_room_drawing();          // the frame of each step, views, caption, region at room start
  install_step_cycle();            // the game loop and the processing of window messages
  install_input();                 // keyboard, mouse and joystick: step events, scripted input
  runner_hooks().attach_input = [] {
    io_attach_handlers();
    return true;
  };
  install_included_files();  // exported at preparation, removed at shutdown
  install_constants();       // the game's constants, before any code is compiled
  install_triggers();        // trigger events in the step, their names and constants
  runner_hooks().prepare_triggers = prepare_triggers;  // conditions compiled at preparation
  install_collision_hooks();  // the collision phase of each step
  step_hooks().advance_path = advance_on_path;  // the path advance of each step
  install_error_form_window();  // the error form drawn in the game window once it exists
  install_particles();  // automatic update in the step, drawing at their depths
  before_release(particle_forget_all);  // freed while the device still exists
  install_settings_apply();  // settings the shell hands on, the application title, the window's id
}

}  // namespace vx
