#include "graphics/sprite_mask_hit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vx {

namespace {

enum class Mapping { integer, scale, rotated };

bool unscaled(const RMaskTransform& t) { return t.xscale == 1 && t.yscale == 1; }

// Maps room pixels into mask pixels by one of the three formulas.
class Mapper {
 public:
  Mapper(const TMask& mask, const RMaskTransform& t, Mapping mapping) : mask_(mask), t_(t), mapping_(mapping) {
    const double radians = -t.angle * std::numbers::pi / 180;
    c_ = std::cos(radians);
    s_ = std::sin(radians);
  }

  bool hit(int X, int Y) const {
    const std::int64_t dx = static_cast<std::int64_t>(X) - t_.x, dy = static_cast<std::int64_t>(Y) - t_.y;
    if (mapping_ == Mapping::integer) {
      const std::int64_t u = dx + t_.xorigin, v = dy + t_.yorigin;
      return u >= 0 && v >= 0 && u < mask_.width && v < mask_.height &&
             mask_.get(static_cast<int>(u), static_cast<int>(v));
    }
    if (mapping_ == Mapping::scale)
      return test(std::floor(t_.xorigin + static_cast<double>(dx) / t_.xscale),
                  std::floor(t_.yorigin + static_cast<double>(dy) / t_.yscale));
    return hit(static_cast<double>(X), static_cast<double>(Y));
  }

  // The rotated formula, for points that need not be whole pixels.
  bool hit(double X, double Y) const {
    const double dx = X - t_.x, dy = Y - t_.y;
    return test(std::floor((dx * c_ + dy * s_) / t_.xscale + t_.xorigin),
                std::floor((dy * c_ - dx * s_) / t_.yscale + t_.yorigin));
  }

 private:
  // Compared as doubles so that infinite or undefined results (a zero scale) miss.
  bool test(double u, double v) const {
    return u >= 0 && v >= 0 && u < mask_.width && v < mask_.height && mask_.get(static_cast<int>(u), static_cast<int>(v));
  }

  const TMask& mask_;
  const RMaskTransform& t_;
  Mapping mapping_;
  double c_ = 1, s_ = 0;
};

struct Area {
  int left, top, right, bottom;
  bool empty() const { return left > right || top > bottom; }
};

Area intersect(const Area& a, const Area& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Area box_of(const RMaskTransform& t) { return {t.bbox_left, t.bbox_top, t.bbox_right, t.bbox_bottom}; }

// The room pixels where the integer mapping lands inside the mask.
Area mask_area(const TMask& mask, const RMaskTransform& t) {
  const auto clamp_int = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const std::int64_t x0 = static_cast<std::int64_t>(t.x) - t.xorigin;
  const std::int64_t y0 = static_cast<std::int64_t>(t.y) - t.yorigin;
  return {clamp_int(x0), clamp_int(y0), clamp_int(x0 + mask.width - 1), clamp_int(y0 + mask.height - 1)};
}

Mapping single_mapping(const RMaskTransform& t) {
  if (t.angle != 0) return Mapping::rotated;
  return unscaled(t) ? Mapping::integer : Mapping::scale;
}

// Whether any room pixel of the area hits the mask.
template <class Accept>
bool any_hit(const Mapper& map, const Area& area, Accept accept) {
  for (int X = area.left; X <= area.right; ++X)
    for (int Y = area.top; Y <= area.bottom; ++Y)
      if (accept(X, Y) && map.hit(X, Y)) return true;
  return false;
}

// Unscaled, unrotated: the rows of both masks are compared 64 pixels at a time.
bool overlap_integer(const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb, Area area) {
  area = intersect(intersect(area, mask_area(a, ta)), mask_area(b, tb));
  if (area.empty()) return false;
  const int ua = area.left - ta.x + ta.xorigin, ub = area.left - tb.x + tb.xorigin;
  const int va = area.top - ta.y + ta.yorigin, vb = area.top - tb.y + tb.yorigin;
  const int n = area.right - area.left + 1;
  for (int row = 0; row <= area.bottom - area.top; ++row) {
    for (int k = 0; k < n; k += 64) {
      std::uint64_t bits = a.bits64(va + row, ua + k) & b.bits64(vb + row, ub + k);
      if (n - k < 64) bits &= (std::uint64_t{1} << (n - k)) - 1;
      if (bits) return true;
    }
  }
  return false;
}

}  // namespace

bool mask_overlap(const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb) {
  const Area area = intersect(box_of(ta), box_of(tb));
  if (area.empty()) return false;
  const bool unrotated = ta.angle == 0 && tb.angle == 0;
  if (unrotated && unscaled(ta) && unscaled(tb)) return overlap_integer(a, ta, b, tb, area);
  const Mapping mapping = unrotated ? Mapping::scale : Mapping::rotated;
  const Mapper map_a(a, ta, mapping), map_b(b, tb, mapping);
  return any_hit(map_a, area, [&](int X, int Y) { return map_b.hit(X, Y); });
}

bool mask_point(const TMask& mask, const RMaskTransform& t, int px, int py) {
  return Mapper(mask, t, t.angle == 0 ? Mapping::scale : Mapping::rotated).hit(px, py);
}

bool mask_rectangle(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2) {
  Area area = intersect(box_of(t), {x1, y1, x2, y2});
  if (area.empty()) return false;
  const Mapping mapping = single_mapping(t);
  if (mapping == Mapping::integer) {
    area = intersect(area, mask_area(mask, t));
    if (area.empty()) return false;
    const int u0 = area.left - t.x + t.xorigin, u1 = area.right - t.x + t.xorigin;
    for (int Y = area.top; Y <= area.bottom; ++Y)
      if (mask.any_in_row(Y - t.y + t.yorigin, u0, u1)) return true;
    return false;
  }
  return any_hit(Mapper(mask, t, mapping), area, [](int, int) { return true; });
}

bool mask_ellipse(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2) {
  const Area area = intersect(box_of(t), {x1, y1, x2, y2});
  const double cx = (static_cast<double>(x1) + x2) / 2, cy = (static_cast<double>(y1) + y2) / 2;
  const double rx = (static_cast<double>(x2) - x1) / 2, ry = (static_cast<double>(y2) - y1) / 2;
  // A flat ellipse holds no pixel: the quotients are infinite or undefined.
  if (area.empty() || rx == 0 || ry == 0) return false;
  return any_hit(Mapper(mask, t, single_mapping(t)), area, [&](int X, int Y) {
    const double ex = (X - cx) / rx, ey = (Y - cy) / ry;
    return ex * ex + ey * ey <= 1;
  });
}

bool mask_line(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2) {
  if (x1 == x2 || y1 == y2)
    return mask_rectangle(mask, t, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const Mapper map(mask, t, Mapping::rotated);
  const bool along_x = std::abs(static_cast<std::int64_t>(x2) - x1) >= std::abs(static_cast<std::int64_t>(y2) - y1);
  // Walk from the smaller end of the longer axis.
  if (along_x ? x2 < x1 : y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (along_x) {
    for (int X = std::max(x1, t.bbox_left), end = std::min(x2, t.bbox_right); X <= end; ++X)
      if (map.hit(static_cast<double>(X), y1 + (static_cast<double>(X) - x1) * dy / dx)) return true;
  } else {
    for (int Y = std::max(y1, t.bbox_top), end = std::min(y2, t.bbox_bottom); Y <= end; ++Y)
      if (map.hit(x1 + (static_cast<double>(Y) - y1) * dx / dy, static_cast<double>(Y))) return true;
  }
  return false;
}

}  // namespace vx
