#include "world/instance_main.h"

#include <string>

#include "runner/runner_form.h"
#include "script/script_host.h"
#include "world/object_main.h"

namespace vx {

std::int32_t last_instance_id = 0;
void (*perform_instance_event)(CInstance* self, CInstance* other, int type, int sub) = nullptr;

namespace {

void perform(CInstance& instance, int type) {
  if (perform_instance_event) perform_instance_event(&instance, &instance, type, 0);
}

bool object_in_game(std::int32_t object) { return game_data().resources.objects.exists(object); }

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
  instance->id = ++last_instance_id;
  return room_instances().add(std::move(instance));
}

CInstance* instance_create(std::int32_t object, double x, double y) {
  if (!object_in_game(object)) {
    report_error("Creating instance for non-existing object: " + std::to_string(object), false);
    return nullptr;
  }
  CInstance& instance = create_instance_quietly(object, x, y);
  perform(instance, kEventCreate);
  return &instance;
}

void instance_destroy(CInstance& instance) {
  perform(instance, kEventDestroy);
  instance.marked = true;
}

CInstance* instance_change(CInstance& instance, std::int32_t object, bool perform_events) {
  if (!object_in_game(object)) {
    report_error("Asking to change into non-existing object: " + std::to_string(object), false);
    return nullptr;
  }
  if (perform_events) perform(instance, kEventDestroy);
  CInstance& changed = create_instance_quietly(object, instance.x, instance.y);
  changed = instance;  // every field, the id and the variables included
  changed.set_object(object);
  instance.marked = true;
  if (perform_events) perform(changed, kEventCreate);
  return &changed;
}

CInstance& instance_copy(CInstance& instance, bool perform_event) {
  CInstance& copy = create_instance_quietly(instance.object_index, instance.x, instance.y);
  const std::int32_t id = copy.id;
  copy = instance;
  copy.id = id;
  if (perform_event) perform(copy, kEventCreate);
  return copy;
}

void position_destroy(double x, double y) {
  CInstanceList& list = room_instances();
  const std::int32_t count = list.count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = list.at(i); instance && meets_point(*instance, true, x, y)) instance_destroy(*instance);
}

void position_change(double x, double y, std::int32_t object, bool perform_events) {
  CInstanceList& list = room_instances();
  const std::int32_t count = list.count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = list.at(i); instance && meets_point(*instance, true, x, y))
      instance_change(*instance, object, perform_events);
}

namespace {

CVariableList* variables_of(CInstance* instance) { return &instance->locals; }
bool is_marked(CInstance* instance) { return instance->marked; }
CInstance* find_by_id(std::int32_t id) { return room_instances().find(id); }
std::int32_t room_count() { return room_instances().count(); }
CInstance* room_at(std::int32_t position) { return room_instances().at(position); }
std::int32_t family_count(std::int32_t object) { return room_instances().family_count(object); }
CInstance* family_at(std::int32_t object, std::int32_t position) {
  return room_instances().family_at(object, position);
}

}  // namespace

void install_instance_hooks() {
  RScriptHost& host = script_host();
  host.instance_variables = variables_of;
  host.instance_marked = is_marked;
  host.find_instance = find_by_id;
  host.instance_count = room_count;
  host.instance_at = room_at;
  host.object_instance_count = family_count;
  host.object_instance_at = family_at;
}

}  // namespace vx
