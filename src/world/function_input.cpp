/*
 * Gives scripts their keyboard, mouse and joystick functions. The check functions read flags in
 * the shared input state, which message processing fills; the clear and wait functions therefore
 * process messages themselves before they act. Joystick functions keep no state here and read the
 * device afresh at each call. Nothing is reachable from a script until
 * register_function_interaction has entered the handlers in the function table.
 */
#include "world/function_world.h"

#include <chrono>
#include <thread>

#include "base/text_encoding.h"
#include "platform/joystick.h"
#include "platform/window_events.h"
#include "platform/window_system.h"
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/input_script.h"
#include "world/input_state.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

// 0 and 1 are not real keys but questions about the whole keyboard, so check_keys handles them
// before it uses a key as an index.
constexpr int kNoKey = 0, kAnyKey = 1, kNumLock = 144;
constexpr int kAnyButton = -1, kNoButton = 0;
// Raw axis positions between these two limits count as centred when a direction is worked out.
constexpr std::uint32_t kStickLow = 20000, kStickHigh = 44000;
// Maps a raw position to about -1 to 1: 0 gives -1, 32767 gives 0 and 65534 gives 1.
constexpr double kAxisScale = 32767;
// The keypad 5 code, equal to what f_joystick_direction computes for a centred stick: 96 + 3 + 2.
constexpr int kCentre = 101;

// Script truth starts at 0.5, so 0.4 and all negative numbers are false.
bool flag_arg(const RValue& v) { return v.real >= 0.5; }
void give(RValue& result, bool on) { result.set_real(on ? 1 : 0); }
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// keyboard_check and its pressed and released forms over one set of flags.
bool check_keys(const std::array<bool, kKeyCount>& flags, std::int32_t key) {
  // Both questions need one scan: "any key" is its result and "no key" the opposite. Other values
  // are used as an index only when they lie inside the array, and give false outside it.
  if (key == kNoKey || key == kAnyKey) {
    bool any = false;
    for (bool on : flags) any = any || on;
    return key == kNoKey ? !any : any;
  }
  return key > kAnyKey && key < kKeyCount && flags[at(key)];
}

// mouse_check_button and its pressed and released forms.
bool check_buttons(const std::array<bool, kButtonCount + 1>& flags, std::int32_t button) {
  // Buttons are numbered from 1 and index the flags directly, which is why the array has one slot
  // more than there are buttons. Slot 0 is left out of the scan.
  if (button == kAnyButton || button == kNoButton) {
    const bool any = flags[1] || flags[2] || flags[3];
    return button == kNoButton ? !any : any;
  }
  return button >= 1 && button <= kButtonCount && flags[at(button)];
}

