// Function_Action: the moving actions (directions, motion, speeds, gravity, friction,
// jumps, snapping, wrapping, contact and bouncing) and the path actions.
#include <cmath>
#include <string_view>

#include "graphics/graphics_lists.h"
#include "graphics/sprite_class.h"
#include "library/function_action.h"
#include "library/function_game.h"
#include "library/random_generator.h"
#include "script/function_table.h"

namespace vx {

namespace {

// The built-ins these actions call.
CNamedFunction call_move_towards_point("move_towards_point"), call_move_snap("move_snap");
CNamedFunction call_move_contact_all("move_contact_all"), call_move_contact_solid("move_contact_solid");
CNamedFunction call_move_bounce_all("move_bounce_all"), call_move_bounce_solid("move_bounce_solid");
CNamedFunction call_path_start("path_start"), call_path_end("path_end");

// The direction of each position of the directions text, laid out like a numeric keypad
// (position 5 stops).
constexpr double kKeypadDirection[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
// Index of keypad position 5, counted from 0. Its entry in the direction table is a placeholder
// that f_action_move does not read.
constexpr int kKeypadStop = 4;

// The first argument is a text of nine characters, one for each keypad position, where '1' marks
// an allowed direction. One of the marked positions is picked at random.
VX_BUILTIN(f_action_move) {
  if (!args[0].is_string() || args[0].str.size() != 9) {
    report_error("Wrong argument to action_move().", false);
    return;
  }
  const std::string_view directions = args[0].str.view();
  // Without a '1' the loop below would never end, so this check has to stay ahead of it.
  if (directions.find('1') == std::string_view::npos || !self) return;
  self->set_speed(action_amount(self->get_speed(), args[1].real));
  int position = 0;
  // Draws until it meets a marked position, which gives each marked one the same chance.
  // "000101000" marks indices 3 and 5, so the result is direction 180 or 0, each half the time.
  do position = random_below(9);
  while (directions[static_cast<std::size_t>(position)] != '1');
  // Stopping discards the speed set above, even a relative one.
  if (position == kKeypadStop) {
    self->set_direction(0);
    self->set_speed(0);
  } else {
    self->set_direction(kKeypadDirection[position]);
  }
}

VX_BUILTIN(f_action_set_motion) {
  if (!self) return;
  // A relative motion is added as a whole, with direction and speed handed to add_motion together.
  // Adding to the two numbers separately, as action_amount does, would turn the instance by the
  // given angle instead.
  if (argument_relative) {
    self->add_motion(args[0].real, args[1].real);
  } else {
    self->set_direction(args[0].real);
    self->set_speed(args[1].real);
  }
}
VX_BUILTIN(f_action_set_hspeed) {
  if (self) self->set_hspeed(action_amount(self->hspeed, args[0].real));
}
VX_BUILTIN(f_action_set_vspeed) {
  if (self) self->set_vspeed(action_amount(self->vspeed, args[0].real));
}
VX_BUILTIN(f_action_set_gravity) {
  if (!self) return;
  // The relative setting applies to both values, so a relative change of strength also adds to the
  // direction. The sum is not wrapped here: 270 plus 180 is stored as 450.
  self->gravity_direction = action_amount(self->gravity_direction, args[0].real);
  self->gravity = action_amount(self->gravity, args[1].real);
}
VX_BUILTIN(f_action_set_friction) {
  if (self) self->friction = action_amount(self->friction, args[0].real);
}
VX_BUILTIN(f_action_reverse_xdir) {
  if (self) self->set_hspeed(-self->hspeed);
}
VX_BUILTIN(f_action_reverse_ydir) {
  if (self) self->set_vspeed(-self->vspeed);
}

VX_BUILTIN(f_action_move_to) {
  if (self) self->set_position(action_x(self, args[0].real), action_y(self, args[1].real));
}
VX_BUILTIN(f_action_move_start) {
  // Returns to the stored start position and ignores the relative setting.
  if (self) self->set_position(self->xstart, self->ystart);
}

// A random coordinate in [start, end), rounded down to the snap when it is 1 or more.
double random_coordinate(std::int32_t start, std::int32_t end, double snap) {
  // An empty or reversed range gives start itself, which keeps zero and negative sizes away from
  // random_below.
  double value = start + (end > start ? random_below(end - start) : 0);
  // The grid is counted from 0, not from start: with snap 16, a value of 77 becomes 64. A snap
  // below 1 leaves the value alone, which also avoids dividing by 0.
  if (snap >= 1) value = std::floor(value / snap) * snap;
  return value;
}

VX_BUILTIN(f_action_move_random) {
  if (!self) return;
  std::int32_t x1 = 0, x2 = current_room_width(), y1 = 0, y2 = current_room_height();
  if (self->mask_sprite() != nullptr) {
    // Narrows the range so that the bounding box stays inside the room. With x 100, a box from 84
    // to 115 and a room 640 wide, x1 is 16 and x2 is 625. The end is exclusive, so the largest x
    // is 624, which puts the right edge at 639.
    x1 = round_int32(self->x - self->bbox_left);
    x2 = round_int32(x2 + self->x - self->bbox_right);
    y1 = round_int32(self->y - self->bbox_top);
    y2 = round_int32(y2 + self->y - self->bbox_bottom);
  }
  // Tries at most 100 places and takes the first one free of solid instances. If none is found the
  // instance stays where it is, and nothing is reported.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const double x = random_coordinate(x1, x2, args[0].real);
    const double y = random_coordinate(y1, y2, args[1].real);
    if (position_free(*self, x, y, true)) {
      self->set_position(x, y);
      return;
    }
  }
}

VX_BUILTIN(f_action_wrap) {
  if (!self) return;
  // These stay 0 when the sprite does not exist; the instance then wraps by exactly the room size.
  double w = 0, h = 0;
  if (const CSprite* sprite = sprite_list().get(self->sprite_index)) {
    w = sprite->width() * self->image_xscale;
    h = sprite->height() * self->image_yscale;
  }
  const std::int32_t direction = int_argument(args[0]);
  const double room_w = current_room_width(), room_h = current_room_height();
  double x = self->x, y = self->y;
  // Direction 0 wraps horizontally, 1 vertically and 2 both ways.
  if (direction == 0 || direction == 2) {
    // The speed test stops an instance from being wrapped straight back. In a room 640 wide with a
    // sprite 32 wide, leaving left at -5 gives 667, which is past the right edge but still moving
    // left, so it is left alone.
    if (self->hspeed < 0 && x < 0) x = room_w + x + w;
    else if (self->hspeed > 0 && x >= room_w) x = x - room_w - w;
  }
  if (direction == 1 || direction == 2) {
    if (self->vspeed < 0 && y < 0) y = room_h + y + h;
    else if (self->vspeed > 0 && y >= room_h) y = y - room_h - h;
  }
  self->set_position(x, y);
}

VX_BUILTIN(f_action_move_point) {
  // The target point follows the relative setting, but the speed does not and is passed on as
  // given.
  call_move_towards_point(self, other, {action_x(self, args[0].real), action_y(self, args[1].real), args[2]});
}
VX_BUILTIN(f_action_snap) {
  call_move_snap(self, other, {args[0], args[1]});
}
// The third argument chooses between contact with all instances and with solid ones; direction and
// distance are passed on unchanged.
VX_BUILTIN(f_action_move_contact) {
  (args[2].truth() ? call_move_contact_all : call_move_contact_solid)(self, other, {args[0], args[1]});
}
// Here the choice needs exactly 1 for all instances, and other values mean solid ones. The first
// argument is reduced to 1 or 0 before the call.
VX_BUILTIN(f_action_bounce) {
  (args[1].real == 1 ? call_move_bounce_all : call_move_bounce_solid)(self, other, {args[0].truth() ? 1.0 : 0.0});
}

VX_BUILTIN(f_action_path) {
  call_path_start(self, other, {args[0], args[1], args[2], args[3]});
}
VX_BUILTIN(f_action_path_end) {
  call_path_end(self, other, {});
}
VX_BUILTIN(f_action_path_position) {
  // The position goes through its setter, whereas the path speed below is assigned directly to the
  // field.
  if (self) self->set_path_position(action_amount(self->path_position, args[0].real));
}
VX_BUILTIN(f_action_path_speed) {
  if (self) self->path_speed = action_amount(self->path_speed, args[0].real);
}

}  // namespace

// Each count must cover the highest args index its function reads, for example args[3] and so 4
// for action_path.
void register_action_move_functions() {
  register_function("action_move", f_action_move, 2);
  register_function("action_set_motion", f_action_set_motion, 2);
  register_function("action_set_hspeed", f_action_set_hspeed, 1);
  register_function("action_set_vspeed", f_action_set_vspeed, 1);
  register_function("action_set_gravity", f_action_set_gravity, 2);
  register_function("action_set_friction", f_action_set_friction, 1);
  register_function("action_move_point", f_action_move_point, 3);
  register_function("action_move_to", f_action_move_to, 2);
  register_function("action_move_start", f_action_move_start, 0);
  register_function("action_move_random", f_action_move_random, 2);
  register_function("action_snap", f_action_snap, 2);
  register_function("action_wrap", f_action_wrap, 1);
  register_function("action_reverse_xdir", f_action_reverse_xdir, 0);
  register_function("action_reverse_ydir", f_action_reverse_ydir, 0);
  register_function("action_move_contact", f_action_move_contact, 3);
  register_function("action_bounce", f_action_bounce, 2);
  register_function("action_path", f_action_path, 4);
  register_function("action_path_end", f_action_path_end, 0);
  register_function("action_path_position", f_action_path_position, 1);
  register_function("action_path_speed", f_action_path_speed, 1);
}

}  // namespace vx
