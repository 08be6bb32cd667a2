// The full start-up registration of the built-in functions. The table itself lives in
// function_store.cpp, so a program that needs only a few modules (the script driver) does
// not pull in every module and, with them, the window and the platform layer.
#include "script/function_table.h"

#include "graphics/function_graphics.h"
#include "graphics/graphics_text.h"
#include "library/function_action.h"
#include "library/function_game.h"
#include "library/function_math.h"
#include "runner/datanew_main.h"
#include "library/function_path.h"
#include "particles/function_particles.h"
#include "runner/function_interaction.h"
#include "runner/run_main.h"
#include "script/error_report.h"
#include "script/function_misc.h"
#include "script/script_main.h"
#include "world/event_main.h"
#include "world/function_resource_world.h"
#include "world/instance_main.h"
#include "world/room_main.h"

namespace vx {

void register_all_functions() {
  install_function_hooks();
  if (function_count() != 0) return;
  // The start-up order of the library modules: Function_Action, Function_Math,
  // Function_Graphics, Function_Game, Function_File, Function_Interaction, Function_DPlay,
  // Function_Misc, Function_Resource, Function_Particles, Function_Data_Structures,
  // Function_Sound, Function_3D. Each module registers here in its place.
  register_function_action();
  register_function_math();
  register_draw_functions();  // Function_Graphics
  register_display_functions();
  register_tile_functions();
  register_step_drawing_functions();  // set_automatic_draw, in the place of Function_Graphics
  register_text_functions();  // fonts and text, among Function_Graphics's
  register_function_game();
  register_path_functions();  // among Function_Game's
  register_room_functions();  // in the place of Function_Game
  register_instance_functions();  // among Function_Game's
  register_step_functions();  // game_end, game_restart, among Function_Game's
  register_included_file_functions();  // in the place of Function_File
  register_error_functions();  // show_error, in the place of Function_Interaction
  register_function_interaction();  // keyboard, mouse and joystick
  register_function_misc();
  register_event_functions();  // among Function_Misc's
  register_script_functions();  // script_execute, in the place of Function_Resource
  register_timeline_functions();  // among Function_Resource's
  register_object_functions();  // among Function_Resource's
  register_room_resource_functions();  // among Function_Resource's
  register_path_resource_functions();  // among Function_Resource's
  register_particle_functions();  // Function_Particles
}

}  // namespace vx
