/*
 * Keeps the derived state of an instance in step with the fields it comes from. The setters for
 * position, scale, angle, sprite and mask end in compute_bounding_box, which turns the mask
 * sprite's box into inclusive room pixels. Motion is held in two forms: writing direction or speed
 * updates hspeed and vspeed at once, while writing hspeed or vspeed only marks direction and speed
 * stale until a getter resolves them.
 */
#include "world/instance_class.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "graphics/graphics_lists.h"
#include "graphics/sprite_class.h"
#include "script/script_host.h"
#include "script/value.h"
#include "world/object_main.h"

namespace vx {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
constexpr double kSnap = 0.0001;

// Values within 0.0001 of an integer become that integer, so that motion set by
// angle does not leave tiny remainders (speed 2 at 90 degrees has hspeed exactly 0).
double snap(double value) {
  // The limit itself is excluded: 89.99995 becomes 90, 89.9998 stays.
  double nearest = std::round(value);
  return std::fabs(value - nearest) < kSnap ? nearest : value;
}

// floor rounds downwards, so negative angles also land in range: -90 gives -90 + 360 = 270, and
// 720 gives 0.
double wrap_degrees(double value) { return value - 360.0 * std::floor(value / 360.0); }

const CSprite* sprite_of(std::int32_t index) { return sprite_list().get(index); }

}  // namespace

const CObject* CInstance::object() const { return object_get(object_index); }

void CInstance::set_position(double new_x, double new_y) {
  if (new_x == x && new_y == y) return;
  x = new_x;
  y = new_y;
  compute_bounding_box();
}

void CInstance::set_image_xscale(double value) {
  if (value == image_xscale) return;
  image_xscale = value;
  compute_bounding_box();
}

void CInstance::set_image_yscale(double value) {
  if (value == image_yscale) return;
  image_yscale = value;
  compute_bounding_box();
}

void CInstance::set_image_angle(double value) {
  if (value == image_angle) return;
  image_angle = value;
  compute_bounding_box();
}

void CInstance::set_mask_index(std::int32_t value) {
  if (value == mask_index) return;
  mask_index = value;
  compute_bounding_box();
}

void CInstance::set_sprite(std::int32_t sprite) {
  if (!sprite_list().exists(sprite)) {
    report_error("Setting instance to non-existing sprite: " + std::to_string(sprite), false);
    return;
  }
  set_sprite_index(sprite);
}

void CInstance::set_sprite_index(std::int32_t sprite) {
  sprite_index = sprite;
  // Needs the new sprite_index, which image_count() reads. With 4 images an index of 3.7 is kept
  // and 4.0 goes back to 0; without a sprite the count is 0, so any index from 0 up is reset.
  if (std::floor(image_index) >= image_count()) image_index = 0;
  compute_bounding_box();
}

void CInstance::set_object(std::int32_t object_number) {
  object_index = object_number;
  if (const CObject* o = object()) {
    set_sprite_index(o->sprite);
    mask_index = o->mask;
    depth = o->depth;
    solid = o->solid;
    visible = o->visible;
    persistent = o->persistent;
  }
  // Needed even after set_sprite_index, which computed the box before mask_index was replaced.
  compute_bounding_box();
}

void CInstance::set_hspeed(double value) {
  if (value == hspeed) return;
  hspeed = value;
  direction_speed_stale_ = true;
}

void CInstance::set_vspeed(double value) {
  if (value == vspeed) return;
  vspeed = value;
  direction_speed_stale_ = true;
}

void CInstance::set_direction(double value) {
  // The getter does more than compare: it resolves a stale pair, so speed_ is also current when
  // compute_hspeed_vspeed uses it below. set_speed relies on the same for direction_.
  if (value == get_direction()) return;
  direction_ = wrap_degrees(value);
  compute_hspeed_vspeed();
}

void CInstance::set_speed(double value) {
  if (value == get_speed()) return;
  // direction_ survives a speed of 0, so a later set_speed(3) moves the same way again. Zeroing
  // hspeed and vspeed through their setters instead makes the direction resolve to 0.
  speed_ = value;
  compute_hspeed_vspeed();
}

double CInstance::get_direction() const {
  if (direction_speed_stale_) resolve_direction_speed();
  return direction_;
}

double CInstance::get_speed() const {
  if (direction_speed_stale_) resolve_direction_speed();
  return speed_;
}

void CInstance::set_path_position(double value) { path_position = std::clamp(value, 0.0, 1.0); }

void CInstance::set_path_positionprevious(double value) { path_positionprevious = std::clamp(value, 0.0, 1.0); }

std::int32_t CInstance::get_alarm(std::int32_t index) const {
  return index >= 0 && index < kAlarmCount ? alarm[static_cast<std::size_t>(index)] : -1;
}

void CInstance::set_alarm(std::int32_t index, std::int32_t value) {
  if (index >= 0 && index < kAlarmCount) alarm[static_cast<std::size_t>(index)] = value;
}

