// An instance: one thing in the current room, belonging to an object, with its
// position, motion, animated sprite, alarms, path, time line and own variables.
//
// The fields are public (saved games and the room copy them as they are), but the
// ones that other state derives from must be written through their setters: the
// position, the scales, the angle and the mask keep the bounding box right, and the
// motion setters keep direction/speed and hspeed/vspeed consistent. Direction and
// speed are read through their getters: after a change of hspeed or vspeed (gravity
// changes them every step) they are computed when next read, since most games never
// read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "script/variable_class.h"

namespace vx {

class CObject;
class CSprite;

constexpr int kAlarmCount = 12;
// The bounding box of an instance without a mask sprite: it overlaps nothing.
constexpr std::int32_t kNoBoundingBox = -100000;

class CInstance {
 public:
  CInstance() = default;
  ~CInstance() = default;
  CInstance(const CInstance&) = default;
  CInstance& operator=(const CInstance&) = default;

  std::int32_t id = 0;
  std::int32_t sprite_index = -1;
  double image_index = 0;
  double image_speed = 1.0;
  double image_xscale = 1.0;
  double image_yscale = 1.0;
  double image_angle = 0;
  double image_alpha = 1.0;
  std::int32_t image_blend = 0xFFFFFF;
  std::int32_t mask_index = -1;
  double depth = 0;
  double x = 0;
  double y = 0;
  double xstart = 0;
  double ystart = 0;
  double xprevious = 0;
  double yprevious = 0;
  double friction = 0;
  double gravity_direction = 270;
  double gravity = 0;
  double hspeed = 0;
  double vspeed = 0;
  std::int32_t bbox_left = kNoBoundingBox;
  std::int32_t bbox_top = kNoBoundingBox;
  std::int32_t bbox_right = kNoBoundingBox;
  std::int32_t bbox_bottom = kNoBoundingBox;
  bool visible = true;
  bool solid = false;
  bool persistent = false;
  std::int32_t object_index = -1;
  std::array<std::int32_t, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  CVariableList locals;
  bool marked = false;       // destroyed or left behind; removed at the end of the step
  bool deactivated = false;  // set while the instance is deactivated
  std::int32_t path_index = -1;
  double path_position = 0;
  double path_positionprevious = 0;
  double path_speed = 0;
  double path_scale = 1.0;
  double path_orientation = 0;
  std::int32_t path_endaction = 0;
  double path_origin_x = 0;  // set when a path starts
  double path_origin_y = 0;
  std::int32_t timeline_index = -1;
  double timeline_position = 0;
  double timeline_speed = 1.0;
  bool timeline_running = false;
  bool timeline_loop = false;
  std::string creation_code;

  // The instance's object, resolved from object_index in the object list (null when
  // it does not exist); looked up each time, so a deleted object never dangles.
  const CObject* object() const;

  // --- setters with side effects ---
  // Stores both and recomputes the bounding box, unless both are unchanged.
  void set_position(double new_x, double new_y);
  void set_image_xscale(double value);
  void set_image_yscale(double value);
  void set_image_angle(double value);
  void set_mask_index(std::int32_t value);
  // Reports "Setting instance to non-existing sprite: " for a missing sprite;
  // otherwise sets sprite_index, resets image_index when it is past the last image,
  // and recomputes the bounding box.
  void set_sprite(std::int32_t sprite);
  // The field setter beneath set_sprite (no existence check).
  void set_sprite_index(std::int32_t sprite);
  // object_index; when the object exists also its sprite, mask, depth, solid,
  // visible and persistent. The bounding box follows.
  void set_object(std::int32_t object);
  void set_hspeed(double value);
  void set_vspeed(double value);
  // Wraps into 0 to below 360.
  void set_direction(double value);
  void set_speed(double value);
  double get_direction() const;
  double get_speed() const;
  // Clamped into 0 to 1.
  void set_path_position(double value);
  void set_path_positionprevious(double value);
  // Alarms outside 0 to 11 read -1 and ignore writes.
  std::int32_t get_alarm(std::int32_t index) const;
  void set_alarm(std::int32_t index, std::int32_t value);

  // hspeed += cos(d)·a, vspeed -= sin(d)·a; then direction and speed follow.
  void add_motion(double direction_degrees, double amount);
  // Number of images of sprite_index, 0 without a sprite.
  std::int32_t image_count() const;
  // The sprite whose mask the instance uses: mask_index when 0 or more, else
  // sprite_index; null when that names no sprite.
  const CSprite* mask_sprite() const;

  void compute_bounding_box();

 private:
  // hspeed and vspeed from direction and speed.
  void compute_hspeed_vspeed();
  // Direction and speed from hspeed and vspeed, when they are stale.
  void resolve_direction_speed() const;

  mutable double direction_ = 0;
  mutable double speed_ = 0;
  mutable bool direction_speed_stale_ = false;
};

// Counts the changes that can move instances under the collision tests: every
// computation of a bounding box and every change of the room's per-object lists. The
// collision phase's index compares it to know when to look at the boxes again.
inline std::uint64_t instance_layout_changes = 0;

// The point lies on the instance: inside its bounding box and, when precise, on a
// set pixel of its mask (an instance without a usable mask then never contains it).
// Marked instances contain nothing.
bool meets_point(const CInstance& instance, bool precise, double px, double py);
// The other collision tests (instance_class_meets.cpp): a meets b (their boxes share a
// pixel and, when precise, a set pixel of both masks; never itself); the rectangle, the
// ellipse inscribed in it, or the segment meets the instance. Corners in any order.
bool meets_instance(const CInstance& a, const CInstance& b, bool precise);
bool meets_rectangle(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2);
bool meets_ellipse(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2);
bool meets_line(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2);

}  // namespace vx
