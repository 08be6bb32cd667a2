#include "script/function_table.h"

#include <vector>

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

namespace {

constexpr std::size_t kMaxNameLength = 63;

std::vector<RBuiltinFunction>& table() {
  static std::vector<RBuiltinFunction> functions;
  return functions;
}

std::int32_t builtin_argument_count(std::int32_t id) {
  return id >= 0 && id < function_count() ? table()[static_cast<std::size_t>(id)].argument_count : -100;
}

}  // namespace

void register_function(std::string_view name, BuiltinHandler handler, std::int32_t argument_count) {
  auto& functions = table();
  if (functions.size() == functions.capacity()) functions.reserve(functions.size() + 10);  // ten at a time
  functions.push_back({std::string(name.substr(0, kMaxNameLength)), handler, argument_count});
}

void register_all_functions() {
  RScriptHost& host = script_host();
  host.find_script = script_find;
  host.find_builtin_function = find_builtin_function;
  host.builtin_argument_count = builtin_argument_count;
  host.call_builtin = call_builtin_function;
  host.call_script = script_call;
  host.report_error = report_error_to_player;

  if (!table().empty()) return;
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

std::int32_t function_count() { return static_cast<std::int32_t>(table().size()); }

const RBuiltinFunction& builtin_function(std::int32_t id) { return table()[static_cast<std::size_t>(id)]; }

std::int32_t find_builtin_function(std::string_view name) {
  const auto& functions = table();
  for (std::size_t i = 0; i < functions.size(); ++i)
    if (functions[i].name == name) return static_cast<std::int32_t>(i);
  return -1;
}

void call_builtin_function(std::int32_t id, CInstance* self, CInstance* other, int argc, RValue* args,
                           RValue& result) {
  result = RValue();
  if (id < 0 || id >= function_count()) return;
  table()[static_cast<std::size_t>(id)].handler(self, other, argc, args, result);
}

}  // namespace vx
