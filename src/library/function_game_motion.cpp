// Function_Game: the functions that move the calling instance: by speed and direction,
// to a random or snapped place, into contact with or out of other instances, bouncing,
// and wrapping round the room.
#include <cmath>
#include <numbers>

#include "library/function_game.h"
#include "library/random_generator.h"
#include "script/function_table.h"
#include "world/step_events.h"

namespace vx {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr std::int32_t kDefaultSteps = 1000;
// With steps of 10 degrees, 35 tries cover 350 degrees, stopping just short of the starting
// direction.
constexpr int kBounceTries = 35;

// Goes to the nearest multiple: 37 with a snap of 16 gives 2.3125, rounded to 2, so 32. A snap of
// 0 or less leaves the value alone and avoids the division.
double snapped(double value, double snap) {
  return snap > 0 ? static_cast<double>(round_int64(value / snap)) * snap : value;
}

VX_BUILTIN(f_move_snap) {
  if (self) self->set_position(snapped(self->x, args[0].real), snapped(self->y, args[1].real));
}

VX_BUILTIN(f_move_random) {
  if (!self) return;
  double xmin = 0, xmax = current_room_width(), ymin = 0, ymax = current_room_height();
  if (instance_has_shape(*self)) {
    // The limits are for the origin, shifted so that the bounding box stays in the room. With the
    // origin 16 right of the box's left edge and 15 left of its right edge, a room 640 wide gives
    // 16 to 625.
    xmin = round_int32(self->x - self->bbox_left);
    xmax = round_int32(xmax + self->x - self->bbox_right);
    ymin = round_int32(self->y - self->bbox_top);
    ymax = round_int32(ymax + self->y - self->bbox_bottom);
  }
  // When the instance is as large as the room or larger, n is not positive; the lower limit is
  // then used and no random number is drawn.
  const auto draw = [](double from, double to) {
    const std::int32_t n = static_cast<std::int32_t>(to - from);
    return from + (n > 0 ? random_below(n) : 0);
  };
  const std::int32_t hs = int_argument(args[0]), vs = int_argument(args[1]);
  // After 100 blocked places the instance simply stays where it is, so a crowded room cannot hang
  // the game.
  for (int attempt = 0; attempt < 100; ++attempt) {
    double x = draw(xmin, xmax);
    // Rounds down, not to the nearest: 75 with a step of 32 becomes 64. A step of 0 or less leaves
    // the axis unsnapped.
    if (hs > 0) x = std::floor(x / hs) * hs;
    double y = draw(ymin, ymax);
    if (vs > 0) y = std::floor(y / vs) * vs;
    if (position_free(*self, x, y, true)) return self->set_position(x, y);
  }
}

VX_BUILTIN(f_move_towards_point) {
  if (!self) return;
  // The offsets to the target serve as speeds only to fix the direction; set_speed must come last,
  // to replace the distance with the wanted speed.
  self->set_hspeed(args[0].real - self->x);
  self->set_vspeed(args[1].real - self->y);
  self->set_speed(args[2].real);
}

VX_BUILTIN(f_motion_set) {
  if (!self) return;
  const double d = args[0].real;
  // Brings any angle into 0 up to 360: -90 becomes 270 and 450 becomes 90.
  self->set_direction(d - 360 * std::floor(d / 360));
  self->set_speed(args[1].real);
}

VX_BUILTIN(f_motion_add) {
  if (self) self->add_motion(args[0].real, args[1].real);
}

// Steps of one pixel in the direction until the next would collide (contact), or until
// the instance is free (outside); at most maxdist steps, 1000 when it is not above 0.
struct RSteps {
  std::int32_t count;
  double dx, dy;
};
// The sine is negated because y grows downwards, so direction 90 gives dy -1, upwards. The step
// count is rounded, so a maxdist that rounds to 0 gives no steps.
RSteps steps_of(double direction, double maxdist) {
  return {maxdist > 0 ? round_int32(maxdist) : kDefaultSteps, std::cos(direction * kRadians),
          -std::sin(direction * kRadians)};
}

// Does nothing if the start already collides. Each step is tested before it is taken, so the
// instance ends in a free position; with nothing in the way it travels the full count.
void move_contact(CInstance& self, double direction, double maxdist, bool solid_only) {
  if (!position_free(self, self.x, self.y, solid_only)) return;
  const RSteps s = steps_of(direction, maxdist);
  for (std::int32_t k = 0; k < s.count; ++k) {
    if (!position_free(self, self.x + s.dx, self.y + s.dy, solid_only)) return;
    self.set_position(self.x + s.dx, self.y + s.dy);
  }
}

// The reverse order of move_contact: step first, then test. If no free position turns up within
// the count, the instance stays at the far end and is not put back.
void move_outside(CInstance& self, double direction, double maxdist, bool solid_only) {
  if (position_free(self, self.x, self.y, solid_only)) return;
  const RSteps s = steps_of(direction, maxdist);
  for (std::int32_t k = 0; k < s.count; ++k) {
    self.set_position(self.x + s.dx, self.y + s.dy);
    if (position_free(self, self.x, self.y, solid_only)) return;
  }
}

// The template argument fixes solid_only at compile time, so one body can be registered under two
// script names.
template <bool SolidOnly>
void contact(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  if (self) move_contact(*self, args[0].real, args[1].real, SolidOnly);
}
template <bool SolidOnly>
void outside(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  if (self) move_outside(*self, args[0].real, args[1].real, SolidOnly);
}

// The start position decides which way it works: free moves up to a solid, colliding moves out of
// one. The -1 selects the default step count.
VX_BUILTIN(f_move_contact) {
  if (!self) return;
  if (position_free(*self, self->x, self->y, true)) move_contact(*self, args[0].real, -1, true);
  else move_outside(*self, args[0].real, -1, true);
}

void move_bounce(CInstance& self, bool advanced, bool solid_only) {
  bool bounced = false;
  // An overlapping instance first returns to its previous position. Setting bounced makes the
  // advanced branch turn it even if the first probe on both sides is free.
  if (!position_free(self, self.x, self.y, solid_only)) {
    self.set_position(self.xprevious, self.yprevious);
    bounced = true;
  }
  // Read after the possible step back, since all probes below start from here.
  const double x0 = self.x, y0 = self.y;
  if (advanced) {
    const double d = 10.0 * static_cast<double>(round_int64(self.get_direction() / 10));
    const double speed = self.get_speed();
    const auto free_at = [&](double a) {
      return position_free(self, x0 + std::cos(a * kRadians) * speed, y0 - std::sin(a * kRadians) * speed, solid_only);
    };
    // One angle turns down and the other up from d until a full step that way is free. The first
    // probes are already 10 degrees off, so d itself is not tested.
    double a1 = d, a2 = d;
    for (int k = 0; k < kBounceTries; ++k) {
      a1 -= 10;
      if (free_at(a1)) break;
      bounced = true;
    }
    for (int k = 0; k < kBounceTries; ++k) {
      a2 += 10;
      if (free_at(a2)) break;
      bounced = true;
    }
    // The two free angles approximate the surface, and this mirrors d in it. With d 0 and free
    // angles -40 and 140 the result is 280, the reflection in a surface lying along 140.
    if (bounced) self.set_direction(a1 + a2 + 180 - d);
    return;
  }
  const bool h = !position_free(self, x0 + self.hspeed, y0, solid_only);
  const bool v = !position_free(self, x0, y0 + self.vspeed, solid_only);
  const bool b = !position_free(self, x0 + self.hspeed, y0 + self.vspeed, solid_only);
  // Both components turn when each axis is blocked, or when only the diagonal move is, as at an
  // outer corner. Otherwise only the blocked axis turns, and with nothing blocked the motion is
  // unchanged.
  if ((h && v) || (!h && !v && b)) {
    self.set_hspeed(-self.hspeed);
    self.set_vspeed(-self.vspeed);
  } else if (h) {
    self.set_hspeed(-self.hspeed);
  } else if (v) {
    self.set_vspeed(-self.vspeed);
  }
}

template <bool SolidOnly>
void bounce(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  if (self) move_bounce(*self, args[0].truth(), SolidOnly);
}

VX_BUILTIN(f_move_wrap) {
  if (!self) return;
  const double margin = args[2].real;
  if (args[0].truth()) {
    const double w = current_room_width();
    // The jump is the room plus both margins, so the instance enters just inside the opposite
    // limit. With width 640 and margin 16, -20 becomes 652, below the limit of 656, so the next
    // test does not send it back.
    if (self->x < -margin) self->set_position(self->x + w + 2 * margin, self->y);
    if (self->x > w + margin) self->set_position(self->x - w - 2 * margin, self->y);
  }
  if (args[1].truth()) {
    const double h = current_room_height();
    if (self->y < -margin) self->set_position(self->x, self->y + h + 2 * margin);
    if (self->y > h + margin) self->set_position(self->x, self->y - h - 2 * margin);
  }
}

}  // namespace

// move_bounce and move_bounce_solid are two names for the same instantiation, while move_contact
// has its own function that can also move outwards.
void register_motion_functions() {
  register_function("motion_set", f_motion_set, 2);
  register_function("motion_add", f_motion_add, 2);
  register_function("move_towards_point", f_move_towards_point, 3);
  register_function("move_random", f_move_random, 2);
  register_function("move_snap", f_move_snap, 2);
  register_function("move_wrap", f_move_wrap, 3);
  register_function("move_contact", f_move_contact, 1);
  register_function("move_contact_solid", contact<true>, 2);
  register_function("move_contact_all", contact<false>, 2);
  register_function("move_outside_solid", outside<true>, 2);
  register_function("move_outside_all", outside<false>, 2);
  register_function("move_bounce", bounce<true>, 1);
  register_function("move_bounce_solid", bounce<true>, 1);
  register_function("move_bounce_all", bounce<false>, 1);
}

}  // namespace vx
