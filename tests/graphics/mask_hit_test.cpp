// The per-pixel mask tests with position, origin, scale and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphics/sprite_mask_hit.h"

using namespace vx;

namespace {

TMask mask_from(const std::vector<std::string>& rows) {
  TMask m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) m.set(x, y, rows[y][x] == '#');
  return m;
}

// An unscaled, unrotated instance whose box is its mask's extent.
RMaskTransform placed(const TMask& m, int x, int y, int xorigin = 0, int yorigin = 0) {
  RMaskTransform t;
  t.x = x, t.y = y, t.xorigin = xorigin, t.yorigin = yorigin;
  t.bbox_left = x - xorigin, t.bbox_top = y - yorigin;
  t.bbox_right = t.bbox_left + m.width - 1, t.bbox_bottom = t.bbox_top + m.height - 1;
  return t;
}

// The plain pixel walk with the integer mapping, as the packed rows must answer it.
bool reference_overlap(const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb) {
  const auto hit = [](const TMask& m, const RMaskTransform& t, int X, int Y) {
    const int u = X - t.x + t.xorigin, v = Y - t.y + t.yorigin;
    return u >= 0 && v >= 0 && u < m.width && v < m.height && m.get(u, v);
  };
  for (int X = std::max(ta.bbox_left, tb.bbox_left); X <= std::min(ta.bbox_right, tb.bbox_right); ++X)
    for (int Y = std::max(ta.bbox_top, tb.bbox_top); Y <= std::min(ta.bbox_bottom, tb.bbox_bottom); ++Y)
      if (hit(a, ta, X, Y) && hit(b, tb, X, Y)) return true;
  return false;
}

TMask random_mask(std::mt19937& rng, int w, int h, int percent) {
  TMask m(w, h);
  std::uniform_int_distribution<int> d(0, 99);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.set(x, y, d(rng) < percent);
  return m;
}

}  // namespace

TEST(MaskOverlap, PackedRowsAgreeWithThePixelWalk) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> size(1, 150), pos(-80, 80), origin(-10, 40), grow(-3, 3);
  int hits = 0, misses = 0;
  for (int round = 0; round < 3000; ++round) {
    const int percent = round % 3 == 0 ? 1 : 8;  // sparse masks make near misses common
    const TMask a = random_mask(rng, size(rng), size(rng) / 3 + 1, percent);
    const TMask b = random_mask(rng, size(rng) / 2 + 1, size(rng), percent);
    RMaskTransform ta = placed(a, pos(rng), pos(rng), origin(rng), origin(rng));
    RMaskTransform tb = placed(b, pos(rng), pos(rng), origin(rng), origin(rng));
    // Boxes that do not match the mask's extent exactly (as boxes of other images).
    ta.bbox_left += grow(rng), ta.bbox_right += grow(rng), tb.bbox_top += grow(rng), tb.bbox_bottom += grow(rng);
    const bool expected = reference_overlap(a, ta, b, tb);
    ASSERT_EQ(mask_overlap(a, ta, b, tb), expected) << round;
    ASSERT_EQ(mask_overlap(b, tb, a, ta), expected) << round;
    (expected ? hits : misses)++;
  }
  EXPECT_GT(hits, 300);
  EXPECT_GT(misses, 300);
}

// The pixel walk with the three mappings exactly as written, floor and division included.
bool reference_general(const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb) {
  const bool unrotated = ta.angle == 0 && tb.angle == 0;
  const bool integer = unrotated && ta.xscale == 1 && ta.yscale == 1 && tb.xscale == 1 && tb.yscale == 1;
  const auto hit = [&](const TMask& m, const RMaskTransform& t, int X, int Y) {
    const double dx = X - t.x, dy = Y - t.y;
    double u, v;
    if (integer) {
      u = dx + t.xorigin, v = dy + t.yorigin;
    } else if (unrotated) {
      u = std::floor(t.xorigin + dx / t.xscale), v = std::floor(t.yorigin + dy / t.yscale);
    } else {
      const double c = std::cos(-t.angle * M_PI / 180), s = std::sin(-t.angle * M_PI / 180);
      u = std::floor((dx * c + dy * s) / t.xscale + t.xorigin);
      v = std::floor((dy * c - dx * s) / t.yscale + t.yorigin);
    }
    return u >= 0 && v >= 0 && u < m.width && v < m.height && m.get(static_cast<int>(u), static_cast<int>(v));
  };
  for (int X = std::max(ta.bbox_left, tb.bbox_left); X <= std::min(ta.bbox_right, tb.bbox_right); ++X)
    for (int Y = std::max(ta.bbox_top, tb.bbox_top); Y <= std::min(ta.bbox_bottom, tb.bbox_bottom); ++Y)
      if (hit(a, ta, X, Y) && hit(b, tb, X, Y)) return true;
  return false;
}

