/*
 * Holds the game's single keyboard and mouse state, which the io_ handlers fill as events arrive
 * and the clearing functions empty. Down flags last from press to release, while pressed, released
 * and wheel flags stay set until something clears them. The state lives in two places, the flags
 * in input_state() and the last key, button and typed text in the script's variable state, so a
 * full clear has to touch both. install_input only stores functions in the hooks of other modules;
 * window events arrive once io_attach_handlers has run.
 */
#include "world/input_state.h"

#include "base/game_settings.h"
#include "base/text_encoding.h"
#include "graphics/graphics_window.h"
#include "platform/window_events.h"
#include "script/error_report.h"
#include "script/variable_builtin.h"
#include "world/event_main.h"
#include "world/input_events.h"
#include "world/input_script.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

constexpr int kEscape = 27, kBackspace = 8;
constexpr int kOtherCloseButton = 30;

RVariableState& vars() { return variable_state(); }

bool is_key(int key) { return key >= 0 && key < kKeyCount; }
bool is_button(int button) { return button >= 1 && button <= kButtonCount; }
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// The code the game sees for a system key, or -1 when it has none.
int mapped(int key) {
  // Both sides of the lookup are checked, because the map holds plain integers and its result
  // indexes the flag arrays. With key_map[37] = 65, system key 37 sets the flags of 65; with
  // key_map[37] = 300 it is ignored.
  if (!is_key(key)) return -1;
  const int k = input_state().key_map[at(key)];
  return is_key(k) ? k : -1;
}

// Asked of the window at each read, so it does not depend on the mouse_x and mouse_y sampled in
// RInputState.
double mouse_room_x() { return window_mouse_room_position().x; }
double mouse_room_y() { return window_mouse_room_position().y; }

}  // namespace

RInputState& input_state() {
  // Runs once, on the first call. The identity has to be filled in here, since a zeroed map would
  // turn every key into code 0.
  static RInputState state = [] {
    RInputState s;
    for (int k = 0; k < kKeyCount; ++k) s.key_map[at(k)] = k;
    return s;
  }();
  return state;
}

void io_key_down(int key) {
  const int k = mapped(key);
  if (k < 0) return;
  RInputState& s = input_state();
  vars().keyboard_lastkey = k;
  vars().keyboard_key = k;
  // Only the change from up to down counts as a press. Repeated key-downs of a held key still
  // refresh keyboard_key but do not set the flag again after io_clear_pressed.
  if (!s.key_down[at(k)]) s.key_pressed[at(k)] = true;
  s.key_down[at(k)] = true;
}

void io_key_up(int key) {
  const int k = mapped(key);
  if (k < 0) return;
  RInputState& s = input_state();
  // Releasing an older key keeps the newer one: press 37, press 39, release 37 leaves keyboard_key
  // at 39.
  if (vars().keyboard_key == k) vars().keyboard_key = 0;
  s.key_down[at(k)] = false;
  s.key_released[at(k)] = true;
}

void io_character(unsigned char c) {
  RVariableState& v = vars();
  const char text[1] = {static_cast<char>(c)};
  // The explicit length is needed because text has no terminator, and it keeps a zero byte as a
  // character.
  v.keyboard_lastchar = RString(std::string_view(text, 1));
  std::string_view typed = v.keyboard_string.view();
  // Keeps the newest bytes. The cut comes before the new character is added, so a string at the
  // limit of 1024 is stored with 1025 and cut back at the next character.
  if (typed.size() > static_cast<std::size_t>(kMaxKeyboardString)) typed.remove_prefix(typed.size() - kMaxKeyboardString);
  if (c == kBackspace) {
    if (!typed.empty()) typed.remove_suffix(1);
    v.keyboard_string = RString(typed);
  } else if (c >= 32) {
    v.keyboard_string = RString::concat(typed, std::string_view(text, 1));
  } else if (typed.size() != v.keyboard_string.size()) {
    // Other control characters add nothing, but a string that was just shortened is still stored.
    v.keyboard_string = RString(typed);
  }
}

