// What the event performer, the action lists and the room changes need from the
// instances of the current room. The instance module fills these hooks at start-up
// (tests fill them with a small double); every hook has a default that does nothing or
// finds nothing, so an unset hook is never a null call.
//
// The room's lists themselves (active list, per-object lists) are reached through the
// script host's instance_count / instance_at and object_instance_count /
// object_instance_at, which walk the current room.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

class CInstance;

struct RWorldHost {
  // --- fields of an instance ---
  std::int32_t (*instance_object)(CInstance* instance);
  std::int32_t (*instance_id)(CInstance* instance);
  bool (*instance_persistent)(CInstance* instance);
  const std::string& (*instance_creation_code)(CInstance* instance);
  void (*mark_instance)(CInstance* instance);

  // --- the instances of a room state ---
  // A fresh, empty set of room lists (active, deactivated, per object) and its release,
  // which frees every instance in it.
  void* (*new_room_instances)();
  void (*free_room_instances)(void* lists);
  // The lists that the current room uses from now on (nullptr: no room).
  void (*use_room_instances)(void* lists);
  // Appends an instance placed by the room editor to the current room: the stored id,
  // object and position, the object applied, no events, the id counter untouched.
  CInstance* (*place_instance)(std::int32_t object, double x, double y, std::int32_t id,
                               const std::string& creation_code);
  // Drops the marked instances from the current room and frees them.
  void (*remove_marked)();

  // --- carried persistent instances (held outside every room) ---
  // A copy of every field, id included.
  CInstance* (*copy_detached)(CInstance* instance);
  // Creates an instance of the carried one's object at its position in the current room
  // (an id from the counter, no events), copies every field of the carried instance into
  // it (so it gets its own id back) and frees the carried copy.
  void (*put_carried)(CInstance* carried);
  void (*free_detached)(CInstance* instance);

  // --- a temporary instance (id 0, object 0, at 0,0, in no room) ---
  CInstance* (*new_temporary)();
};

// The host of this program; starts with the defaults.
RWorldHost& world_host();
void reset_world_host();

}  // namespace vx