// Processes messages until `value` is set. Where no one can press anything (headless
// runs), the next scripted input arrives at once, and the wait ends when there is none.
void wait_until_set(const std::int32_t& value) {
  // The value is a reference to a field that message processing changes, so it must be read again
  // after each pass.
  for (;;) {
    io_process_messages();
    if (value != 0) return;
    if (platform_headless()) {
      if (!deliver_next_scripted_events()) return;
      continue;
    }
    // Keeps the wait from occupying a processor core; a press is noticed up to about 50
    // milliseconds late.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Scripts number joysticks from 1. An id of 2 selects the second, and any other id the first.
int joystick_index(const RValue& id) { return int_argument(id) == 2 ? 1 : 0; }

// ---- keyboard ----

VX_BUILTIN(f_keyboard_check) { give(result, check_keys(input_state().key_down, int_argument(args[0]))); }
VX_BUILTIN(f_keyboard_check_pressed) { give(result, check_keys(input_state().key_pressed, int_argument(args[0]))); }
VX_BUILTIN(f_keyboard_check_released) { give(result, check_keys(input_state().key_released, int_argument(args[0]))); }
VX_BUILTIN(f_keyboard_check_direct) { give(result, key_down_direct(int_argument(args[0]))); }
VX_BUILTIN(f_keyboard_set_map) {
  const std::int32_t key = int_argument(args[0]);
  // The key is the index into the map, so one outside the array is ignored.
  if (key >= 0 && key < kKeyCount) input_state().key_map[at(key)] = int_argument(args[1]);
}
VX_BUILTIN(f_keyboard_get_map) {
  const std::int32_t key = int_argument(args[0]);
  // A key outside the map is given back unchanged, as if it were mapped to itself.
  result.set_real(key >= 0 && key < kKeyCount ? input_state().key_map[at(key)] : key);
}
VX_BUILTIN(f_keyboard_unset_map) { io_reset_key_map(); }
VX_BUILTIN(f_keyboard_key_press) { inject_key(int_argument(args[0]), true); }
VX_BUILTIN(f_keyboard_key_release) { inject_key(int_argument(args[0]), false); }
VX_BUILTIN(f_keyboard_get_numlock) { give(result, num_lock_on()); }
VX_BUILTIN(f_keyboard_set_numlock) {
  // The key toggles the lock, so pressing it when the state is already right would switch it the
  // wrong way.
  if (num_lock_on() == flag_arg(args[0])) return;
  inject_key(kNumLock, true);
  inject_key(kNumLock, false);
}
VX_BUILTIN(f_keyboard_clear) {
  // Input still waiting in the queue is taken in first; otherwise it would arrive after the
  // clearing and set the key again.
  io_process_messages();
  io_clear_key(int_argument(args[0]));
}
VX_BUILTIN(f_keyboard_wait) {
  // Without this reset a key pressed earlier would end the wait at once. In a headless run with no
  // scripted input left, the wait ends with the value still 0.
  variable_state().keyboard_lastkey = 0;
  wait_until_set(variable_state().keyboard_lastkey);
}

// ---- mouse ----

VX_BUILTIN(f_mouse_check_button) { give(result, check_buttons(input_state().button_down, int_argument(args[0]))); }
VX_BUILTIN(f_mouse_check_button_pressed) {
  give(result, check_buttons(input_state().button_pressed, int_argument(args[0])));
}
VX_BUILTIN(f_mouse_check_button_released) {
  give(result, check_buttons(input_state().button_released, int_argument(args[0])));
}
VX_BUILTIN(f_mouse_wheel_up) { give(result, input_state().wheel_up); }
VX_BUILTIN(f_mouse_wheel_down) { give(result, input_state().wheel_down); }
VX_BUILTIN(f_mouse_clear) {
  io_process_messages();
  io_clear_button(int_argument(args[0]));
}
VX_BUILTIN(f_mouse_wait) {
  // Reset for the same reason as in f_keyboard_wait: an old click must not count.
  variable_state().mouse_lastbutton = 0;
  wait_until_set(variable_state().mouse_lastbutton);
}
VX_BUILTIN(f_io_clear) {
  io_process_messages();
  io_clear_all();
}
VX_BUILTIN(f_io_handle) { io_process_messages(); }

// ---- joysticks ----

VX_BUILTIN(f_joystick_exists) {
  RJoystickPosition p;
  give(result, joystick_read(joystick_index(args[0]), p));
}
// The system's name in game text, cut to 32 characters.
VX_BUILTIN(f_joystick_name) {
  RJoystickCaps caps;
  if (!joystick_caps(joystick_index(args[0]), caps)) {
    result.set_string(RString());
    return;
  }
  std::string name = utf8_to_cp1252(caps.name);
  // The cut comes after the conversion, when each character is one byte. Cutting the UTF-8 text
  // could split a character.
  if (name.size() > 32) name.resize(32);
  result.set_string(RString(name));
}
VX_BUILTIN(f_joystick_axes) {
  RJoystickCaps caps;
  result.set_real(joystick_caps(joystick_index(args[0]), caps) ? caps.axes : 0);
}
VX_BUILTIN(f_joystick_buttons) {
  RJoystickCaps caps;
  result.set_real(joystick_caps(joystick_index(args[0]), caps) ? caps.buttons : 0);
}
VX_BUILTIN(f_joystick_has_pov) {
  RJoystickCaps caps;
  give(result, joystick_caps(joystick_index(args[0]), caps) && caps.has_pov);
}
VX_BUILTIN(f_joystick_direction) {
  RJoystickPosition p;
  if (!joystick_read(joystick_index(args[0]), p)) {
    result.set_real(kCentre);
    return;
  }
  // Builds the keypad code from a row and a column; a small y is up. A stick pushed up and right
  // (y 0, x 65535) gives row 6 and column 3, so 96 + 6 + 3 = 105, keypad 9.
  const int row = p.y < kStickLow ? 6 : (p.y > kStickHigh ? 0 : 3);
  const int column = p.x < kStickLow ? 1 : (p.x > kStickHigh ? 3 : 2);
  result.set_real(96 + row + column);
}
VX_BUILTIN(f_joystick_check_button) {
  RJoystickPosition p;
  const std::int32_t button = int_argument(args[1]);
  // The range test comes first because the button number decides the shift below. On either
  // failure the result is left as it was passed in.
  if (button < 1 || button > 32 || !joystick_read(joystick_index(args[0]), p)) return;
  // Button 1 is bit 0, so button 3 is found by shifting right by 2.
  give(result, (p.buttons >> (button - 1)) & 1u);
}
// The member pointer picks the axis at compile time, so one body serves the six position functions
// registered below.
template <std::uint32_t RJoystickPosition::*Axis>
VX_BUILTIN(f_joystick_axis) {
  RJoystickPosition p;
  if (joystick_read(joystick_index(args[0]), p)) result.set_real(p.*Axis / kAxisScale - 1);
}
VX_BUILTIN(f_joystick_pov) {
  RJoystickPosition p;
  const bool ok = joystick_read(joystick_index(args[0]), p);
  // The position is in hundredths of a degree: 9000 gives 90. A value above 36000, such as 65535,
  // is no angle and gives -1.
  const double angle = p.pov / 100.0;
  result.set_real(ok && angle <= 360 ? angle : -1);
}

}  // namespace

// The last argument is the number of script arguments. Handlers index args without testing a
// count, so it must cover the highest index a handler reads.
void register_function_interaction() {
  register_function("keyboard_check", f_keyboard_check, 1);
  register_function("keyboard_check_pressed", f_keyboard_check_pressed, 1);
  register_function("keyboard_check_released", f_keyboard_check_released, 1);
  register_function("keyboard_check_direct", f_keyboard_check_direct, 1);
  register_function("keyboard_set_map", f_keyboard_set_map, 2);
  register_function("keyboard_get_map", f_keyboard_get_map, 1);
  register_function("keyboard_unset_map", f_keyboard_unset_map, 0);
  register_function("keyboard_key_press", f_keyboard_key_press, 1);
  register_function("keyboard_key_release", f_keyboard_key_release, 1);
  register_function("keyboard_get_numlock", f_keyboard_get_numlock, 0);
  register_function("keyboard_set_numlock", f_keyboard_set_numlock, 1);
  register_function("keyboard_clear", f_keyboard_clear, 1);
  register_function("keyboard_wait", f_keyboard_wait, 0);
  register_function("mouse_check_button", f_mouse_check_button, 1);
  register_function("mouse_check_button_pressed", f_mouse_check_button_pressed, 1);
  register_function("mouse_check_button_released", f_mouse_check_button_released, 1);
  register_function("mouse_wheel_up", f_mouse_wheel_up, 0);
  register_function("mouse_wheel_down", f_mouse_wheel_down, 0);
  register_function("mouse_clear", f_mouse_clear, 1);
  register_function("mouse_wait", f_mouse_wait, 0);
  register_function("io_clear", f_io_clear, 0);
  register_function("io_handle", f_io_handle, 0);
  register_function("joystick_exists", f_joystick_exists, 1);
  register_function("joystick_name", f_joystick_name, 1);
  register_function("joystick_axes", f_joystick_axes, 1);
  register_function("joystick_buttons", f_joystick_buttons, 1);
  register_function("joystick_has_pov", f_joystick_has_pov, 1);
  register_function("joystick_direction", f_joystick_direction, 1);
  register_function("joystick_check_button", f_joystick_check_button, 2);
  register_function("joystick_xpos", f_joystick_axis<&RJoystickPosition::x>, 1);
  register_function("joystick_ypos", f_joystick_axis<&RJoystickPosition::y>, 1);
  register_function("joystick_zpos", f_joystick_axis<&RJoystickPosition::z>, 1);
  register_function("joystick_rpos", f_joystick_axis<&RJoystickPosition::r>, 1);
  register_function("joystick_upos", f_joystick_axis<&RJoystickPosition::u>, 1);
  register_function("joystick_vpos", f_joystick_axis<&RJoystickPosition::v>, 1);
  register_function("joystick_pov", f_joystick_pov, 1);
}

}  // namespace vx
