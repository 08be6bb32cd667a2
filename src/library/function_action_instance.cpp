// Function_Action: the instance actions (create, create with motion, create one of
// several objects, change, kill, kill at a position) and the sprite actions.
#include <string>

#include "library/function_action.h"
#include "library/random_generator.h"
#include "script/function_table.h"
#include "world/instance_main.h"
#include "world/object_main.h"

namespace vx {

namespace {

// The objects of the game being played (the list instance_create checks).
bool object_in_game(std::int32_t object) { return object_exists(object); }

// For callers that create instances without going through instance_create: a missing object is
// reported with its number, and the false result tells the caller to stop.
bool object_or_report(std::int32_t object) {
  if (object_in_game(object)) return true;
  report_error("Creating instance for non-existing object: " + std::to_string(object), false);
  return false;
}

VX_BUILTIN(f_action_create_object) {
  instance_create(int_argument(args[0]), action_x(self, args[1].real), action_y(self, args[2].real));
}

// Creation is split in two so that the speed and direction are already set when the create event
// runs. The event can then read the motion or replace it; with a plain instance_create the
// assignments would come afterwards and overwrite it.
VX_BUILTIN(f_action_create_object_motion) {
  const std::int32_t object = int_argument(args[0]);
  if (!object_or_report(object)) return;
  CInstance& created = create_instance_quietly(object, action_x(self, args[1].real), action_y(self, args[2].real));
  created.set_speed(args[3].real);
  created.set_direction(args[4].real);
  // The event hook is a pointer that may be null, in which case no create event runs. The new
  // instance serves as both self and other.
  if (perform_instance_event) perform_instance_event(&created, &created, kEventCreate, 0);
}

// Picks evenly among the arguments that name an existing object, packed to the front of the array.
// An object given twice counts twice: 3, 3, 7 and one missing object leave three entries, so
// object 3 is chosen two times in three.
VX_BUILTIN(f_action_create_object_random) {
  std::int32_t existing[4];
  std::int32_t count = 0;
  for (int i = 0; i < 4; ++i)
    if (const std::int32_t object = int_argument(args[i]); object_in_game(object)) existing[count++] = object;
  // With no valid object nothing is created or reported, and random_below is not called with 0.
  if (count == 0) return;
  instance_create(existing[random_below(count)], action_x(self, args[4].real), action_y(self, args[5].real));
}

VX_BUILTIN(f_action_change_object) {
  // The second argument counts as true from 1 upwards; 0 and negative numbers give false.
  if (self) instance_change(*self, int_argument(args[0]), int_argument(args[1]) >= 1);
}
VX_BUILTIN(f_action_kill_object) {
  if (self) instance_destroy(*self);
}
// Needs no self: without an instance action_x and action_y return the arguments as absolute
// coordinates.
VX_BUILTIN(f_action_kill_position) { position_destroy(action_x(self, args[0].real), action_y(self, args[1].real)); }

// --- sprites ---

VX_BUILTIN(f_action_set_sprite) {
  if (!self) return;
  self->set_sprite(int_argument(args[0]));
  // One scale is used for both axes. Zero or a negative value leaves the instance's current scales
  // as they are.
  if (args[1].real > 0) {
    self->set_image_xscale(args[1].real);
    self->set_image_yscale(args[1].real);
  }
}
VX_BUILTIN(f_action_sprite_set) {
  if (!self) return;
  self->set_sprite(int_argument(args[0]));
  // A negative subimage keeps the current image_index, while 0 is a real choice and selects the
  // first image. The speed is assigned in either case.
  if (args[1].real >= 0) self->image_index = args[1].real;
  self->image_speed = args[2].real;
}
VX_BUILTIN(f_action_sprite_transform) {
  if (!self) return;
  self->set_image_xscale(args[0].real);
  self->set_image_yscale(args[1].real);
  self->set_image_angle(args[2].real);
  const std::int32_t mirror = int_argument(args[3]);
  // Mirror 1 flips horizontally, 2 vertically and 3 both ways; other values flip nothing. The flip
  // negates the scales set just above, so scales 2 and 1 with mirror 3 end as -2 and -1.
  if (mirror == 1 || mirror == 3) self->set_image_xscale(-self->image_xscale);
  if (mirror == 2 || mirror == 3) self->set_image_yscale(-self->image_yscale);
}
VX_BUILTIN(f_action_sprite_color) {
  if (!self) return;
  self->image_blend = int_argument(args[0]);
  self->image_alpha = args[1].real;
}

}  // namespace

// The counts include the position arguments: action_create_object_random takes four objects plus x
// and y, making 6.
void register_action_instance_functions() {
  register_function("action_set_sprite", f_action_set_sprite, 2);
  register_function("action_kill_object", f_action_kill_object, 0);
  register_function("action_create_object", f_action_create_object, 3);
  register_function("action_create_object_motion", f_action_create_object_motion, 5);
  register_function("action_create_object_random", f_action_create_object_random, 6);
  register_function("action_change_object", f_action_change_object, 2);
  register_function("action_kill_position", f_action_kill_position, 2);
  register_function("action_sprite_set", f_action_sprite_set, 3);
  register_function("action_sprite_transform", f_action_sprite_transform, 4);
  register_function("action_sprite_color", f_action_sprite_color, 2);
}

}  // namespace vx
