// The collision and position tests of an instance: the bounding-box tests first (integer
// comparisons), then, when precise, the per-pixel mask tests with the instance's mask
// sprite, image, rounded position, scales and angle.
#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/sprite_class.h"
#include "graphics/sprite_mask_hit.h"
#include "script/value.h"
#include "world/instance_class.h"

namespace vx {

namespace {

// The mask the instance collides with and where it lies; null without a usable mask
// (no mask sprite, or one without images).
const TMask* placed_mask(const CInstance& instance, RMaskTransform& t) {
  const CSprite* sprite = instance.mask_sprite();
  // On a null return t has not been filled in, so callers must test the mask before they use it.
  if (!sprite || sprite->image_count() == 0) return nullptr;
  // The fraction of image_index only times the animation: 2.9 still collides with image 2.
  const TMask* mask = sprite->mask(static_cast<int>(std::floor(instance.image_index)));
  if (!mask) return nullptr;
  t.x = round_int32(instance.x);
  t.y = round_int32(instance.y);
  t.xscale = instance.image_xscale;
  t.yscale = instance.image_yscale;
  t.angle = instance.image_angle;
  t.xorigin = sprite->xorigin;
  t.yorigin = sprite->yorigin;
  t.bbox_left = instance.bbox_left;
  t.bbox_top = instance.bbox_top;
  t.bbox_right = instance.bbox_right;
  t.bbox_bottom = instance.bbox_bottom;
  return mask;
}

// An area with its corners in order, as ordered() builds it; box_meets depends on min <= max.
struct RArea {
  double xmin, ymin, xmax, ymax;
};

RArea ordered(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The area and the (inclusive) box share a pixel; a marked instance meets nothing.
bool box_meets(const CInstance& i, const RArea& r) {
  // An inclusive box covers the space up to its right edge plus 1. Columns 10 to 19 meet an area
  // that starts at 19.5 but not one that starts at 20, and one that ends at 10 but not at 9.9.
  return !i.marked && i.bbox_right + 1.0 > r.xmin && i.bbox_left <= r.xmax && i.bbox_bottom + 1.0 > r.ymin &&
         i.bbox_top <= r.ymax;
}

// Scales the ellipse to a unit circle, so right > left and bottom > top must hold or it divides by
// zero. For 0, 0, 10, 6 the point (5, 0) gives 0 + 1 and is just inside, while the corner (0, 0)
// gives 2 and is outside.
bool inside_ellipse(double X, double Y, int left, int top, int right, int bottom) {
  const double ex = (X - (left + right) / 2.0) / ((right - left) / 2.0);
  const double ey = (Y - (top + bottom) / 2.0) / ((bottom - top) / 2.0);
  return ex * ex + ey * ey <= 1;
}

}  // namespace

bool meets_instance(const CInstance& a, const CInstance& b, bool precise) {
  // Neighbouring boxes do not meet: with columns 10 to 19 and 20 to 29, 19 + 1 > 20 is false.
  if (!(a.bbox_right + 1 > b.bbox_left && b.bbox_right + 1 > a.bbox_left && a.bbox_bottom + 1 > b.bbox_top &&
        b.bbox_bottom + 1 > a.bbox_top))
    return false;
  if (&a == &b || a.marked || b.marked) return false;
  if (!precise) return true;
  RMaskTransform ta, tb;
  const TMask* ma = placed_mask(a, ta);
  if (!ma) return false;
  const TMask* mb = placed_mask(b, tb);
  return mb && mask_overlap(*ma, ta, *mb, tb);
}

bool meets_point(const CInstance& instance, bool precise, double px, double py) {
  if (instance.marked) return false;
  // Half open like the pixels themselves: columns 10 to 19 contain 19.9 but not 20.
  if (!(instance.bbox_left <= px && px < instance.bbox_right + 1.0 && instance.bbox_top <= py &&
        py < instance.bbox_bottom + 1.0))
    return false;
  if (!precise) return true;
  RMaskTransform t;
  const TMask* mask = placed_mask(instance, t);
  return mask && mask_point(*mask, t, round_int32(px), round_int32(py));
}

bool meets_rectangle(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2) {
  const RArea r = ordered(x1, y1, x2, y2);
  if (!box_meets(instance, r)) return false;
  if (!precise) return true;
  RMaskTransform t;
  const TMask* mask = placed_mask(instance, t);
  return mask && mask_rectangle(*mask, t, round_int32(r.xmin), round_int32(r.ymin), round_int32(r.xmax),
                                round_int32(r.ymax));
}

bool meets_ellipse(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2) {
  const RArea r = ordered(x1, y1, x2, y2);
  if (!box_meets(instance, r)) return false;
  // A flat ellipse is its rectangle.
  if (round_int32(x1) == round_int32(x2) || round_int32(y1) == round_int32(y2))
    return meets_rectangle(instance, precise, x1, y1, x2, y2);
  // The flat case has returned, so the rounded sides differ and inside_ellipse gets a width and
  // height above zero.
  const int left = round_int32(r.xmin), top = round_int32(r.ymin);
  const int right = round_int32(r.xmax), bottom = round_int32(r.ymax);
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const CInstance& i = instance;
  // The ellipse touches its rectangle's sides on its centre lines, so a box that overlaps the
  // rectangle and spans the centre's column or row meets it. Any other box lies off to one corner,
  // and its own nearest corner decides. For the ellipse in 0, 0, 10, 10, a box starting at (9, 9)
  // gives 0.64 + 0.64 = 1.28 and misses; one starting at (8, 8) gives 0.72 and meets.
  const bool coarse = (i.bbox_left <= cx && cx <= i.bbox_right) || (i.bbox_top <= cy && cy <= i.bbox_bottom) ||
                      inside_ellipse(i.bbox_left, i.bbox_top, left, top, right, bottom) ||
                      inside_ellipse(i.bbox_left, i.bbox_bottom, left, top, right, bottom) ||
                      inside_ellipse(i.bbox_right, i.bbox_top, left, top, right, bottom) ||
                      inside_ellipse(i.bbox_right, i.bbox_bottom, left, top, right, bottom);
  if (!coarse) return false;
  if (!precise) return true;
  RMaskTransform t;
  const TMask* mask = placed_mask(instance, t);
  return mask && mask_ellipse(*mask, t, left, top, right, bottom);
}

bool meets_line(const CInstance& instance, bool precise, double x1, double y1, double x2, double y2) {
  if (!box_meets(instance, ordered(x1, y1, x2, y2))) return false;
  // Both coordinates are swapped together, so the segment stays the same and now runs from left to
  // right.
  if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
  // Clip to the box's columns; the box test keeps a vertical segment inside them, so
  // neither division meets a zero width.
  const double left = instance.bbox_left, right = instance.bbox_right + 1.0;
  if (x1 < left) {
    // Moves the end along the segment to the box's left edge. For columns 10 to 19 and rows 0 to
    // 9, the segment (0, 0) to (20, 20) now starts at (10, 10). Both ends are then at or below the
    // bottom edge 10, so it misses, although its rectangle overlapped the box.
    y1 += (left - x1) * (y2 - y1) / (x2 - x1);
    x1 = left;
  }
  if (x2 > right) {
    // Uses the start as already clipped, which lies on the same line and so keeps the slope.
    y2 += (right - x2) * (y2 - y1) / (x2 - x1);
    x2 = right;
  }
  const double top = instance.bbox_top, bottom = instance.bbox_bottom + 1.0;
  // Within the box's columns, a segment misses only when both ends are above or both below; ends
  // on opposite sides must cross the rows between.
  if ((y1 < top && y2 < top) || (y1 >= bottom && y2 >= bottom)) return false;
  if (!precise) return true;
  RMaskTransform t;
  const TMask* mask = placed_mask(instance, t);
  // The mask test gets the segment as clipped to the box's columns, not the one passed in.
  return mask && mask_line(*mask, t, round_int32(x1), round_int32(y1), round_int32(x2), round_int32(y2));
}

}  // namespace vx
