#include "runner/runner_builtins.h"

#include "graphics/function_graphics.h"
#include "library/function_action.h"
#include "library/function_game.h"
#include "library/function_math.h"
#include "library/function_misc_system.h"
#include "library/function_path.h"
#include "particles/function_particles.h"
#include "runner/function_runner.h"
#include "script/function_misc.h"
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/function_world.h"
#include "world/variable_builtin_world.h"

namespace vx {

void register_all_functions() {
  install_function_hooks();
  if (function_count() != 0) return;
  // The start-up order of the library modules: Function_Action, Function_Math,
  // Function_Graphics, Function_Game, Function_File, Function_Interaction, Function_DPlay,
  // Function_Misc, Function_Resource, Function_Particles, Function_Data_Structures,
  // Function_Sound, Function_3D. Each module registers here in its place.
  register_function_action();  // Function_Action
  register_action_move_functions();
  register_action_instance_functions();
  register_action_control_functions();
  register_action_score_functions();
  register_action_particle_functions();
  register_action_draw_functions();
  register_action_effect_function();
  register_function_math();  // Function_Math
  register_draw_functions();  // Function_Graphics
  register_display_functions();
  register_tile_functions();
  register_step_drawing_functions();  // set_automatic_draw, in the place of Function_Graphics
  register_text_functions();  // fonts and text, among Function_Graphics's
  register_function_game();  // Function_Game
  register_path_functions();
  register_room_functions();
  register_instance_functions();
  register_step_functions();  // game_end, game_restart
  register_included_file_functions();  // in the place of Function_File
  register_error_functions();  // show_error, in the place of Function_Interaction
  register_function_interaction();  // keyboard, mouse and joystick
  register_function_misc_general();  // Function_Misc
  register_function_misc_system();
  register_function_date();
  register_event_functions();  // among Function_Misc's
  register_script_functions();  // script_execute, in the place of Function_Resource
  register_timeline_functions();  // among Function_Resource's
  register_object_functions();
  register_room_resource_functions();
  register_path_resource_functions();
  register_particle_functions();  // Function_Particles
  // Every built-in that an action function calls by name is in the table now; a name
  // that is not stops the program here.
  resolve_named_functions();
}

void register_builtin_variables() {
  install_builtin_variable_hooks();
  if (builtin_variable_count() != 0) return;
  register_instance_variables();
  register_argument_variables();
  register_game_variables();
}

}  // namespace vx
