// The built-in variables the world owns: the fields of an instance, and the game-wide
// variables (the room, the game's counters, input, the caption, time and the current
// event). The runner registers them around the script's argument variables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/value.h"

namespace vx {

class CRoom;

// What the game-wide variables reach in modules that own the state. The owners
// install these; unset, the room reads as missing and a room write does nothing.
struct RVariableHost {
  CRoom* (*current_room)() = nullptr;        // the room state being played
  std::int32_t (*room_index)() = nullptr;    // the current room's number
  void (*goto_room)(std::int32_t room) = nullptr;  // room = n: change at the end of the step
  double (*mouse_x)() = nullptr;             // the mouse in room coordinates
  double (*mouse_y)() = nullptr;
  // The globals of the current event: type, number, object, action.
  const std::int32_t* event_globals[4] = {nullptr, nullptr, nullptr, nullptr};
  // Error reporting: error_occurred and error_last, and the plain error message.
  bool (*error_occurred)() = nullptr;
  void (*set_error_occurred)(bool value) = nullptr;
  std::string (*error_last)() = nullptr;
  void (*set_error_last)(std::string_view message) = nullptr;
  void (*show_error_message)(std::string_view message, bool fatal) = nullptr;
};
extern RVariableHost variable_host;

// Game-wide state behind built-in variables whose owning subsystems (input,
// transitions, window caption, step timing, view drawing) keep no state of their
// own yet. Each owner takes its part over from here.
struct RVariableState {
  // game: score, lives and health
  std::int32_t score = 0;
  std::int32_t lives = -1;
  double health = 100;
  // transitions
  std::int32_t transition_steps = 80;
  // input
  std::int32_t mouse_button = 0;
  std::int32_t mouse_lastbutton = 0;
  std::int32_t keyboard_key = 0;
  std::int32_t keyboard_lastkey = 0;
  RString keyboard_lastchar = RString(std::string_view("\0", 1));  // character 0 until one is typed
  RString keyboard_string;
  // window and caption
  std::int32_t cursor_sprite = -1;
  bool show_score = true;
  bool show_lives = false;
  bool show_health = false;
  bool score_asked = false;  // the game wrote show_score: the caption shows even a score of 0
  RString caption_score = RString("Score: ");
  RString caption_lives = RString("Lives: ");
  RString caption_health = RString("Health: ");
  // step timing and drawing
  double fps = 0;
  std::int32_t view_current = 0;
  // used while variable_host has no owner for them
  bool error_occurred = false;
  std::string error_last;
};
RVariableState& variable_state();


void register_instance_variables();
void register_game_variables();

}  // namespace vx
