#include "world/event_main.h"

#include "base/run_state.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/event_action.h"
#include "world/object_main.h"
#include "world/world_host.h"

namespace vx {

namespace {

// The event (type, sub) along the object's own ancestor chain.
RFoundEvent find_along_parents(std::int32_t object, int type, int sub) {
  int steps = object_list().count();  // a parent cycle in damaged data ends the walk
  for (std::int32_t owner = object; owner >= 0 && steps-- >= 0; owner = object_parent(owner)) {
    const CObject* o = object_get(owner);
    if (o == nullptr) break;
    if (const CEvent* event = o->get_event(type, sub)) return {event, owner};
  }
  return {};
}

}  // namespace

RFoundEvent find_event(std::int32_t object, int type, int sub) {
  if (RFoundEvent found = find_along_parents(object, type, sub); found.event) return found;
  // A collision event defined against an ancestor of the other object applies to it.
  if (type != kEventCollision || !object_exists(sub)) return {};
  int steps = object_list().count();
  for (std::int32_t q = object_parent(sub); q >= 0 && steps-- > 0; q = object_parent(q))
    if (RFoundEvent found = find_along_parents(object, type, q); found.event) return found;
  return {};
}

void perform_event(CInstance* self, CInstance* other, std::int32_t object, int type, int sub) {
  if (pending_room != kRoomNone) return;
  const RFoundEvent found = find_event(object, type, sub);
  if (found.event == nullptr) return;
  REventScope scope(found.owner, type, sub);
  run_action_list(*found.event, self, other);
}

void perform_event_for_instance(CInstance* instance, CInstance* other, int type, int sub) {
  if (instance == nullptr) return;
  perform_event(instance, other, world_host().instance_object(instance), type, sub);
}

void perform_event_for_all(int type, int sub) {
  if (pending_room != kRoomNone) return;
  const RScriptHost& host = script_host();
  const std::int32_t count = host.instance_count();
  for (std::int32_t i = 0; i < count; ++i) {
    // The list may have shrunk meanwhile; a position past its end holds nothing.
    CInstance* instance = i < host.instance_count() ? host.instance_at(i) : nullptr;
    if (instance == nullptr || host.instance_marked(instance)) continue;
    perform_event(instance, instance, world_host().instance_object(instance), type, sub);
  }
}

}  // namespace vx
