/*
 * Carries out the life cycle of instances in whichever list room_instances returns, and exposes it
 * to the script and world hosts as plain function pointers. New instances come from make_instance;
 * those meant for the room are appended by add, and events run after that. Destroying or changing
 * an instance sets its marked flag and leaves the memory alone, so references held by running
 * events stay valid until remove_marked runs.
 */
#include "world/instance_main.h"

#include <algorithm>
#include <string>
#include <vector>

#include "script/function_table.h"
#include "script/script_host.h"
#include "world/object_main.h"
#include "world/world_host.h"

namespace vx {

std::int32_t last_instance_id = 0;
void (*perform_instance_event)(CInstance* self, CInstance* other, int type, int sub) = nullptr;

namespace {

// The instance acts as both self and other, with sub-number 0; without an installed handler this
// does nothing.
void perform(CInstance& instance, int type) {
  if (perform_instance_event) perform_instance_event(&instance, &instance, type, 0);
}

bool object_in_game(std::int32_t object) { return object_exists(object); }

}  // namespace

std::unique_ptr<CInstance> make_instance(std::int32_t object, double x, double y) {
  auto instance = std::make_unique<CInstance>();
  instance->x = instance->xstart = instance->xprevious = x;
  instance->y = instance->ystart = instance->yprevious = y;
  instance->set_object(object);
  return instance;
}

CInstance& create_instance_quietly(std::int32_t object, double x, double y) {
  auto instance = make_instance(object, x, y);
  // The counter holds the last id given out, so it is raised first: 100000 yields 100001.
  instance->id = ++last_instance_id;
  return room_instances().add(std::move(instance));
}

CInstance* instance_create(std::int32_t object, double x, double y) {
  // Checked before anything is created, so a failed call uses up no id.
  if (!object_in_game(object)) {
    report_error("Creating instance for non-existing object: " + std::to_string(object), false);
    return nullptr;
  }
  // The instance is in the list before its create event runs, so code in that event can find it by
  // id. The reference survives further creations there, because the list stores pointers.
  CInstance& instance = create_instance_quietly(object, x, y);
  perform(instance, kEventCreate);
  return &instance;
}

void instance_destroy(CInstance& instance) {
  // The instances whose destroy event is running: destroying one of them again from
  // inside that event (itself, or another instance's destroy event that it caused) only
  // marks it, so the event never recurses without end.
  static std::vector<const CInstance*> destroying;
  // If A's destroy event destroys B and B's destroys A again, A is found here and just marked, and
  // both events then finish.
  if (std::find(destroying.begin(), destroying.end(), &instance) == destroying.end()) {
    destroying.push_back(&instance);
    // The destructor pops the entry even when the event leaves by an exception. Nested destroys
    // push and pop in last-in, first-out order, so pop_back removes this call's own entry.
    struct RPop {
      ~RPop() { destroying.pop_back(); }
    } pop;
    perform(instance, kEventDestroy);
  }
  instance.marked = true;
}

CInstance* instance_change(CInstance& instance, std::int32_t object, bool perform_events) {
  if (!object_in_game(object)) {
    report_error("Asking to change into non-existing object: " + std::to_string(object), false);
    return nullptr;
  }
  if (perform_events) perform(instance, kEventDestroy);
  // Filed in the per-object lists under the new object straight away. This also uses up an id that
  // the assignment below overwrites: changing instance 100005 when the counter is 100010 moves the
  // counter to 100011, yet the result keeps 100005.
  CInstance& changed = create_instance_quietly(object, instance.x, instance.y);
  changed = instance;  // every field, the id and the variables included
  // The assignment brought back the old object, so the new one is applied again to agree with the
  // per-object lists.
  changed.set_object(object);
  // Set after the copy; marked earlier, the flag would have been copied into the new instance too.
  instance.marked = true;
  if (perform_events) perform(changed, kEventCreate);
  return &changed;
}

CInstance& instance_copy(CInstance& instance, bool perform_event) {
  CInstance& copy = create_instance_quietly(instance.object_index, instance.x, instance.y);
  // Saved because the assignment overwrites it with the source's id. The object index is the same
  // in both, so the per-object lists need no change.
  const std::int32_t id = copy.id;
  copy = instance;
  copy.id = id;
  if (perform_event) perform(copy, kEventCreate);
  return copy;
}

void position_destroy(double x, double y) {
  CInstanceList& list = room_instances();
  // Read once, so instances created by destroy events are not visited. Destroying just marks, so
  // positions hold during the walk.
  const std::int32_t count = list.count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = list.at(i); instance && meets_point(*instance, true, x, y)) instance_destroy(*instance);
}

