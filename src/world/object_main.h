// Objects, the game's kinds of things, and their events: each event holds the list of
// actions that an instance runs when it receives the event.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "base/resource_list.h"
#include "world/event_action.h"

namespace vx {

// Event types.
enum : int {
  kEventCreate = 0,
  kEventDestroy = 1,
  kEventAlarm = 2,
  kEventStep = 3,
  kEventCollision = 4,
  kEventKeyboard = 5,
  kEventMouse = 6,
  kEventOther = 7,
  kEventDraw = 8,
  kEventKeyPress = 9,
  kEventKeyRelease = 10,
  kEventTrigger = 11,
};
constexpr int kEventTypeCount = 12;

// An action list; an event without actions is empty and counts as absent.
class CEvent {
 public:
  std::vector<CAction> actions;

  bool empty() const { return actions.empty(); }
  bool operator==(const CEvent&) const = default;
};

class CObject {
 public:
  std::int32_t sprite = -1;
  bool solid = false;
  bool visible = true;
  std::int32_t depth = 0;
  bool persistent = false;
  std::int32_t parent = -1;
  std::int32_t mask = -1;  // sprite whose mask is used for collisions; -1 the sprite's own

  // The event (type, sub) when it exists and is not empty, else nullptr.
  const CEvent* get_event(int type, int sub) const;
  CEvent* get_event(int type, int sub);
  // The event (type, sub), created empty when missing. type must be 0 to 11.
  CEvent& event_at(int type, int sub);
  // One past the highest sub-number held for the type (the length of its event array).
  int sub_count(int type) const;
  // The events of a type by sub-number, empty ones included.
  const std::map<int, CEvent>& events_of(int type) const { return events_[type]; }
  std::map<int, CEvent>& events_of(int type) { return events_[type]; }
  // Appends a code action (kind code, execution kind code) to the event (type, sub); the
  // caller prepares it.
  CAction& add_code_action(int type, int sub, std::string code);

  bool operator==(const CObject&) const = default;

 private:
  // Sparse by sub-number: collision and trigger numbers can be large, and only what the
  // game file holds is kept.
  std::array<std::map<int, CEvent>, kEventTypeCount> events_;
};

// Appends a code action (kind code, execution kind code) holding code to the event; the
// caller prepares it.
CAction& add_code_action(CEvent& event, std::string code);

constexpr std::int32_t kObjectVersion = 430;
constexpr std::int32_t kEventVersion = 400;

// The event record: version, action count, actions.
bool read_event_record(CStream& stream, CEvent& event);
void write_event_record(CWriteStream& out, const CEvent& event);

// The object record. False on a wrong version word here or in an event or action, or on
// an event type above 11.
bool read_object_record(CStream& stream, CObject& object);
void write_object_record(CWriteStream& out, const CObject& object);

// The object list of the running game (Object_Main). Until one is set, an empty list.
void set_object_list(CResourceList<CObject>* objects);
CResourceList<CObject>& object_list();

bool object_exists(std::int32_t index);
CObject* object_get(std::int32_t index);
std::string object_name(std::int32_t index);  // "<undefined>" when it does not exist
std::int32_t object_find(std::string_view name);
// A new object with the defaults, named "__newobject" + its index; returns the index.
std::int32_t object_add();
// Frees the object; its number stays empty and is never reused.
void object_delete(std::int32_t index);

// Whether a is the parent of the object, the parent's parent, and so on.
bool object_is_ancestor(std::int32_t object, std::int32_t a);

// The parent of an existing object when that parent exists, else -1. Walks along
// parents stop after as many steps as there are objects, so a parent cycle in damaged
// game data cannot hang the game.
std::int32_t object_parent(std::int32_t object);

// Prepares every action of every event of every existing object, with event_type and
// event_number naming the event while it compiles. The first failure stops (it has
// already been reported as fatal) and gives false.
bool compile_objects();

}  // namespace vx