void io_mouse_down(int button) {
  if (!is_button(button)) return;
  RInputState& s = input_state();
  vars().mouse_lastbutton = button;
  vars().mouse_button = button;
  s.button_down[at(button)] = true;
  s.button_pressed[at(button)] = true;
}

void io_mouse_up(int button) {
  if (!is_button(button)) return;
  RInputState& s = input_state();
  // Any release resets this, whichever button it was; button_down still tells which others are
  // held.
  vars().mouse_button = 0;
  s.button_down[at(button)] = false;
  s.button_released[at(button)] = true;
}

void io_wheel(bool up) {
  RInputState& s = input_state();
  (up ? s.wheel_up : s.wheel_down) = true;
}

void io_close_request() {
  if (game_settings.close_as_esc) {
    // Set directly, so the key map cannot redirect it, and key_pressed stays untouched.
    input_state().key_down[kEscape] = true;
    vars().keyboard_key = kEscape;
    vars().keyboard_lastkey = kEscape;
    return;
  }
  perform_event_for_all(kEventOther, kOtherCloseButton);
}

// Leaves the key map alone, which is why io_attach_handlers resets it separately.
void io_clear_all() {
  RInputState& s = input_state();
  RVariableState& v = vars();
  v.keyboard_string = RString();
  v.keyboard_lastkey = 0;
  v.keyboard_key = 0;
  // One character of code 0, not an empty string; the length argument makes the difference.
  v.keyboard_lastchar = RString(std::string_view("\0", 1));
  v.mouse_lastbutton = 0;
  v.mouse_button = 0;
  s.key_down.fill(false);
  s.key_pressed.fill(false);
  s.key_released.fill(false);
  s.button_down.fill(false);
  s.button_pressed.fill(false);
  s.button_released.fill(false);
  s.wheel_up = false;
  s.wheel_down = false;
}

// Down flags stay, so a held key or button goes on counting as held.
void io_clear_pressed() {
  RInputState& s = input_state();
  s.key_pressed.fill(false);
  s.key_released.fill(false);
  s.button_pressed.fill(false);
  s.button_released.fill(false);
  s.wheel_up = false;
  s.wheel_down = false;
}

// Takes the code the game sees, without mapping, and leaves keyboard_key and keyboard_lastkey as
// they are.
void io_clear_key(int key) {
  if (!is_key(key)) return;
  RInputState& s = input_state();
  s.key_down[at(key)] = s.key_pressed[at(key)] = s.key_released[at(key)] = false;
}

void io_clear_button(int button) {
  if (!is_button(button)) return;
  RInputState& s = input_state();
  s.button_down[at(button)] = s.button_pressed[at(button)] = s.button_released[at(button)] = false;
}

void io_reset_key_map() {
  RInputState& s = input_state();
  for (int k = 0; k < kKeyCount; ++k) s.key_map[at(k)] = k;
}

void io_attach_handlers() {
  RWindowEventHandlers& h = window_event_handlers();
  h.key_down = io_key_down;
  h.key_up = io_key_up;
  // The window gives code points; games see the Windows-1252 character ("?" if none).
  h.character = [](char32_t c) { io_character(static_cast<unsigned char>(unicode_to_cp1252(c))); };
  h.mouse_down = io_mouse_down;
  h.mouse_up = io_mouse_up;
  h.wheel = io_wheel;
  h.close_request = io_close_request;
  io_clear_all();
  io_reset_key_map();
}

void io_process_messages() { process_window_messages(); }

void install_input() {
  RStepHooks& step = step_hooks();
  step.keyboard_events = keyboard_events;
  step.joystick_events = joystick_events;
  step.mouse_events = mouse_events;
  step.clear_input = io_clear_all;
  step.clear_pressed_flags = io_clear_pressed;
  step.scripted_input = deliver_scripted_input;
  room_hooks().clear_input = io_clear_all;
  error_host.clear_input = io_clear_all;
  variable_host.mouse_x = mouse_room_x;
  variable_host.mouse_y = mouse_room_y;
}

}  // namespace vx
