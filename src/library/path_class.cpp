/*
 * Holds a path as editable points plus a derived curve, a list of samples that each store the
 * distance travelled so far. Whatever edits the points, kind, closed flag or precision must end in
 * recompute, which rebuilds the curve and the length. position_at then searches those distances to
 * turn a fraction into a place and speed, and draw walks the path through position_at. The record
 * functions store only the defining fields, so reading rebuilds the curve as well.
 */
#include "library/path_class.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/record_io.h"
#include "script/value.h"

namespace vx {

namespace {

// Precision from the game file is kept as stored; the subdivision stops at this depth
// so that a damaged record cannot ask for billions of curve points.
constexpr std::int32_t kMaxSubdivision = 16;
// Limit for values set through set_precision.
constexpr std::int32_t kMaxPrecision = 8;
// Legs of at most 4 pixels (squared: 16) are not divided further.
constexpr double kShortLeg = 16;

// The distance starts at 0 and is filled in by recompute once the curve is complete.
RPathSample sample(const RPathPoint& p) { return {p.x, p.y, p.speed, 0}; }

RPathPoint average(const RPathPoint& a, const RPathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

double squared_distance(const RPathPoint& a, const RPathPoint& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Appends the points of the quadratic curve from a to c with control point b, in order.
void subdivide(std::vector<RPathSample>& out, std::int32_t depth, const RPathPoint& a, const RPathPoint& b,
               const RPathPoint& c) {
  if (depth <= 0) return;
  // The curve's point at its halfway parameter. For a = (0,0), b = (8,0), c = (8,8) it is (6,2).
  // Speed is blended with the same weights.
  const RPathPoint m{(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4};
  if (squared_distance(a, b) > kShortLeg) subdivide(out, depth - 1, a, average(a, b), m);
  // Pushed between the two recursive calls, which keeps the samples in travel order. The end
  // points a and c are never pushed here; a depth of d adds at most 2^d - 1 samples.
  out.push_back(sample(m));
  if (squared_distance(b, c) > kShortLeg) subdivide(out, depth - 1, m, average(b, c), c);
}

}  // namespace

void CPath::recompute() {
  curve.clear();
  const std::int32_t n = count();
  if (kind == 1) {
    if (n > 0) {
      if (!closed) curve.push_back(sample(points[0]));
      // Each segment bends around its middle point, from one leg's midpoint to the next. An open
      // path of 4 points has segments around points 1 and 2 only, so last is 1; a closed one has
      // 4, with the indices wrapping. Open paths of 1 or 2 points get none.
      const std::int32_t last = closed ? n - 1 : n - 3;
      const std::int32_t depth = std::min(precision, kMaxSubdivision);
      for (std::int32_t i = 0; i <= last; ++i) {
        const RPathPoint& p0 = points[static_cast<std::size_t>(i % n)];
        const RPathPoint& p1 = points[static_cast<std::size_t>((i + 1) % n)];
        const RPathPoint& p2 = points[static_cast<std::size_t>((i + 2) % n)];
        subdivide(curve, depth, average(p0, p1), p1, average(p1, p2));
      }
      if (!closed) curve.push_back(sample(points[static_cast<std::size_t>(n - 1)]));
      // Repeating the first sample closes the loop. The curve can be empty here, because a depth
      // of 0 or less yields no samples and a closed path adds no end points.
      if (closed && !curve.empty()) curve.push_back(curve.front());
    }
  } else {
    for (const RPathPoint& p : points) curve.push_back(sample(p));
    if (closed && n > 0) curve.push_back(sample(points[0]));
  }
  length = 0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    // Running total of the straight distances: samples at (0,0), (3,4) and (3,10) get 0, 5 and 11,
    // and length ends at 11.
    if (i > 0) length += std::hypot(curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
    curve[i].l = length;
  }
}

void CPath::clear() {
  points.clear();
  // Without points the derived data is simply empty, so no recompute is needed. Kind, closed flag
  // and precision are kept.
  curve.clear();
  length = 0;
}

void CPath::set_kind(std::int32_t value) {
  kind = value == 1 ? 1 : 0;
  recompute();
}

void CPath::set_closed(bool value) {
  closed = value;
  recompute();
}

void CPath::set_precision(std::int32_t value) {
  precision = std::clamp(value, 0, kMaxPrecision);
  recompute();
}

RPathPoint CPath::point(std::int32_t index) const {
  // An index out of range gives a point at the origin with speed 1 instead of failing.
  return index >= 0 && index < count() ? points[static_cast<std::size_t>(index)] : RPathPoint{0, 0, 1};
}

void CPath::insert_point(std::int32_t index, double x, double y, double speed) {
  // An index equal to the count is allowed and appends, which add_point relies on.
  if (index < 0 || index > count()) return;
  points.insert(points.begin() + index, RPathPoint{x, y, speed});
  recompute();
}

std::int32_t CPath::add_point(double x, double y, double speed) {
  const std::int32_t index = count();
  insert_point(index, x, y, speed);
  return index;
}

void CPath::change_point(std::int32_t index, double x, double y, double speed) {
  if (index < 0 || index >= count()) return;
  points[static_cast<std::size_t>(index)] = {x, y, speed};
  recompute();
}

void CPath::delete_point(std::int32_t index) {
  if (index < 0 || index >= count()) return;
  points.erase(points.begin() + index);
  recompute();
}

RPathPoint CPath::position_at(double t) const {
  if (curve.empty()) return {0, 0, 100};
  const auto as_point = [](const RPathSample& s) { return RPathPoint{s.x, s.y, s.speed}; };
  // With zero length there is no distance to interpolate over, so the first sample stands for the
  // whole path.
  if (curve.size() == 1 || length == 0) return as_point(curve.front());
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0) return as_point(curve.front());
  if (t == 1) return as_point(curve.back());
  const double d = t * length;
  // Finds the sample pair around distance d; the bound on i keeps i + 1 valid. With distances 0, 5
  // and 11 and t = 0.5, d is 5.5, i becomes 1, and the fraction is 0.5 / 6.
  std::size_t i = 0;
  while (i + 2 < curve.size() && d >= curve[i + 1].l) ++i;
  const RPathSample& a = curve[i];
  const RPathSample& b = curve[i + 1];
  RPathPoint p = as_point(a);
  // Two samples at the same place have equal distances, and dividing by their difference would be
  // a division by zero.
  if (b.l - a.l != 0) {
    const double f = (d - a.l) / (b.l - a.l);
    p.x += f * (b.x - a.x);
    p.y += f * (b.y - a.y);
    p.speed += f * (b.speed - a.speed);
  }
  return p;
}

void CPath::center(double& cx, double& cy) const {
  if (points.empty()) {
    cx = cy = 0;
    return;
  }
  // The center is the middle of the bounding box of the points, not their average, so crowded
  // points do not pull it to one side.
  double xmin = 100000000, ymin = 100000000, xmax = -100000000, ymax = -100000000;
  for (const RPathPoint& p : points) {
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  cx = (xmin + xmax) / 2;
  cy = (ymin + ymax) / 2;
}

void CPath::reverse() {
  std::reverse(points.begin(), points.end());
  recompute();
}

void CPath::mirror() { scale(-1, 1); }

void CPath::flip() { scale(1, -1); }

void CPath::rotate(double angle) {
  double cx, cy;
  center(cx, cy);
  const double a = std::numbers::pi * angle / 180, c = std::cos(a), s = std::sin(a);
  for (RPathPoint& p : points) {
    // Both offsets are saved first, because p.x is overwritten before p.y is computed. With y
    // growing downward a positive angle turns counterclockwise: at 90 degrees an offset of (1,0)
    // becomes (0,-1), which is up.
    const double x = p.x - cx, y = p.y - cy;
    p.x = c * x + s * y + cx;
    p.y = c * y - s * x + cy;
  }
  recompute();
}

void CPath::scale(double xscale, double yscale) {
  double cx, cy;
  center(cx, cy);
  for (RPathPoint& p : points) {
    p.x = (p.x - cx) * xscale + cx;
    p.y = (p.y - cy) * yscale + cy;
  }
  recompute();
}

void CPath::shift(double dx, double dy) {
  for (RPathPoint& p : points) p.x += dx, p.y += dy;
  recompute();
}

void CPath::append(const CPath& other) {
  const std::vector<RPathPoint> added = other.points;  // the same path appends itself once
  points.insert(points.end(), added.begin(), added.end());
  recompute();
}

void CPath::draw(double x, double y, bool absolute, RPathStrips& strips) const {
  const RPathPoint start = position_at(0);
  // In relative mode the whole path is moved so that its start falls on (x, y).
  const double ox = absolute ? 0 : x - start.x, oy = absolute ? 0 : y - start.y;
  // One step for about every 4 units of length: a length of 100 gives 25 steps and 26 vertices. A
  // path too short for a single step draws nothing.
  const std::int64_t steps = round_int64(length / 4);
  if (steps <= 0) return;
  constexpr std::int64_t kStripVertices = 500;
  strips.begin();
  for (std::int64_t i = 0; i <= steps; ++i) {
    const RPathPoint p = position_at(static_cast<double>(i) / static_cast<double>(steps));
    strips.vertex(p.x + ox, p.y + oy);
    // Long paths are split into several strips. The vertex that ends one strip is sent again to
    // begin the next, so no gap appears between them.
    if (i > 0 && i % kStripVertices == 0) {
      strips.end();
      strips.begin();
      strips.vertex(p.x + ox, p.y + oy);
    }
  }
  strips.end();
}

bool read_path_record(CStream& stream, CPath& path) {
  // Reset first, so a version mismatch leaves a default path rather than the old contents.
  path = CPath{};
  if (stream.read_int() != kPathVersion) return false;
  // Stored directly, without the limits of set_kind; recompute treats any value other than 1 as
  // straight lines.
  path.kind = stream.read_int();
  path.closed = stream.read_bool();
  path.precision = stream.read_int();
  path.points.resize(read_count(stream, 24));
  for (RPathPoint& p : path.points) {
    p.x = stream.read_double();
    p.y = stream.read_double();
    p.speed = stream.read_double();
  }
  path.recompute();
  return true;
}

void write_path_record(CWriteStream& out, const CPath& path) {
  // The order and types of the fields must match read_path_record.
  out.write_int(kPathVersion);
  out.write_int(path.kind);
  out.write_bool(path.closed);
  out.write_int(path.precision);
  write_count(out, path.points.size());
  for (const RPathPoint& p : path.points) {
    out.write_double(p.x);
    out.write_double(p.y);
    out.write_double(p.speed);
  }
}

}  // namespace vx
