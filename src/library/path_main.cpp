/*
 * Keeps track of the current path list and moves instances along its paths. start_path stores the
 * settings in the instance and works out path_origin_x and path_origin_y; advance_on_path builds
 * each step on that origin, so start_path has to run first. Between calls the state of the
 * movement lives in the instance, with path_position as a fraction of the path's length. A
 * negative path_index means the instance is on no path.
 */
#include "library/path_main.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "world/instance_class.h"

namespace vx {

namespace {
CResourceList<CPath>* paths = nullptr;
}  // namespace

void set_path_list(CResourceList<CPath>* list) { paths = list; }

CResourceList<CPath>& path_list() {
  static CResourceList<CPath> none("__newpath");
  return paths ? *paths : none;
}

bool path_exists(std::int32_t index) { return path_list().exists(index); }

CPath* path_get(std::int32_t index) { return path_list().get(index); }

std::int32_t path_add() { return path_list().add(std::make_unique<CPath>()); }

std::int32_t path_duplicate(std::int32_t index) {
  const CPath* source = path_get(index);
  return source ? path_list().add(std::make_unique<CPath>(*source)) : -1;
}

bool path_assign(std::int32_t target, std::int32_t source) {
  CResourceList<CPath>& list = path_list();
  if (target < 0 || target >= list.count() || !list.exists(source)) return false;
  // Copied by value before the list changes, so the source entry is not needed once list.set has
  // run.
  const CPath copy = *list.get(source);
  if (!list.exists(target)) list.set(target, std::make_unique<CPath>(), "");
  *list.get(target) = copy;
  return true;
}

bool path_delete(std::int32_t index) {
  if (!path_exists(index)) return false;
  path_list().remove(index);
  return true;
}

namespace {

// (x, y) turned by the orientation (radians) as paths rotate, then scaled.
void orient(double& x, double& y, double a, double scale) {
  const double c = std::cos(a), s = std::sin(a);
  // Both results are computed before x is overwritten. With a = pi/2 and scale 1, (1, 0) becomes
  // (0, -1), a quarter turn counter-clockwise with y pointing down.
  const double rx = c * x + s * y, ry = c * y - s * x;
  x = rx * scale;
  y = ry * scale;
}

}  // namespace

void start_path(CInstance& instance, std::int32_t path, double speed, std::int32_t end_action, bool relative,
                double scale, double orientation) {
  instance.path_index = path;
  if (path < 0) return;
  const CPath* p = path_get(path);
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!p || !(p->length > 0)) {
    instance.path_index = -1;
    return;
  }
  instance.path_speed = speed;
  instance.path_position = instance.path_positionprevious = speed >= 0 ? 0 : 1;
  instance.path_scale = scale;
  if (scale < 0) {
    instance.path_index = -1;
    return;
  }
  instance.path_orientation = orientation;
  instance.path_endaction = end_action;
  const RPathPoint first = p->position_at(0), at = p->position_at(instance.path_position);
  if (!relative) instance.set_position(at.x, at.y);
  // The origin is where the path's first point lies, so that the instance stands at
  // its place on the path: for a start at the end, one path length back from it.
  double dx = at.x - first.x, dy = at.y - first.y;
  // For a straight path from (0, 0) to (100, 0) entered at its end with scale 2 and orientation 0,
  // dx becomes 200, so an instance at x = 100 gets the origin -100.
  orient(dx, dy, std::numbers::pi * orientation / 180, scale);
  instance.path_origin_x = instance.x - dx;
  instance.path_origin_y = instance.y - dy;
}

bool advance_on_path(CInstance& instance) {
  if (instance.path_index < 0) return false;
  const CPath* path = path_get(instance.path_index);
  // A scale of 0 would divide by zero: such an instance stays where it is.
  if (!path || !(path->length > 0) || instance.path_speed == 0 || instance.path_scale == 0) return false;
  const double a = std::numbers::pi * instance.path_orientation / 180;
  // Dividing by the scale keeps it from changing the distance moved: speed 4, point speed 50 and
  // scale 2 give 1 along the path, which the scale turns into 2, half of 4.
  const double factor = path->position_at(instance.path_position).speed / (100 * instance.path_scale);
  double position = instance.path_position + instance.path_speed * factor / path->length;
  bool ended = false;
  if (position >= 1 || position <= 0) {
    ended = true;
    // Moving backwards onto the very start counts as passing it, so that restart and
    // reverse turn there as they do a little beyond it.
    const bool before_start = position < 0 || (position == 0 && instance.path_speed < 0);
    switch (instance.path_endaction) {
      case kPathRestart:
        // The overshoot is kept: 1.03 becomes 0.03.
        position += before_start ? 1 : -1;
        break;
      case kPathContinue: {
        const RPathPoint first = path->position_at(0), last = path->position_at(1);
        double dx = last.x - first.x, dy = last.y - first.y;
        orient(dx, dy, a, instance.path_scale);
        const double sign = before_start ? -1 : 1;
        // The origin moves by the whole start-to-end offset, so the next lap begins where this one
        // ended.
        instance.path_origin_x += sign * dx;
        instance.path_origin_y += sign * dy;
        position -= sign;
        break;
      }
      case kPathReverse:
        // The overshoot is mirrored at the end that was passed, -0.02 to 0.02 or 1.03 to 0.97, and
        // the speed takes the sign that leads away from it.
        if (before_start) {
          position = -position;
          instance.path_speed = std::fabs(instance.path_speed);
        } else {
          position = 2 - position;
          instance.path_speed = -std::fabs(instance.path_speed);
        }
        break;
      default:
        position = 1;
        // The local path pointer stays valid for this step, so the lines below still place the
        // instance at position 1.
        instance.path_index = -1;
    }
  }
  instance.path_position = position;
  const RPathPoint first = path->position_at(0), at = path->position_at(position);
  double dx = at.x - first.x, dy = at.y - first.y;
  orient(dx, dy, a, instance.path_scale);
  const double nx = dx + instance.path_origin_x, ny = dy + instance.path_origin_y;
  // Both differences need the old x and y, so they are taken before set_position.
  instance.set_hspeed(nx - instance.x);
  instance.set_vspeed(ny - instance.y);
  instance.set_speed(0);
  instance.set_position(nx, ny);
  return ended;
}

}  // namespace vx
