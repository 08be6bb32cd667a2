// Function_Game: the built-in functions of paths, motion and placement, and the helpers
// they share with the action functions and the motion planners: the object argument and
// the free-position tests.
#pragma once

#include <cstdint>

#include "script/code_class.h"  // the instance values self, other, all, noone
#include "script/value.h"
#include "world/instance_class.h"
#include "world/instance_list.h"

namespace vx {


// The first not-marked instance named by the object argument (-3 every instance of
// the room in order; below 100000 the instances of that object and its descendants;
// 100000 or more the instance with that id) for which accept returns true, or null.
// Lengths are read once; positions past a list's current end are skipped.
template <class Accept>
CInstance* find_instance_of(std::int32_t obj, Accept&& accept) {
  CInstanceList& room = room_instances();
  if (obj >= kFirstInstanceId) {
    CInstance* instance = room.find(obj);
    return instance && !instance->marked && accept(*instance) ? instance : nullptr;
  }
  const bool every = obj == kInstanceAll;
  const std::int32_t count = every ? room.count() : room.family_count(obj);
  for (std::int32_t i = 0; i < count; ++i) {
    CInstance* instance = every ? room.at(i) : room.family_at(obj, i);
    if (instance && !instance->marked && accept(*instance)) return instance;
  }
  return nullptr;
}

// The object argument where -1 and -2 stand for the ids of self and other (a missing
// one names no instance).
std::int32_t self_or_other(std::int32_t obj, const CInstance* self, const CInstance* other);

// With the instance moved to (x, y) for the test: the first other instance of the room
// (solid ones only when solid_only) that it collides with, precisely; null when the
// position is free. The instance is moved back afterwards.
CInstance* first_collision_at(CInstance& instance, double x, double y, bool solid_only);
// Free: no solid instance (solid_only) or no instance at all collides there.
inline bool position_free(CInstance& instance, double x, double y, bool solid_only) {
  return first_collision_at(instance, x, y, solid_only) == nullptr;
}
// The first instance of obj that the instance would collide with at (x, y), or null.
CInstance* instance_meeting_at(CInstance& instance, double x, double y, std::int32_t obj);

// The width and height of the current room (0 before a room is entered).
std::int32_t current_room_width();
std::int32_t current_room_height();

inline double id_or_noone(const CInstance* instance) { return instance ? instance->id : kInstanceNoone; }

// Registers the module's functions in the table, in their order.
void register_function_game();
// The parts of the module, registered by register_function_game.
void register_place_functions();
void register_motion_functions();
void register_activation_functions();

}  // namespace vx
