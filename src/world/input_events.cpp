/*
 * Turns the sampled input state into numbered events for the instances. Key and mouse handling
 * read the shared RInputState, while joysticks are read directly when their events run. Global
 * events go to the whole event list, and local mouse events only to instances that pass a test of
 * the mouse position. mouse_events moves the last position aside before sampling, which is what
 * enter and leave depend on.
 */
#include "world/input_events.h"

#include "graphics/graphics_window.h"
#include "platform/joystick.h"
#include "world/input_state.h"
#include "world/instance_class.h"
#include "world/object_main.h"
#include "world/step_events.h"

namespace vx {

namespace {

// Keys below 8 raise no event of their own, which leaves 0 and 1 free for no key and any key.
constexpr int kFirstKey = 8;
constexpr int kNoKey = 0, kAnyKey = 1;
// Mouse event numbers.
constexpr int kNoButton = 3, kMouseEnter = 10, kMouseLeave = 11, kGlobalPress = 12, kGlobalRelease = 13,
              kGlobalButton = 49, kGlobalPressed = 52, kGlobalReleased = 55, kWheelUp = 60, kWheelDown = 61;
// Joystick event numbers of the first joystick; the second's are 15 higher.
constexpr int kJoystickLeft = 16, kJoystickRight = 17, kJoystickUp = 18, kJoystickDown = 19,
              kJoystickButton1 = 21, kSecondJoystick = 15;
// Values from 20000 to 44000, both included, are the rest zone and raise no direction event.
constexpr std::uint32_t kStickLow = 20000, kStickHigh = 44000;
constexpr int kJoystickEventButtons = 8;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

// One kind of key event: (t, k) for every key whose flag is set, then no key or any key.
void key_events(int type, bool (*qualifies)(const RInputState& s, std::size_t k)) {
  bool any = false;
  for (int k = kFirstKey; k < kKeyCount; ++k) {
    // The state is read again for each key, so a flag changed by an earlier event counts for the
    // keys after it.
    if (!qualifies(input_state(), at(k))) continue;
    any = true;
    perform_event_list(type, k);
  }
  // Exactly one of the two runs per call, after the events of the single keys.
  perform_event_list(type, any ? kAnyKey : kNoKey);
}

bool under_mouse(const CInstance& instance) {
  const RInputState& s = input_state();
  return mouse_on_instance(instance, s.mouse_x, s.mouse_y);
}
bool was_under_mouse(const CInstance& instance) {
  const RInputState& s = input_state();
  return mouse_on_instance(instance, s.mouse_previous_x, s.mouse_previous_y);
}
bool entered(const CInstance& instance) { return under_mouse(instance) && !was_under_mouse(instance); }
bool left(const CInstance& instance) { return was_under_mouse(instance) && !under_mouse(instance); }

void local_event(int number) { perform_event_list_where(kEventMouse, number, under_mouse); }
void global_event(int number) { perform_event_list(kEventMouse, number); }

void joystick_position_events(int index, int first) {
  RJoystickPosition p;
  // A joystick that cannot be read raises no events at all.
  if (!joystick_read(index, p)) return;
  if (p.x < kStickLow) perform_event_list(kEventMouse, first + kJoystickLeft);
  if (p.x > kStickHigh) perform_event_list(kEventMouse, first + kJoystickRight);
  if (p.y < kStickLow) perform_event_list(kEventMouse, first + kJoystickUp);
  if (p.y > kStickHigh) perform_event_list(kEventMouse, first + kJoystickDown);
  // Bit 0 gives event 21 and bit 7 gives 28; for the second joystick these are 36 and 43.
  for (int b = 0; b < kJoystickEventButtons; ++b)
    if (p.buttons & (1u << b)) perform_event_list(kEventMouse, first + kJoystickButton1 + b);
}

}  // namespace

bool mouse_on_instance(const CInstance& instance, double x, double y) { return meets_point(instance, true, x, y); }

void keyboard_events() {
  // The pressed flag counts too, so a key pressed but no longer down still gets its keyboard
  // event.
  key_events(kEventKeyboard, [](const RInputState& s, std::size_t k) { return s.key_down[k] || s.key_pressed[k]; });
  key_events(kEventKeyPress, [](const RInputState& s, std::size_t k) { return s.key_pressed[k]; });
  key_events(kEventKeyRelease, [](const RInputState& s, std::size_t k) { return s.key_released[k]; });
}

void joystick_events() {
  joystick_position_events(0, 0);
  joystick_position_events(1, kSecondJoystick);
}

void mouse_events() {
  RInputState& s = input_state();
  // Must come before the new sample, or both positions would be equal and enter and leave could
  // not occur.
  s.mouse_previous_x = s.mouse_x;
  s.mouse_previous_y = s.mouse_y;
  const RPoint mouse = window_mouse_room_position();
  s.mouse_x = mouse.x;
  s.mouse_y = mouse.y;
  bool any = false;
  for (int b = 1; b <= kButtonCount; ++b) {
    if (!s.button_down[at(b)] && !s.button_pressed[at(b)]) continue;
    any = true;
    // For b = 1 the local events are 0 held, 4 pressed and 7 released; the global ones are 50, 53
    // and 56.
    local_event(b - 1);
    global_event(kGlobalButton + b);
  }
  // Sent only to instances under the mouse; it has no global counterpart.
  if (!any) local_event(kNoButton);
  for (int b = 1; b <= kButtonCount; ++b) {
    if (!s.button_pressed[at(b)]) continue;
    local_event(b + 3);
    global_event(kGlobalPress);
    global_event(kGlobalPressed + b);
  }
  for (int b = 1; b <= kButtonCount; ++b) {
    if (!s.button_released[at(b)]) continue;
    local_event(b + 6);
    global_event(kGlobalRelease);
    global_event(kGlobalReleased + b);
  }
  // Both positions are tested against the instance where it is now, so an instance that slides
  // under a resting mouse raises neither event.
  perform_event_list_where(kEventMouse, kMouseEnter, entered);
  perform_event_list_where(kEventMouse, kMouseLeave, left);
  if (s.wheel_up) global_event(kWheelUp);
  if (s.wheel_down) global_event(kWheelDown);
}

}  // namespace vx