void CInstance::add_motion(double direction_degrees, double amount) {
  // Gravity adds the same direction to every instance every step: its cosine and sine
  // are kept for the last direction asked for.
  static double cached_degrees = 0, cached_cos = 1, cached_sin = 0;
  // The cache is shared by all instances, and its starting values are those of angle 0.
  if (direction_degrees != cached_degrees) {
    cached_cos = std::cos(direction_degrees * kDegrees);
    cached_sin = std::sin(direction_degrees * kDegrees);
    cached_degrees = direction_degrees;
  }
  hspeed += cached_cos * amount;
  // Subtracted because y grows downwards: direction 270 has sine -1, so an amount of 0.5 adds 0.5
  // to vspeed. Nothing is snapped here; resolve_direction_speed absorbs the tiny remainders.
  vspeed -= cached_sin * amount;
  direction_speed_stale_ = true;
}

std::int32_t CInstance::image_count() const {
  const CSprite* sprite = sprite_of(sprite_index);
  return sprite ? sprite->image_count() : 0;
}

const CSprite* CInstance::mask_sprite() const { return sprite_of(mask_index >= 0 ? mask_index : sprite_index); }

void CInstance::resolve_direction_speed() const {
  double direction = 0;
  if (hspeed == 0) {
    direction = vspeed > 0 ? 270 : vspeed < 0 ? 90 : 0;
  } else {
    double a = std::atan2(vspeed, hspeed) / kDegrees;
    // Turns the downward y angle of atan2 into a counterclockwise one: hspeed 3 with vspeed -3
    // gives a = -45 and direction 45, with vspeed 3 it gives 315.
    direction = a > 0 ? 360 - a : -a;
  }
  // Snapping must come before wrapping, so that 359.99996 becomes 360 and then 0.
  direction_ = wrap_degrees(snap(direction));
  speed_ = snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
  direction_speed_stale_ = false;
}

void CInstance::compute_hspeed_vspeed() {
  hspeed = snap(std::cos(direction_ * kDegrees) * speed_);
  vspeed = snap(-std::sin(direction_ * kDegrees) * speed_);
}

void CInstance::compute_bounding_box() {
  // Counted before the early return, so losing the mask sprite is noticed as well.
  ++instance_layout_changes;
  const CSprite* sprite = mask_sprite();
  if (!sprite) {
    bbox_left = bbox_top = bbox_right = bbox_bottom = kNoBoundingBox;
    return;
  }
  // The + 1 makes the right and bottom edges exclusive, so that scaling covers whole pixels; the -
  // 1 below makes them inclusive again. Columns 0 to 15 with origin 8, scale 2 and x 100 give 84
  // to 115, which is 32 pixels.
  const double left = sprite->bbox_left - sprite->xorigin, right = sprite->bbox_right - sprite->xorigin + 1;
  const double top = sprite->bbox_top - sprite->yorigin, bottom = sprite->bbox_bottom - sprite->yorigin + 1;
  if (image_angle == 0) {
    bbox_left = round_int32(left * image_xscale + x);
    bbox_right = round_int32(right * image_xscale + x - 1);
    // A negative scale mirrors the box and reverses its edges, while the collision tests need left
    // <= right.
    if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
    bbox_top = round_int32(top * image_yscale + y);
    bbox_bottom = round_int32(bottom * image_yscale + y - 1);
    if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
    return;
  }
  const double x1 = (std::min(sprite->bbox_left, sprite->bbox_right) - sprite->xorigin) * image_xscale;
  const double x2 = (std::max(sprite->bbox_left, sprite->bbox_right) - sprite->xorigin + 1) * image_xscale - 1;
  const double y1 = (std::min(sprite->bbox_top, sprite->bbox_bottom) - sprite->yorigin) * image_yscale;
  const double y2 = (std::max(sprite->bbox_top, sprite->bbox_bottom) - sprite->yorigin + 1) * image_yscale - 1;
  const double c = std::cos(image_angle * kDegrees), s = std::sin(image_angle * kDegrees);
  // A corner (px, py) turns to x + c·px + s·py and y + c·py - s·px. Each term depends on one
  // coordinate, so its extremes can be taken separately. At 90 degrees, offsets 0 to 15 by 0 to 3
  // around (100, 100) give columns 100 to 103 and rows 85 to 100.
  bbox_left = round_int32(std::min(c * x1, c * x2) + x + std::min(s * y1, s * y2));
  bbox_right = round_int32(std::max(c * x1, c * x2) + x + std::max(s * y1, s * y2));
  bbox_top = round_int32(std::min(c * y1, c * y2) + y - std::max(s * x1, s * x2));
  bbox_bottom = round_int32(std::max(c * y1, c * y2) + y - std::min(s * x1, s * x2));
}

}  // namespace vx
