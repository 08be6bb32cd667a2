// Function_Game: where the calling instance may stand, which instances meet a point or
// a shape, and the instance queries by object, position and distance.
#include <cmath>
#include <limits>

#include "library/function_game.h"
#include "script/function_table.h"

namespace vx {

namespace {

// Stands for no distance at all, and is also the largest value distance_to_object can return.
constexpr double kFarAway = 1000000;

bool truth(const RValue& value) { return value.truth(); }
void set_truth(RValue& result, bool value) { result.set_real(value ? 1 : 0); }

// --- the calling instance at another place ---

VX_BUILTIN(f_place_free) {
  // Without a calling instance the result is left as it came in. Only solid instances block here,
  // whereas place_empty counts the others too.
  if (self) set_truth(result, position_free(*self, args[0].real, args[1].real, true));
}
VX_BUILTIN(f_place_empty) {
  if (self) set_truth(result, position_free(*self, args[0].real, args[1].real, false));
}
VX_BUILTIN(f_place_meeting) {
  if (!self) return;
  // Self and other become ids first, because find_instance_of does not translate them.
  const std::int32_t obj = self_or_other(int_argument(args[2]), self, other);
  set_truth(result, instance_meeting_at(*self, args[0].real, args[1].real, obj) != nullptr);
}
VX_BUILTIN(f_instance_place) {
  // The script expects an id here, so a missing caller gets an explicit noone instead of an
  // untouched result.
  if (!self) return result.set_real(kInstanceNoone);
  result.set_real(id_or_noone(instance_meeting_at(*self, args[0].real, args[1].real, int_argument(args[2]))));
}

// On the grid when within 0.001 of a multiple of each positive snap value.
bool on_grid(double value, double snap) {
  // The nearest multiple is found first, so values just below it count too: 63.9995 with snap 32
  // rounds to 64, a difference of 0.0005. A snap of 0 or less accepts any value before the
  // division is reached.
  return snap <= 0 || std::fabs(value - static_cast<double>(round_int64(value / snap)) * snap) < 0.001;
}
VX_BUILTIN(f_place_snapped) {
  if (self) set_truth(result, on_grid(self->x, args[0].real) && on_grid(self->y, args[1].real));
}

// --- instances at a point or meeting a shape ---

VX_BUILTIN(f_position_empty) {
  const double x = args[0].real, y = args[1].real;
  // The search stops at the first hit; one instance is enough to make the position not empty.
  set_truth(result, !find_instance_of(kInstanceAll, [&](const CInstance& i) { return meets_point(i, true, x, y); }));
}
VX_BUILTIN(f_position_meeting) {
  const double x = args[0].real, y = args[1].real;
  const std::int32_t obj = self_or_other(int_argument(args[2]), self, other);
  set_truth(result, find_instance_of(obj, [&](const CInstance& i) { return meets_point(i, true, x, y); }));
}
VX_BUILTIN(f_instance_position) {
  const double x = args[0].real, y = args[1].real;
  const std::int32_t obj = int_argument(args[2]);
  // Gives the id of the first hit in search order, or noone, where position_meeting reduces the
  // same search to true or false.
  result.set_real(id_or_noone(find_instance_of(obj, [&](const CInstance& i) { return meets_point(i, true, x, y); })));
}

// The first instance of obj, other than self when notme, that meets the shape.
template <class Meets>
double collision_query(const CInstance* self, const RValue& obj, const RValue& notme, Meets&& meets) {
  // Self is recognised by address, and before the shape test, so its shape is not examined. With a
  // null self no address matches and notme has no effect.
  const bool skip_self = truth(notme);
  return id_or_noone(find_instance_of(int_argument(obj), [&](const CInstance& i) {
    return !(skip_self && &i == self) && meets(i);
  }));
}
VX_BUILTIN(f_collision_point) {
  const double x = args[0].real, y = args[1].real;
  const bool precise = truth(args[3]);
  // The lambda holds only the geometry; the object choice, notme and the conversion to an id are
  // left to collision_query.
  result.set_real(collision_query(self, args[2], args[4], [&](const CInstance& i) { return meets_point(i, precise, x, y); }));
}
// collision_rectangle, collision_ellipse and collision_line: two corners or end points.
template <bool (*Meets)(const CInstance&, bool, double, double, double, double)>
void collision_shape(CInstance* self, CInstance*, int, RValue* args, RValue& result) {
  // Four coordinates push the object, precise and notme arguments to positions 4, 5 and 6, against
  // 2, 3 and 4 for the point and 3, 4 and 5 for the circle.
  const double x1 = args[0].real, y1 = args[1].real, x2 = args[2].real, y2 = args[3].real;
  const bool precise = truth(args[5]);
  result.set_real(collision_query(self, args[4], args[6], [&](const CInstance& i) {
    return Meets(i, precise, x1, y1, x2, y2);
  }));
}
VX_BUILTIN(f_collision_circle) {
  const double xc = args[0].real, yc = args[1].real, r = args[2].real;
  const bool precise = truth(args[4]);
  // A circle is tested as the ellipse filling its bounding square: centre (100, 50) with radius 20
  // gives the corners (80, 30) and (120, 70).
  result.set_real(collision_query(self, args[3], args[5], [&](const CInstance& i) {
    return meets_ellipse(i, precise, xc - r, yc - r, xc + r, yc + r);
  }));
}
// --- instance queries ---

VX_BUILTIN(f_instance_find) {
  const std::int32_t obj = int_argument(args[0]), n = int_argument(args[1]);
  std::int32_t seen = 0;
  // n counts from 0: for n 2 the predicate turns down two candidates and accepts the third. Marked
  // instances do not reach the predicate and so use up no number. A negative n, or one past the
  // last candidate, gives noone.
  result.set_real(id_or_noone(n < 0 ? nullptr : find_instance_of(obj, [&](const CInstance&) { return seen++ == n; })));
}
VX_BUILTIN(f_instance_exists) {
  const std::int32_t obj = self_or_other(int_argument(args[0]), self, other);
  // The predicate accepts anything, so the answer rests on the filtering in find_instance_of: an
  // instance that is marked no longer exists for the script.
  set_truth(result, find_instance_of(obj, [](const CInstance&) { return true; }) != nullptr);
}
VX_BUILTIN(f_instance_number) {
  const std::int32_t obj = self_or_other(int_argument(args[0]), self, other);
  std::int32_t count = 0;
  // Returning false keeps the search going to the end, so each unmarked candidate is counted once;
  // an instance id can give at most 1.
  find_instance_of(obj, [&](const CInstance&) {
    ++count;
    return false;
  });
  result.set_real(count);
}

// The instance of obj whose position is nearest to (x, y), or furthest; the first wins
// ties. An instance id names no set to choose from.
template <class Better>
double by_distance(const RValue* args, Better&& better) {
  const double x = args[0].real, y = args[1].real;
  const std::int32_t obj = int_argument(args[2]);
  // Returns before any search, so even the id of a living instance gives noone.
  if (obj >= kFirstInstanceId) return kInstanceNoone;
  const CInstance* best = nullptr;
  double best_distance = 0;
  find_instance_of(obj, [&](const CInstance& i) {
    const double d = std::hypot(i.x - x, i.y - y);
    // A null best marks that there is no candidate yet, so the starting distance of 0 is not
    // compared with anything. Without that check nothing could be nearer than 0. The lambda
    // returns false to see every candidate.
    if (!best || better(d, best_distance)) best = &i, best_distance = d;
    return false;
  });
  return id_or_noone(best);
}
// The comparisons must stay strict: with <= or >= the last of several equally distant instances
// would win instead of the first.
VX_BUILTIN(f_instance_nearest) { result.set_real(by_distance(args, [](double d, double best) { return d < best; })); }
VX_BUILTIN(f_instance_furthest) { result.set_real(by_distance(args, [](double d, double best) { return d > best; })); }

// --- distances from the bounding box ---

VX_BUILTIN(f_distance_to_point) {
  if (!self) return;
  const double x = args[0].real, y = args[1].real;
  // Each axis stays 0 while the point lies within the box on that axis, so a point inside has
  // distance 0. For a box from 0 to 31 both ways and the point (34, 35), the offsets 3 and 4 give
  // 5. Their sign vanishes in the squares.
  double dx = 0, dy = 0;
  if (x > self->bbox_right) dx = x - self->bbox_right;
  if (x < self->bbox_left) dx = x - self->bbox_left;
  if (y > self->bbox_bottom) dy = y - self->bbox_bottom;
  if (y < self->bbox_top) dy = y - self->bbox_top;
  result.set_real(std::sqrt(dx * dx + dy * dy));
}

double box_distance(const CInstance& self, const CInstance* other) {
  // The far value drops out of the caller's minimum, so a missing, marked or identical instance
  // needs no special handling there.
  if (!other || other == &self || other->marked) return kFarAway;
  // Only the gap between facing edges counts, and boxes that overlap on an axis add 0 for it. A
  // right edge at 31 and a left edge at 40 give 9 when the boxes overlap vertically.
  double dx = 0, dy = 0;
  if (self.bbox_right < other->bbox_left) dx = other->bbox_left - self.bbox_right;
  if (self.bbox_left > other->bbox_right) dx = other->bbox_right - self.bbox_left;
  if (self.bbox_bottom < other->bbox_top) dy = other->bbox_top - self.bbox_bottom;
  if (self.bbox_top > other->bbox_bottom) dy = other->bbox_bottom - self.bbox_top;
  return std::sqrt(dx * dx + dy * dy);
}
VX_BUILTIN(f_distance_to_object) {
  if (!self) return;
  const std::int32_t obj = int_argument(args[0]);
  double nearest = kFarAway;
  // Other is measured directly through its pointer, with no search; box_distance copes with a null
  // one.
  if (obj == kInstanceOther) {
    nearest = std::min(nearest, box_distance(*self, other));
  } else {
    // Used as a loop over all candidates, since the lambda keeps returning false. The caller may
    // be among them, but box_distance gives it the far value, so it cannot come out as its own
    // nearest.
    find_instance_of(obj, [&](const CInstance& i) {
      nearest = std::min(nearest, box_distance(*self, &i));
      return false;
    });
  }
  result.set_real(nearest);
}

}  // namespace

// The counts must match what the handlers read: the collision_shape versions go up to args[6] and
// so take 7, the circle 6 and the point 5.
void register_place_functions() {
  register_function("place_free", f_place_free, 2);
  register_function("place_empty", f_place_empty, 2);
  register_function("place_meeting", f_place_meeting, 3);
  register_function("place_snapped", f_place_snapped, 2);
  register_function("instance_place", f_instance_place, 3);
  register_function("position_empty", f_position_empty, 2);
  register_function("position_meeting", f_position_meeting, 3);
  register_function("collision_point", f_collision_point, 5);
  register_function("collision_rectangle", collision_shape<meets_rectangle>, 7);
  register_function("collision_circle", f_collision_circle, 6);
  register_function("collision_ellipse", collision_shape<meets_ellipse>, 7);
  register_function("collision_line", collision_shape<meets_line>, 7);
  register_function("instance_find", f_instance_find, 2);
  register_function("instance_exists", f_instance_exists, 1);
  register_function("instance_number", f_instance_number, 1);
  register_function("instance_position", f_instance_position, 3);
  register_function("instance_nearest", f_instance_nearest, 3);
  register_function("instance_furthest", f_instance_furthest, 3);
  register_function("distance_to_point", f_distance_to_point, 2);
  register_function("distance_to_object", f_distance_to_object, 1);
}

}  // namespace vx
