// Creating, destroying, changing and copying instances of the current room, the
// program-wide instance id counter, and the script host's instance hooks.
#pragma once

#include <cstdint>

#include "world/instance_class.h"
#include "world/instance_list.h"

namespace vx {

// The last instance id handed out. Starts at the value stored after the rooms in
// the game file; saved games store and restore it. Ids are never reused.
extern std::int32_t last_instance_id;

// The instance value noone: no instance.
constexpr std::int32_t kNoInstance = -4;

// Performs an event (type, sub) of the instance's own object with self and other;
// the event module installs it. Unset, no event runs.
extern void (*perform_instance_event)(CInstance* self, CInstance* other, int type, int sub);

// A new instance of object at (x, y) with its object applied, in no list and
// without an id (the room's editor and the carried instances give their own).
std::unique_ptr<CInstance> make_instance(std::int32_t object, double x, double y);
// A new instance with the next id, appended to the current room; no events.
CInstance& create_instance_quietly(std::int32_t object, double x, double y);
// create_instance_quietly, then the create event with the instance as self and
// other. A missing object reports "Creating instance for non-existing object: "
// and creates nothing (null).
CInstance* instance_create(std::int32_t object, double x, double y);
// The destroy event, then marked.
void instance_destroy(CInstance& instance);
// Turns the instance into a new one of object with the same id and fields (the
// old one is marked); with perform_events the old object's destroy event runs
// first and the new object's create event last. A missing object reports "Asking
// to change into non-existing object: " and does nothing. Returns the new instance.
CInstance* instance_change(CInstance& instance, std::int32_t object, bool perform_events);
// A copy with a new id; with perform_event its create event runs.
CInstance& instance_copy(CInstance& instance, bool perform_event);
// Every active instance whose shape contains the point is destroyed or changed.
void position_destroy(double x, double y);
void position_change(double x, double y, std::int32_t object, bool perform_events);

// Fills the script host's instance hooks (variables, marks, search by id, the room
// and per-object lists) and the world host's (fields, room lists, placed, carried and
// temporary instances) with the instances of this module.
void install_instance_hooks();

// instance_create, instance_copy, instance_change, instance_destroy, position_destroy
// and position_change: the thin functions over the operations above.

}  // namespace vx
