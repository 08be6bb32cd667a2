// Function_Game: deactivating and activating instances (all, by object or id, by
// region), instance_sprite and sleep.
#include "library/function_game.h"
#include "script/function_table.h"
#include "world/object_main.h"
#include "world/step_events.h"
#include "world/step_hooks.h"

namespace vx {

namespace {

// Whether the instance belongs to the object argument (an object with its descendants,
// or an instance id).
bool named_by(const CInstance& i, std::int32_t obj) {
  if (obj == kInstanceAll) return true;
  if (obj >= kFirstInstanceId) return i.id == obj;
  return i.object_index == obj || object_is_ancestor(i.object_index, obj);
}

// Sets the deactivated flag of every instance of the list concerned (the active one
// when deactivating) that `chosen` accepts, then rebuilds the room's lists.
template <class Chosen>
void switch_instances(bool deactivate, Chosen&& chosen) {
  CInstanceList& room = room_instances();
  const std::int32_t count = deactivate ? room.count() : room.deactivated_count();
  for (std::int32_t k = 0; k < count; ++k) {
    CInstance* i = deactivate ? room.at(k) : room.deactivated_at(k);
    if (i && !(deactivate && i->marked) && chosen(*i)) i->deactivated = deactivate;
  }
  room.apply_deactivation();
}

void switch_object(CInstance* self, CInstance* other, const RValue& arg, bool deactivate) {
  std::int32_t obj = int_argument(arg);
  if (obj == kInstanceSelf || obj == kInstanceOther) {
    CInstance* named = obj == kInstanceSelf ? self : other;
    if (!named) return;
    obj = named->id;
  }
  switch_instances(deactivate, [obj](const CInstance& i) { return named_by(i, obj); });
}

VX_BUILTIN(f_instance_deactivate_all) {
  const bool notme = args[0].truth();
  switch_instances(true, [&](const CInstance& i) { return !(notme && &i == self); });
}
VX_BUILTIN(f_instance_activate_all) {
  switch_instances(false, [](const CInstance&) { return true; });
}
VX_BUILTIN(f_instance_deactivate_object) { switch_object(self, other, args[0], true); }
VX_BUILTIN(f_instance_activate_object) { switch_object(self, other, args[0], false); }

// Outside the region: by the bounding box with a sprite or mask, else by the position.
bool outside_region(const CInstance& i, double left, double top, double width, double height) {
  if (instance_has_shape(i))
    return i.bbox_right < left || i.bbox_left > left + width || i.bbox_bottom < top || i.bbox_top > top + height;
  return i.x < left || i.x > left + width || i.y < top || i.y > top + height;
}

void switch_region(const RValue* args, bool deactivate) {
  const double left = args[0].real, top = args[1].real, width = args[2].real, height = args[3].real;
  const bool inside = args[4].truth();
  CInstanceList& room = room_instances();
  const std::int32_t count = deactivate ? room.count() : room.deactivated_count();
  for (std::int32_t k = 0; k < count; ++k) {
    CInstance* i = deactivate ? room.at(k) : room.deactivated_at(k);
    if (i && outside_region(*i, left, top, width, height) != inside) i->deactivated = deactivate;
  }
}

VX_BUILTIN(f_instance_deactivate_region) {
  switch_region(args, true);
  if (self && args[5].truth()) self->deactivated = false;
  room_instances().apply_deactivation();
}
VX_BUILTIN(f_instance_activate_region) {
  switch_region(args, false);
  room_instances().apply_deactivation();
}

VX_BUILTIN(f_instance_sprite) {
  if (self) self->set_sprite(int_argument(args[0]));
}

VX_BUILTIN(f_sleep) {
  const std::int64_t us = round_int64(args[0].real * 1000);
  if (us > 0) step_clock().wait_us(us);
}

}  // namespace

void register_activation_functions() {
  register_function("instance_sprite", f_instance_sprite, 1);
  register_function("instance_deactivate_all", f_instance_deactivate_all, 1);
  register_function("instance_deactivate_object", f_instance_deactivate_object, 1);
  register_function("instance_deactivate_region", f_instance_deactivate_region, 6);
  register_function("instance_activate_all", f_instance_activate_all, 0);
  register_function("instance_activate_object", f_instance_activate_object, 1);
  register_function("instance_activate_region", f_instance_activate_region, 5);
  register_function("sleep", f_sleep, 1);
}

}  // namespace vx