TEST(MaskOverlap, ScaledAndRotatedAgreeWithTheFormulas) {
  std::mt19937 rng(777);
  const double scales[] = {1, -1, 2, 0.5, 1.5, -0.75, 3, 0.3};
  const double angles[] = {0, 0, 90, 180, 30, -45, 360, 12.5};
  std::uniform_int_distribution<int> size(1, 40), pos(-30, 30), origin(-5, 20), pick(0, 7), extent(0, 60);
  int hits = 0, misses = 0;
  for (int round = 0; round < 3000; ++round) {
    const int percent = round % 2 ? 3 : 30;
    const TMask a = random_mask(rng, size(rng), size(rng), percent);
    const TMask b = random_mask(rng, size(rng), size(rng), percent);
    RMaskTransform t[2];
    for (RMaskTransform& x : t) {
      x.x = pos(rng), x.y = pos(rng), x.xorigin = origin(rng), x.yorigin = origin(rng);
      x.xscale = scales[pick(rng)], x.yscale = round % 2 ? x.xscale : scales[pick(rng)];
      x.angle = round % 3 == 0 ? 0 : angles[pick(rng)];
      x.bbox_left = x.x - extent(rng), x.bbox_top = x.y - extent(rng);
      x.bbox_right = x.x + extent(rng), x.bbox_bottom = x.y + extent(rng);
    }
    const bool expected = reference_general(a, t[0], b, t[1]);
    ASSERT_EQ(mask_overlap(a, t[0], b, t[1]), expected) << round;
    (expected ? hits : misses)++;
  }
  EXPECT_GT(hits, 100);  // both outcomes are well represented
  EXPECT_GT(misses, 100);
}

TEST(MaskOverlap, TouchingAtOnePixel) {
  const TMask a = mask_from({"..#", "...", "..."});
  const TMask b = mask_from({"#..", "...", "..."});
  EXPECT_TRUE(mask_overlap(a, placed(a, 0, 0), b, placed(b, 2, 0)));
  EXPECT_FALSE(mask_overlap(a, placed(a, 0, 0), b, placed(b, 3, 0)));
  EXPECT_FALSE(mask_overlap(a, placed(a, 0, 0), b, placed(b, 2, 1)));
  // Only the intersection of the boxes counts, even where both masks have bits.
  RMaskTransform narrow = placed(a, 0, 0);
  narrow.bbox_right = 1;
  EXPECT_FALSE(mask_overlap(a, narrow, b, placed(b, 2, 0)));
}

TEST(MaskOverlap, ScaleMappingIsUsedJointly) {
  // Bits 1 0 1 stretched by 2: room columns 10, 11 and 14, 15 are solid.
  const TMask a = mask_from({"#.#"});
  RMaskTransform ta = placed(a, 10, 0);
  ta.xscale = 2;
  ta.bbox_right = 15;
  const TMask dot = mask_from({"#"});
  const std::pair<int, bool> cases[] = {{10, true}, {11, true}, {12, false}, {13, false}, {14, true}, {15, true},
                                        {16, false}};
  for (auto [x, expected] : cases) EXPECT_EQ(mask_overlap(a, ta, dot, placed(dot, x, 0)), expected) << x;
}

TEST(MaskOverlap, NinetyDegreesCollidesWhereTheRotatedPixelsAre) {
  // A bar 8 wide and 2 high turned a quarter counter-clockwise about its origin (0, 0)
  // at (100, 100) stands upwards. Its exact edges fall on pixel borders, where the
  // rounding of cos(-90 degrees) decides; room column 101, rows 93..99, is inside for sure.
  const TMask bar = mask_from({"########", "########"});
  RMaskTransform t = placed(bar, 100, 100);
  t.angle = 90;
  t.bbox_left = 100, t.bbox_top = 92, t.bbox_right = 102, t.bbox_bottom = 100;
  const TMask dot = mask_from({"#"});
  EXPECT_TRUE(mask_overlap(bar, t, dot, placed(dot, 101, 95)));
  EXPECT_TRUE(mask_overlap(dot, placed(dot, 101, 99), bar, t));
  RMaskTransform unrotated_place = placed(dot, 105, 100);
  t.bbox_right = 107;  // even with a box that reaches there, the unrotated place is empty
  EXPECT_FALSE(mask_overlap(bar, t, dot, unrotated_place));
  EXPECT_TRUE(mask_point(bar, t, 101, 95));
  EXPECT_FALSE(mask_point(bar, t, 105, 100));
  EXPECT_FALSE(mask_point(bar, t, 101, 91));
}

