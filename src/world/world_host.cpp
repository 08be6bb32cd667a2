/*
 * Provides fallback hooks that do nothing and the one host table that holds them, so world code
 * can call a hook before the instance module has filled it. The fallbacks answer through their
 * return values: -1 for an object, 0 for an id, null for a pointer.
 */
#include "world/world_host.h"

namespace vx {

namespace {

std::int32_t no_object(CInstance*) { return -1; }
std::int32_t no_id(CInstance*) { return 0; }
bool not_persistent(CInstance*) { return false; }
// Returns a reference, so the string must outlive the call; hence the static.
const std::string& no_code(CInstance*) {
  static const std::string empty;
  return empty;
}
void no_mark(CInstance*) {}
void* no_lists() { return nullptr; }
void no_free_lists(void*) {}
void no_use_lists(void*) {}
CInstance* no_place(std::int32_t, double, double, std::int32_t, const std::string&) { return nullptr; }
void nothing() {}
CInstance* no_copy(CInstance*) { return nullptr; }
void no_instance_op(CInstance*) {}
CInstance* no_temporary() { return nullptr; }

RWorldHost default_host() {
  RWorldHost h{};
  h.instance_object = no_object;
  h.instance_id = no_id;
  h.instance_persistent = not_persistent;
  h.instance_creation_code = no_code;
  h.mark_instance = no_mark;
  h.new_room_instances = no_lists;
  h.free_room_instances = no_free_lists;
  h.use_room_instances = no_use_lists;
  h.place_instance = no_place;
  h.remove_marked = nothing;
  h.copy_detached = no_copy;
  h.put_carried = no_instance_op;
  h.free_detached = no_instance_op;
  h.new_temporary = no_temporary;
  return h;
}

}  // namespace

RWorldHost& world_host() {
  static RWorldHost host = default_host();
  return host;
}

// Assigns into the same object, so references taken earlier from world_host() stay valid while
// installed hooks are lost.
void reset_world_host() { world_host() = default_host(); }

}  // namespace vx
