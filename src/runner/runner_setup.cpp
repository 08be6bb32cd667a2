#include "runner/runner_setup.h"

#include "graphics/graphics_window_load.h"
#include "graphics/room_draw.h"
#include "particles/particle_main.h"
#include "runner/constant_main.h"
#include "runner/datanew_main.h"
#include "runner/io_main.h"
#include "runner/run_main.h"
#include "runner/settings_apply.h"
#include "runner/trigger_main.h"
#include "script/script_setup.h"
#include "world/world_setup.h"
#include "world/run_handle_collision.h"
#include "windows/error_form_window.h"

namespace vx {

void install_runner_modules() {
  // Each subsystem adds its install call here, in start-up order.
  install_script_runner_hooks();  // built-in functions and variables, scripts, fatal errors
  install_world_runner_hooks();   // objects, time lines, rooms, instances and events
  install_display_runner_hooks();  // the loading form, preparing graphics, releasing the device
  install_room_drawing();          // the frame of each step, views, caption, region at room start
  install_step_cycle();            // the game loop and the processing of window messages
  install_input();                 // keyboard, mouse and joystick: handlers, step events, scripted input
  install_included_files();        // exported at preparation, removed at shutdown
  install_constants();             // the game's constants, before any code is compiled
  install_triggers();              // conditions compiled at preparation, trigger events in the step
  install_collision_hooks();       // the collision phase and the path advance of each step
  install_error_form_window();     // the error form drawn in the game window once it exists
  install_particles();             // automatic update in the step, drawing at their depths, freed at the end
  install_settings_apply();        // settings the shell hands on, the application title, the window's id
}

}  // namespace vx