void position_change(double x, double y, std::int32_t object, bool perform_events) {
  CInstanceList& list = room_instances();
  // The fixed count is essential here: a changed instance is appended at the same point, and a
  // walk up to the live count could reach it and change it again without end.
  const std::int32_t count = list.count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = list.at(i); instance && meets_point(*instance, true, x, y))
      instance_change(*instance, object, perform_events);
}

namespace {

CVariableList* variables_of(CInstance* instance) { return &instance->locals; }
// Needed next to find_by_id, which can return a marked instance when no unmarked one has the id.
bool is_marked(CInstance* instance) { return instance->marked; }
CInstance* find_by_id(std::int32_t id) { return room_instances().find(id); }
std::int32_t room_count() { return room_instances().count(); }
CInstance* room_at(std::int32_t position) { return room_instances().at(position); }
std::int32_t family_count(std::int32_t object) { return room_instances().family_count(object); }
CInstance* family_at(std::int32_t object, std::int32_t position) {
  return room_instances().family_at(object, position);
}

// --- the world host over CInstance and CInstanceList ---
std::int32_t object_of(CInstance* instance) { return instance->object_index; }
std::int32_t id_of(CInstance* instance) { return instance->id; }
bool persistent_of(CInstance* instance) { return instance->persistent; }
const std::string& creation_code_of(CInstance* instance) { return instance->creation_code; }
void mark(CInstance* instance) { instance->marked = true; }
void* new_lists() { return new CInstanceList; }
// The pointer must come from new_lists, as it is cast back to that type. Deleting the list frees
// its instances as well, and room_instances must not still point at it.
void free_lists(void* lists) { delete static_cast<CInstanceList*>(lists); }
void use_lists(void* lists) { set_room_instances(static_cast<CInstanceList*>(lists)); }
// Uses the id it is given and leaves last_instance_id alone; no event runs.
CInstance* place(std::int32_t object, double x, double y, std::int32_t id, const std::string& creation_code) {
  auto instance = make_instance(object, x, y);
  instance->id = id;
  instance->creation_code = creation_code;
  return &room_instances().add(std::move(instance));
}
void remove_marked() { room_instances().remove_marked(); }
// The copy is in no list and belongs to the caller, who ends its life with put_carried or
// free_detached.
CInstance* copy_detached(CInstance* instance) { return new CInstance(*instance); }
void put_carried(CInstance* carried) {
  CInstance& made = create_instance_quietly(carried->object_index, carried->x, carried->y);
  // Replaces the fresh id with the carried one, along with the other fields. The entry was made
  // under the same object index, so the per-object lists stay right.
  made = *carried;
  delete carried;
}
void free_detached(CInstance* instance) { delete instance; }
// Ownership passes to the caller; the instance is in no list and has no id from the counter.
CInstance* new_temporary() { return make_instance(0, 0, 0).release(); }

}  // namespace

// The hooks ask for room_instances on each call, so switching rooms does not require installing
// them again.
void install_instance_hooks() {
  RScriptHost& host = script_host();
  host.instance_variables = variables_of;
  host.instance_marked = is_marked;
  host.find_instance = find_by_id;
  host.instance_count = room_count;
  host.instance_at = room_at;
  host.object_instance_count = family_count;
  host.object_instance_at = family_at;

  RWorldHost& world = world_host();
  world.instance_object = object_of;
  world.instance_id = id_of;
  world.instance_persistent = persistent_of;
  world.instance_creation_code = creation_code_of;
  world.mark_instance = mark;
  world.new_room_instances = new_lists;
  world.free_room_instances = free_lists;
  world.use_room_instances = use_lists;
  world.place_instance = place;
  world.remove_marked = remove_marked;
  world.copy_detached = copy_detached;
  world.put_carried = put_carried;
  world.free_detached = free_detached;
  world.new_temporary = new_temporary;
}

}  // namespace vx
