#include "graphics/sprite_mask_hit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vx {

namespace {

enum class Mapping { integer, scale, rotated };

bool unscaled(const RMaskTransform& t) { return t.xscale == 1 && t.yscale == 1; }

// Division by a scale. A power of two (1 and -1 included) has an exact inverse, and
// multiplying by it gives the same double as dividing, at a fraction of the cost.
class Divider {
 public:
  explicit Divider(double scale) : scale_(scale), inverse_(1 / scale) {
    int exponent = 0;
    const double mantissa = std::frexp(scale, &exponent);
    exact_ = (mantissa == 0.5 || mantissa == -0.5) && std::isnormal(inverse_);
  }
  double operator()(double value) const { return exact_ ? value * inverse_ : value / scale_; }

 private:
  double scale_;
  double inverse_;
  bool exact_ = false;
};

// The mask index of a mapped coordinate, or -1 outside 0..size-1. floor(u) lies in
// that range exactly when u does, so no floor is needed; NaN and infinities miss.
inline int mask_index(double u, int size) { return u >= 0 && u < size ? static_cast<int>(u) : -1; }

double offset(int room, int position) { return static_cast<double>(room) - position; }

// Maps room pixels into mask pixels by one of the three formulas.
class Mapper {
 public:
  Mapper(const TMask& mask, const RMaskTransform& t)
      : mask_(mask), t_(t), xdiv_(t.xscale), ydiv_(t.yscale) {
    const double radians = -t.angle * std::numbers::pi / 180;
    c_ = std::cos(radians);
    s_ = std::sin(radians);
  }

  // The scale mapping works one axis at a time: floor(origin + d / scale).
  int column(int X) const { return mask_index(t_.xorigin + xdiv_(offset(X, t_.x)), mask_.width); }
  int row(int Y) const { return mask_index(t_.yorigin + ydiv_(offset(Y, t_.y)), mask_.height); }
  bool bit(int u, int v) const { return mask_.get(u, v); }

  // The rotated mapping of the offset (dx, dy) from the instance's position.
  bool rotated_hit(double dx, double dy) const { return rotated_hit(dx * c_, dy * s_, dy * c_, dx * s_); }
  // The same from its four products, which the area walks compute once per row and column.
  bool rotated_hit(double dxc, double dys, double dyc, double dxs) const {
    const int u = mask_index(xdiv_(dxc + dys) + t_.xorigin, mask_.width);
    if (u < 0) return false;
    const int v = mask_index(ydiv_(dyc - dxs) + t_.yorigin, mask_.height);
    return v >= 0 && mask_.get(u, v);
  }
  double c() const { return c_; }
  double s() const { return s_; }

  bool hit(int X, int Y, Mapping mapping) const {
    if (mapping == Mapping::rotated) return rotated_hit(offset(X, t_.x), offset(Y, t_.y));
    if (mapping == Mapping::scale) {
      const int u = column(X), v = u < 0 ? -1 : row(Y);
      return v >= 0 && mask_.get(u, v);
    }
    const std::int64_t u = static_cast<std::int64_t>(X) - t_.x + t_.xorigin;
    const std::int64_t v = static_cast<std::int64_t>(Y) - t_.y + t_.yorigin;
    return u >= 0 && v >= 0 && u < mask_.width && v < mask_.height && mask_.get(static_cast<int>(u), static_cast<int>(v));
  }

