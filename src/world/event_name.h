// Event numbering and the names of events as error messages and the debug window show
// them, plus the globals that say which event is being performed right now.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// While a time-line moment runs, event_type holds this instead of an event type (0 to 11).
constexpr std::int32_t kTimeLineMomentEvent = 100000;

// The event being performed: type and sub-number, the object owning the running event
// list (during a time-line moment: the moment's step and the time line), and the index of
// the running action in its list.
extern std::int32_t event_type;
extern std::int32_t event_number;
extern std::int32_t event_object;
extern std::int32_t event_action;

// Names of the resources that event names and error messages mention. The lists that
// own them install these; unset, a name reads as missing.
struct RResourceNames {
  std::string (*object)(std::int32_t index) = nullptr;     // "<undefined>" when missing
  std::string (*trigger)(std::int32_t index) = nullptr;    // "<Deleted>" when missing
  std::string (*time_line)(std::int32_t index) = nullptr;  // "<undefined>" when missing
};
extern RResourceNames resource_names;

std::string object_name_for_event(std::int32_t index);
// Where the running code is, for error messages: "action number " + (event_action + 1),
// then the time-line moment or the event and its object, each line ending in CR LF.
std::string event_error_location();
std::string time_line_name_for_event(std::int32_t index);

// "Create Event", "Alarm Event for alarm 3", "Keyboard Event for <Left> Key", ...
std::string event_name(std::int32_t type, std::int32_t number);
std::string key_name(std::int32_t key);
std::string mouse_event_name(std::int32_t number);
std::string other_event_name(std::int32_t number);

}  // namespace vx
