// The built-in variables: names that code reads and writes like variables but that
// are backed by the engine's own state (fields of an instance, the room, the game,
// the script arguments). Each entry has a getter, an optional setter and a writable
// flag; its id is its index in the table, in registration order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/value.h"

namespace vx {

class CInstance;
class CRoom;

// Getters always give a value; a setter's false means the write failed. index is
// the combined array index (0 when none is written).
using BuiltinGetter = bool (*)(CInstance* instance, std::int32_t index, RValue& out);
using BuiltinSetter = bool (*)(CInstance* instance, std::int32_t index, const RValue& value);

struct RBuiltinVariable {
  std::string name;  // at most 63 characters
  BuiltinGetter getter = nullptr;
  BuiltinSetter setter = nullptr;
  bool writable = false;
};

constexpr std::int32_t kMaxBuiltinVariables = 500;

// Appends an entry; a 501st shows "INTERNAL ERROR: Adding too many variables" and
// is ignored.
void register_variable(std::string_view name, BuiltinGetter getter, BuiltinSetter setter, bool writable);
// Registers the instance variables, the script arguments and the game-wide variables
// in their fixed order (once per program) and installs the script host's hooks.
void register_builtin_variables();
void register_instance_variables();
void register_game_variables();

std::int32_t builtin_variable_count();
const RBuiltinVariable& builtin_variable(std::int32_t id);
// The first entry with exactly this name, or -1.
std::int32_t find_builtin_variable(std::string_view name);

// Value conversions of the setters: integers rounded (ties to even); a flag is true
// when the rounded value is above 0.5.
inline std::int32_t rounded(const RValue& value) { return round_int32(value.real); }
inline bool flag(const RValue& value) { return round_int64(value.real) > 0; }
// Array variables use index 0 for an index outside 0 to count - 1.
inline std::int32_t array_index(std::int32_t index, std::int32_t count) {
  return index >= 0 && index < count ? index : 0;
}

// What the game-wide variables reach in modules that own the state. The owners
// install these; unset, the room reads as missing and a room write does nothing.
struct RVariableHost {
  CRoom* (*current_room)() = nullptr;        // the room state being played
  std::int32_t (*room_index)() = nullptr;    // the current room's number
  void (*goto_room)(std::int32_t room) = nullptr;  // room = n: change at the end of the step
  double (*mouse_x)() = nullptr;             // the mouse in room coordinates
  double (*mouse_y)() = nullptr;
  // The 16 argument values of the running code (argument_values).
  RValue* (*arguments)() = nullptr;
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
  RValue arguments[16];
  bool error_occurred = false;
  std::string error_last;
};
RVariableState& variable_state();

}  // namespace vx