 private:
  const TMask& mask_;
  const RMaskTransform& t_;
  Divider xdiv_, ydiv_;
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
bool any_hit(const Mapper& map, Mapping mapping, const Area& area, Accept accept) {
  for (int X = area.left; X <= area.right; ++X)
    for (int Y = area.top; Y <= area.bottom; ++Y)
      if (accept(X, Y) && map.hit(X, Y, mapping)) return true;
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

// Unrotated, scaled: mask columns depend on X only and rows on Y only, so the rows of
// a band of the area are mapped once and reused for every column.
bool overlap_scaled(const Mapper& a, const Mapper& b, const Area& area) {
  constexpr int kBand = 256;
  int rows_a[kBand], rows_b[kBand];
  for (int top = area.top; top <= area.bottom; top += kBand) {
    const int n = std::min(kBand, area.bottom - top + 1);
    int usable = 0;
    for (int i = 0; i < n; ++i) {
      rows_a[i] = a.row(top + i);
      rows_b[i] = b.row(top + i);
      usable += rows_a[i] >= 0 && rows_b[i] >= 0;
    }
    if (usable == 0) continue;
    for (int X = area.left; X <= area.right; ++X) {
      const int ua = a.column(X), ub = b.column(X);
      if (ua < 0 || ub < 0) continue;
      for (int i = 0; i < n; ++i)
        if (rows_a[i] >= 0 && rows_b[i] >= 0 && a.bit(ua, rows_a[i]) && b.bit(ub, rows_b[i])) return true;
    }
  }
  return false;
}

bool overlap_rotated(const Mapper& a, const RMaskTransform& ta, const Mapper& b, const RMaskTransform& tb,
                     const Area& area) {
  constexpr int kBand = 128;
  double dys_a[kBand], dyc_a[kBand], dys_b[kBand], dyc_b[kBand];
  for (int top = area.top; top <= area.bottom; top += kBand) {
    const int n = std::min(kBand, area.bottom - top + 1);
    for (int i = 0; i < n; ++i) {
      const double dya = offset(top + i, ta.y), dyb = offset(top + i, tb.y);
      dys_a[i] = dya * a.s(), dyc_a[i] = dya * a.c();
      dys_b[i] = dyb * b.s(), dyc_b[i] = dyb * b.c();
    }
    for (int X = area.left; X <= area.right; ++X) {
      const double dxa = offset(X, ta.x), dxb = offset(X, tb.x);
      const double dxc_a = dxa * a.c(), dxs_a = dxa * a.s(), dxc_b = dxb * b.c(), dxs_b = dxb * b.s();
      for (int i = 0; i < n; ++i)
        if (a.rotated_hit(dxc_a, dys_a[i], dyc_a[i], dxs_a) && b.rotated_hit(dxc_b, dys_b[i], dyc_b[i], dxs_b))
          return true;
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
  const Mapper map_a(a, ta), map_b(b, tb);
  return unrotated ? overlap_scaled(map_a, map_b, area) : overlap_rotated(map_a, ta, map_b, tb, area);
}

bool mask_point(const TMask& mask, const RMaskTransform& t, int px, int py) {
  return Mapper(mask, t).hit(px, py, t.angle == 0 ? Mapping::scale : Mapping::rotated);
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
  return any_hit(Mapper(mask, t), mapping, area, [](int, int) { return true; });
}

bool mask_ellipse(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2) {
  const Area area = intersect(box_of(t), {x1, y1, x2, y2});
  const double cx = (static_cast<double>(x1) + x2) / 2, cy = (static_cast<double>(y1) + y2) / 2;
  const double rx = (static_cast<double>(x2) - x1) / 2, ry = (static_cast<double>(y2) - y1) / 2;
  // A flat ellipse holds no pixel: the quotients are infinite or undefined.
  if (area.empty() || rx == 0 || ry == 0) return false;
  return any_hit(Mapper(mask, t), single_mapping(t), area, [&](int X, int Y) {
    const double ex = (X - cx) / rx, ey = (Y - cy) / ry;
    return ex * ex + ey * ey <= 1;
  });
}

bool mask_line(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2) {
  if (x1 == x2 || y1 == y2)
    return mask_rectangle(mask, t, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const Mapper map(mask, t);
  const bool along_x = std::abs(static_cast<std::int64_t>(x2) - x1) >= std::abs(static_cast<std::int64_t>(y2) - y1);
  // Walk from the smaller end of the longer axis.
  if (along_x ? x2 < x1 : y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (along_x) {
    for (int X = std::max(x1, t.bbox_left), end = std::min(x2, t.bbox_right); X <= end; ++X)
      if (map.rotated_hit(offset(X, t.x), y1 + (static_cast<double>(X) - x1) * dy / dx - t.y)) return true;
  } else {
    for (int Y = std::max(y1, t.bbox_top), end = std::min(y2, t.bbox_bottom); Y <= end; ++Y)
      if (map.rotated_hit(x1 + (static_cast<double>(Y) - y1) * dx / dy - t.x, offset(Y, t.y))) return true;
  }
  return false;
}

}  // namespace vx