TEST(MaskPoint, NegativeScaleMirrorsThroughTheOrigin) {
  // Bits 1 1 0 with origin 1: mirrored, room columns 10 (u 1) and 11 (u 0) are solid.
  const TMask m = mask_from({"##."});
  RMaskTransform t = placed(m, 10, 0, 1, 0);
  t.xscale = -1;
  const std::pair<int, bool> cases[] = {{8, false}, {9, false}, {10, true}, {11, true}, {12, false}};
  for (auto [x, expected] : cases) EXPECT_EQ(mask_point(m, t, x, 0), expected) << x;
  t.xscale = 1;
  EXPECT_TRUE(mask_point(m, t, 9, 0));
  EXPECT_FALSE(mask_point(m, t, 11, 0));
}

TEST(MaskPoint, ZeroScaleHitsNothing) {
  const TMask m = mask_from({"##", "##"});
  RMaskTransform t = placed(m, 0, 0);
  t.xscale = 0;
  EXPECT_FALSE(mask_point(m, t, 1, 1));
  EXPECT_FALSE(mask_rectangle(m, t, 0, 0, 1, 1));
}

TEST(MaskRectangle, IntersectsTheBoxAndFindsAnyBit) {
  const TMask m = mask_from({"......", "......", "....#.", "......"});
  const RMaskTransform t = placed(m, 20, 30, 2, 2);  // bit (4, 2) is room (22, 30)
  EXPECT_TRUE(mask_rectangle(m, t, 22, 30, 22, 30));
  EXPECT_TRUE(mask_rectangle(m, t, 0, 0, 100, 100));
  EXPECT_FALSE(mask_rectangle(m, t, 0, 0, 21, 100));
  EXPECT_FALSE(mask_rectangle(m, t, 23, 0, 100, 100));
  RMaskTransform scaled = t;
  scaled.yscale = 2;  // v = floor(2 + dy / 2): rows 30 and 31
  scaled.bbox_bottom = 40;
  EXPECT_TRUE(mask_rectangle(m, scaled, 22, 31, 22, 31));
  EXPECT_FALSE(mask_rectangle(m, scaled, 22, 32, 22, 40));
}

TEST(MaskEllipse, CountsOnlyPixelsInsideTheEllipse) {
  const TMask full = mask_from(std::vector<std::string>(10, "##########"));
  const RMaskTransform t = placed(full, 0, 0);
  // Centre (-5, -5), radii 5: the corner pixel (0, 0) gives 1 + 1 > 1.
  EXPECT_FALSE(mask_ellipse(full, t, -10, -10, 0, 0));
  EXPECT_TRUE(mask_rectangle(full, t, -10, -10, 0, 0));
  // Centre (-4, -4), radii 6: (4/6)^2 x 2 = 0.89.
  EXPECT_TRUE(mask_ellipse(full, t, -10, -10, 2, 2));
  EXPECT_FALSE(mask_ellipse(full, t, 2, 2, 2, 8));  // flat: no pixel
}

TEST(MaskLine, WalksTheLongerAxisWithExactInterpolation) {
  const auto dot_at = [](int x, int y) {
    TMask m(10, 10);
    m.set(x, y, true);
    return m;
  };
  struct Case {
    int dot_x, dot_y, x1, y1, x2, y2;
    bool expected;
  } cases[] = {
      {5, 5, 0, 0, 9, 9, true},
      {5, 5, 9, 9, 0, 0, true},
      {5, 5, 0, 1, 9, 10, false},
      {5, 5, 5, 0, 5, 9, true},     // vertical: the rectangle it covers
      {5, 5, 0, 5, 3, 5, false},    // horizontal, short of the dot
      {5, 3, 0, 0, 10, 7, true},    // at x 5, y = 3.5 is floored, not rounded
      {5, 4, 0, 0, 10, 7, false},
      {1, 5, 0, 0, 2, 9, true},     // steep: at y 5, x = 1.11
      {2, 5, 0, 0, 2, 9, false},
      {9, 9, -50, -50, 60, 60, true},  // clipped to the box on the walked axis
  };
  for (const Case& c : cases) {
    const TMask m = dot_at(c.dot_x, c.dot_y);
    EXPECT_EQ(mask_line(m, placed(m, 0, 0), c.x1, c.y1, c.x2, c.y2), c.expected)
        << c.dot_x << "," << c.dot_y << " " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}
