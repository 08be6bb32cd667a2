/*
 * Turns event numbers into readable text and holds the globals that say which event is running.
 * event_name picks the wording by event type and hands the sub-number to the key, mouse,
 * other-event or resource lookup that knows its meaning. event_error_location reads the globals at
 * the moment of the call, so its text is right only while the scope that set them is still open.
 * Resource names come through the hooks in resource_names, which are tested before each call.
 */
#include "world/event_name.h"

namespace vx {

// All four start at 0, so a location asked for before the first event reads as action number 1 of
// a Create Event for object 0.
std::int32_t event_type = 0;
std::int32_t event_number = 0;
std::int32_t event_object = 0;
std::int32_t event_action = 0;

RResourceNames resource_names;

std::string object_name_for_event(std::int32_t index) {
  return resource_names.object ? resource_names.object(index) : "<undefined>";
}

std::string time_line_name_for_event(std::int32_t index) {
  return resource_names.time_line ? resource_names.time_line(index) : "<undefined>";
}

// Names with no pattern are listed in the switch; digits, letters, keypad digits and function keys
// follow as ranges computed from the code.
std::string key_name(std::int32_t key) {
  switch (key) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
  }
  // In these two ranges the key code equals the character code, so 65 becomes "A-key" and 48
  // becomes "0-key".
  if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) return std::string(1, static_cast<char>(key)) + "-key";
  // 96 is keypad 0, so 98 gives "Keypad 2".
  if (key >= 96 && key <= 105) return "Keypad " + std::to_string(key - 96);
  // 112 is F1, hence the offset of 111: 123 gives "F12".
  if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
  return "<unknown>";
}

// The numbering has gaps (12 to 15, 20, 29, 30, 35, 44 to 49 and 59), and these fall through to
// "<unknown>". Each range test also guards the table index behind it, so a table and its bounds
// must change together.
std::string mouse_event_name(std::int32_t number) {
  static const char* const kButtons[] = {
      "Left Button",    "Right Button",   "Middle Button",   "No Button",   "Left Pressed", "Right Pressed",
      "Middle Pressed", "Left Released",  "Right Released",  "Middle Released", "Mouse Enter", "Mouse Leave"};
  static const char* const kGlobal[] = {"Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
                                        "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
                                        "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
  static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
  if (number >= 0 && number <= 11) return kButtons[number];
  // The directions are numbered from 0 and the buttons below from 1, so the offsets differ: 18
  // gives "Joystick 1 Up" and 21 gives "Joystick 1 Button 1".
  if (number >= 16 && number <= 19) return std::string("Joystick 1 ") + kDirections[number - 16];
  if (number >= 21 && number <= 28) return "Joystick 1 Button " + std::to_string(number - 20);
  if (number >= 31 && number <= 34) return std::string("Joystick 2 ") + kDirections[number - 31];
  if (number >= 36 && number <= 43) return "Joystick 2 Button " + std::to_string(number - 35);
  if (number >= 50 && number <= 58) return kGlobal[number - 50];
  if (number == 60) return "Mouse Wheel Up";
  if (number == 61) return "Mouse Wheel Down";
  return "<unknown>";
}

std::string other_event_name(std::int32_t number) {
  static const char* const kNamed[] = {"Outside Room", "Intersect Boundary", "Game Start",    "Game End",
                                       "Room Start",   "Room End",           "No More Lives", "Animation End",
                                       "End Of Path",  "No More Health"};
  if (number >= 0 && number <= 9) return kNamed[number];
  // User events are numbered from 0 here, matching event_user, which adds 10 to its argument:
  // event_user(3) performs number 13, shown as "User Defined 3".
  if (number >= 10 && number <= 25) return "User Defined " + std::to_string(number - 10);
  if (number == 30) return "Close Button";
  if (number >= 40 && number <= 47) return "Outside View " + std::to_string(number - 40);
  if (number >= 50 && number <= 57) return "Boundary View " + std::to_string(number - 50);
  return "<unknown>";
}

std::string event_name(std::int32_t type, std::int32_t number) {
  switch (type) {  // create, destroy, alarm, step, collision, keyboard, mouse, other, draw, press, release, trigger
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: return "Alarm Event for alarm " + std::to_string(number);
    case 3: {
      // The space belongs to the text added below, so number 1 gives "Begin Step Event" and number
      // 0 gives " Step Event" with a leading space.
      const char* prefix = number == 0 ? "" : number == 1 ? "Begin" : number == 2 ? "End" : "<unknown>";
      return std::string(prefix) + " Step Event";
    }
    case 4: return "Collision Event with object " + object_name_for_event(number);
    case 5: return "Keyboard Event for " + key_name(number) + " Key";
    case 6: return "Mouse Event for " + mouse_event_name(number);
    case 7: return "Other Event: " + other_event_name(number);
    case 8: return "Draw Event";
    case 9: return "Key Press Event for " + key_name(number) + " Key";
    case 10: return "Key Release Event for " + key_name(number) + " Key";
    case 11:
      return "Trigger Event: " + (resource_names.trigger ? resource_names.trigger(number) : std::string("<Deleted>"));
    default: return "<Unknown Event>";
  }
}

std::string event_error_location() {
  // Widened before the addition, so that the largest 32-bit index does not overflow.
  std::string text = "action number " + std::to_string(static_cast<long long>(event_action) + 1) + "\r\n";
  // During a time-line moment the same globals mean something else: event_number is the step and
  // event_object the time line. The object lookup would then name the wrong resource.
  if (event_type == kTimeLineMomentEvent) {
    text += "at time step " + std::to_string(event_number) + "\r\n";
    text += "of time line " + time_line_name_for_event(event_object) + ":\r\n";
  } else {
    text += "of " + event_name(event_type, event_number) + "\r\n";
    text += "for object " + object_name_for_event(event_object) + ":\r\n";
  }
  return text;
}

}  // namespace vx
