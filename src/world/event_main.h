// Performing events: finding an object's event with inheritance through parents, the
// globals that say which event runs, and running its action list for an instance.
// While a room change or game end is pending, nothing is performed.
#pragma once

#include <cstdint>

#include "world/event_name.h"  // event_type, event_number, event_object, event_action

namespace vx {

class CEvent;
class CInstance;

struct RFoundEvent {
  const CEvent* event = nullptr;  // nullptr: no event
  std::int32_t owner = -1;        // the object whose event it is
};

// Sets the globals of the current event (object, type, number) and puts the previous
// values back when it goes out of scope, also when the action list stopped early.
class REventScope {
 public:
  REventScope(std::int32_t object, std::int32_t type, std::int32_t number)
      : object_(event_object), type_(event_type), number_(event_number) {
    event_object = object;
    event_type = type;
    event_number = number;
  }
  ~REventScope() {
    event_object = object_;
    event_type = type_;
    event_number = number_;
  }
  REventScope(const REventScope&) = delete;
  REventScope& operator=(const REventScope&) = delete;

 private:
  std::int32_t object_, type_, number_;
};

// The event (type, sub) of the object or, failing that, of its nearest ancestor; for a
// collision event also the events against the other object's ancestors.
RFoundEvent find_event(std::int32_t object, int type, int sub);

// Finds the event of the object and runs it for self and other with the event globals
// set, restoring them afterwards.
void perform_event(CInstance* self, CInstance* other, std::int32_t object, int type, int sub);
// perform_event with the instance's own object; nothing for a null instance.
void perform_event_for_instance(CInstance* instance, CInstance* other, int type, int sub);
// perform_event for every instance of the current room in list order (self and other
// the instance), skipping marked ones; instances created meanwhile are not visited.
void perform_event_for_all(int type, int sub);

// event_perform, event_perform_object, event_user and event_inherited.

}  // namespace vx
