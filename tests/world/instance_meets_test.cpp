// The collision and position tests: boxes first, then the masks with the instance's
// position, scale and angle.
#include <gtest/gtest.h>

#include <random>

#include "mask_fixture.h"
#include "world/instance_class.h"

namespace vx::test {
namespace {

using MeetsTest = MaskTest;

// A shape given by two corners, and whether it meets the instance by box and precisely.
struct ShapeCase {
  // Printed when an expectation fails, to tell which row of the table it was.
  const char* what;
  // The corners are passed on in this order and need not be sorted; some rows run from right to
  // left or from bottom to top.
  double x1, y1, x2, y2;
  // `box` is the result expected with the precise flag off, `precise` the one with it on.
  bool box, precise;
};

// The border is set and the hole covers columns and rows 1 to 3, so a shape inside the hole meets
// the box but not the mask.
const std::vector<std::string> kRing = {"#####", "#...#", "#...#", "#...#", "#####"};

// A square of 10 at x = 0 covers columns 0 to 9. Another at 9 shares column 9 with it, while one
// at 10 only stands beside it; the rows follow the same rule.
TEST_F(MeetsTest, BoxesThatShareAColumnMeetAndNeighboursDoNot) {
  const std::int32_t square = add_square_sprite(10);
  CInstance& a = place_sprite(square, 0, 0);
  CInstance& b = place_sprite(square, 9, 5);
  EXPECT_TRUE(meets_instance(a, b, false));
  EXPECT_TRUE(meets_instance(a, b, true));
  b.set_position(10, 5);
  EXPECT_FALSE(meets_instance(a, b, false));
  b.set_position(5, 10);
  EXPECT_FALSE(meets_instance(b, a, false));
  b.set_position(5, 9);
  EXPECT_TRUE(meets_instance(b, a, true));
}

TEST_F(MeetsTest, InstancesWithoutAMaskNeverCollide) {
  const std::int32_t bare = add_object();
  CInstance& a = place(bare, 50, 50);
  CInstance& b = place(bare, 50, 50);
  // This square covers 0 to 199 and so contains (50, 50); only the lacking mask can keep the
  // others from meeting it.
  CInstance& square = place_sprite(add_square_sprite(200), 0, 0);
  EXPECT_FALSE(meets_instance(a, b, true));
  EXPECT_FALSE(meets_instance(a, square, true));
  EXPECT_FALSE(meets_instance(square, a, false));
  // Its box is the single pixel far outside every room.
  EXPECT_FALSE(meets_point(a, false, 50, 50));
  EXPECT_FALSE(meets_rectangle(a, false, -1000, -1000, 1000, 1000));
  EXPECT_FALSE(meets_ellipse(a, false, -1000, -1000, 1000, 1000));
  EXPECT_FALSE(meets_line(a, false, -1000, -1000, 1000, 1000));
  // A sprite without images has no usable mask either.
  auto empty = std::make_unique<CSprite>();
  CInstance& c = place_sprite(game_data().resources.sprites.add(std::move(empty)), 50, 50);
  EXPECT_FALSE(meets_instance(c, square, true));
}

TEST_F(MeetsTest, PreciseTestsLookThroughTheHoleOfARing) {
  CInstance& ring = place_sprite(add_mask_sprite(kRing), 0, 0);
  // The single pixel lies in the middle of the hole: the boxes overlap, the masks do not. Moved to
  // x = 4 it lies on the right border.
  CInstance& dot = place_sprite(add_square_sprite(1), 2, 2);
  EXPECT_TRUE(meets_instance(ring, dot, false));
  EXPECT_FALSE(meets_instance(ring, dot, true));
  EXPECT_FALSE(meets_instance(dot, ring, true));
  dot.set_position(4, 2);
  EXPECT_TRUE(meets_instance(dot, ring, true));

  EXPECT_TRUE(meets_point(ring, false, 2, 2));
  EXPECT_FALSE(meets_point(ring, true, 2, 2));
  EXPECT_TRUE(meets_point(ring, true, 4.4, 2));
  // The corners are given in reverse, so the rectangle has to be put in order first. It covers 1
  // to 3 both ways, just the hole; with a corner at y = 4 it reaches the bottom border.
  EXPECT_TRUE(meets_rectangle(ring, false, 3, 3, 1, 1));
  EXPECT_FALSE(meets_rectangle(ring, true, 3, 3, 1, 1));
  EXPECT_TRUE(meets_rectangle(ring, true, 3, 3, 1, 4));
  EXPECT_FALSE(meets_ellipse(ring, true, 1, 1, 3, 3));
  // Widened to x = 5, the ellipse has its centre row at y = 2 and reaches the set pixel in column
  // 4.
  EXPECT_TRUE(meets_ellipse(ring, true, 1, 1, 5, 3));
  EXPECT_FALSE(meets_line(ring, true, 1, 1, 3, 3));
  // The diagonal up to (3, 3) stays in the hole, and one more step ends on the set corner (4, 4).
  EXPECT_TRUE(meets_line(ring, true, 1, 1, 4, 4));
}

TEST_F(MeetsTest, MarkedInstancesMeetNothing) {
  const std::int32_t square = add_square_sprite(10);
  CInstance& a = place_sprite(square, 0, 0);
  // Both squares lie at the same place, so without the mark each test below would find a hit.
  CInstance& b = place_sprite(square, 0, 0);
  b.marked = true;
  EXPECT_FALSE(meets_instance(a, b, false));
  EXPECT_FALSE(meets_instance(b, a, false));
  EXPECT_FALSE(meets_point(b, false, 1, 1));
  EXPECT_FALSE(meets_rectangle(b, false, 0, 0, 5, 5));
  EXPECT_FALSE(meets_ellipse(b, false, 0, 0, 5, 5));
  EXPECT_FALSE(meets_line(b, false, 0, 0, 5, 5));
  EXPECT_FALSE(meets_instance(a, a, false));  // nor itself
}

TEST_F(MeetsTest, PointsOnTheBoxEdge) {
  CInstance& a = place_sprite(add_square_sprite(10), 0, 0);  // box 0..9
  struct Case {
    double x, y;
    bool meets;
  };
  // Pixel 9 extends up to, but not including, 10. So 9.999 still hits and 10 misses, and on the
  // other side -0.001 is already outside. Rounding to the nearest pixel would get 9.5 wrong.
  const Case cases[] = {{9.5, 5, true}, {9.999, 5, true}, {10, 5, false}, {-0.001, 5, false},
                        {0, 0, true},   {5, 9.5, true},   {5, 10, false}};
  for (const Case& c : cases) EXPECT_EQ(meets_point(a, false, c.x, c.y), c.meets) << c.x << "," << c.y;
}

// A block of set pixels right of the origin, under every transform; the points
// checked lie inside the transformed block or clearly outside it.
TEST_F(MeetsTest, PointsFollowScaleMirrorAndRotation) {
  // With the origin at (0, 1), the set columns 4 to 7 lie at offsets 4 to 7 and the three rows at
  // -1 to 1.
  const std::int32_t sprite = add_mask_sprite({"....####", "....####", "....####"}, 0, 1);
  struct Case {
    double xscale, yscale, angle;
    std::vector<std::pair<int, int>> hits, misses;  // offsets from the instance at (40, 40)
  };
  // Doubling x spreads the block over offsets 8 to 15, so 9 and 14 hit and 6 misses. Tripling y
  // gives rows -3 to 5, so -2 and 5 hit and -4 misses. Angles turn counter-clockwise on a screen
  // whose y grows downwards: at 90 degrees the offset (5, 0) becomes (0, -5).
  const Case cases[] = {
      {1, 1, 0, {{5, 0}, {6, 1}}, {{2, 0}, {0, 0}}},
      {2, 1, 0, {{9, 0}, {14, 0}}, {{6, 0}}},
      {1, 3, 0, {{5, -2}, {5, 5}}, {{5, -4}, {2, 0}}},
      {-1, 1, 0, {{-5, 0}}, {{5, 0}}},
      {1, 1, 90, {{0, -5}, {0, -6}}, {{5, 0}, {0, 5}}},
      {1, 1, 180, {{-5, 0}, {-6, 0}}, {{5, 0}}},
      {1, 1, 270, {{0, 5}, {0, 6}}, {{0, -5}}},
      {2, 1, 90, {{0, -10}, {0, -14}}, {{0, -6}}},
  };
  for (const Case& c : cases) {
    CInstance& i = place_sprite(sprite, 40, 40);
    i.set_image_xscale(c.xscale);
    i.set_image_yscale(c.yscale);
    i.set_image_angle(c.angle);
    for (auto [dx, dy] : c.hits)
      EXPECT_TRUE(meets_point(i, true, 40 + dx, 40 + dy)) << c.xscale << " " << c.yscale << " " << c.angle << ": " << dx << "," << dy;
    for (auto [dx, dy] : c.misses)
      EXPECT_FALSE(meets_point(i, true, 40 + dx, 40 + dy)) << c.xscale << " " << c.yscale << " " << c.angle << ": " << dx << "," << dy;
    i.marked = true;
  }
}

// Two transformed instances collide exactly when some room pixel lies on both, as their
// point tests see it; the rectangle meets an instance when one of its pixels does.
TEST_F(MeetsTest, TransformedMasksAgreeWithTheirPointTests) {
  // A fixed seed makes a failing round repeatable with the same build. Another compiler or
  // standard library may give other layouts, since the distributions and the order in which
  // arguments are evaluated are not fixed by the standard.
  std::mt19937 rng(2026);
  std::vector<std::string> blob(12, std::string(12, '.'));
  // Sets the pixels whose column and row differ by a multiple of 5, such as (0, 0), (5, 0) and (6,
  // 1). The diagonal stripes leave gaps, so overlapping boxes often do not mean a hit.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) blob[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x * 7 + y * 3) % 5 == 0 || x == y ? '#' : '.';
  // The last sprite has its only set pixel three columns right of its origin, so scale and
  // rotation carry it away from the instance's position.
  const std::int32_t sprites[] = {add_mask_sprite(blob, 6, 6), add_mask_sprite(kRing, 2, 2), add_mask_sprite({"...#"}, 0, 0)};
  const double scales[] = {1, 2, 0.5, -1, -1.5, 3};
  // Zero stands twice, so about a third of the picks are unrotated. The scales and angles have six
  // entries each to match pick's range 0 to 5; a longer or shorter table needs that range changed
  // too.
  const double angles[] = {0, 0, 90, 30, 200, 315};
  std::uniform_int_distribution<int> pick(0, 5), pos(0, 30), spr(0, 2);
  int hits = 0, misses = 0;
  for (int round = 0; round < 400; ++round) {
    CInstance& a = place_sprite(sprites[spr(rng)], pos(rng), pos(rng));
    CInstance& b = place_sprite(sprites[spr(rng)], pos(rng), pos(rng));
    for (CInstance* i : {&a, &b}) {
      i->set_image_xscale(scales[pick(rng)]);
      i->set_image_yscale(scales[pick(rng)]);
      i->set_image_angle(angles[pick(rng)]);
    }
    bool expected = false;
    // A common pixel must lie in both boxes, so searching their intersection is enough. The
    // `break` leaves the inner loop and the condition on `expected` ends the outer one.
    for (int X = std::max(a.bbox_left, b.bbox_left); X <= std::min(a.bbox_right, b.bbox_right) && !expected; ++X)
      for (int Y = std::max(a.bbox_top, b.bbox_top); Y <= std::min(a.bbox_bottom, b.bbox_bottom); ++Y)
        if (meets_point(a, true, X, Y) && meets_point(b, true, X, Y)) {
          expected = true;
          break;
        }
    // Tested in both orders, because the result must not depend on which instance comes first.
    ASSERT_EQ(meets_instance(a, b, true), expected) << round;
    ASSERT_EQ(meets_instance(b, a, true), expected) << round;
    (expected ? hits : misses)++;

    // The width step is 0 to 10 and the height step 0 to 5, so a rectangle may shrink to one
    // pixel.
    const int x1 = pos(rng), y1 = pos(rng), x2 = x1 + pick(rng) * 2, y2 = y1 + pick(rng);
    bool in_rectangle = false;
    for (int X = x1; X <= x2; ++X)
      for (int Y = y1; Y <= y2; ++Y) in_rectangle = in_rectangle || meets_point(a, true, X, Y);
    // The larger corner is passed first, which also checks that the corners are sorted.
    ASSERT_EQ(meets_rectangle(a, true, x2, y2, x1, y1), in_rectangle) << round;
    a.marked = b.marked = true;
  }
  // Guards against an empty agreement: if nearly all rounds hit or nearly all missed, the
  // comparisons above would prove little.
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

TEST_F(MeetsTest, EllipsesUseTheirBoxCornersAndFlatOnesAreRectangles) {
  CInstance& a = place_sprite(add_square_sprite(10), 0, 0);  // box 0..9
  // The first ellipse has centre (18, 18) and radius 10, and the box corner (9, 9) is about 12.7
  // away. The second has centre (15, 15), and the corner is about 8.5 away, so it hits. In the
  // flat rows 5 and 5.2, or 4.6 and 5.4, round to the same pixel, leaving no width or height for
  // an ellipse.
  const ShapeCase cases[] = {
      {"rectangle reaches the corner, ellipse does not", 8, 8, 28, 28, false, false},
      {"ellipse covers the corner", 5, 5, 25, 25, true, true},
      {"centre column inside the box", 2, 8, 6, 40, true, true},
      {"centre row inside the box", 8, 2, 40, 6, true, true},
      {"flat after rounding: the rectangle", 5, -5, 5.2, 20, true, true},
      {"flat horizontally", -5, 4.6, 20, 5.4, true, true},
      {"beside the box", 10, 0, 20, 9, false, false},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(meets_ellipse(a, false, c.x1, c.y1, c.x2, c.y2), c.box) << c.what;
    EXPECT_EQ(meets_ellipse(a, true, c.x1, c.y1, c.x2, c.y2), c.precise) << c.what;
    EXPECT_EQ(meets_ellipse(a, true, c.x2, c.y2, c.x1, c.y1), c.precise) << c.what << " (corners swapped)";
  }
}

TEST_F(MeetsTest, LinesAreClippedToTheBoxColumns) {
  CInstance& a = place_sprite(add_square_sprite(10), 0, 0);  // box 0..9
  // In the first row the line falls by 0.5 per column, so at x = 0 it is at y = -2 and above the
  // box, though its rectangle reaches down to 3. A y of 9.9 is still below 10 and meets the box,
  // but the precise test rounds it to row 10, past the mask; 9.4 rounds to row 9 and hits.
  const ShapeCase cases[] = {
      {"passes above the box, its rectangle overlaps it", -10, 3, 20, -12, false, false},
      {"the same, drawn the other way", 20, -12, -10, 3, false, false},
      {"passes below", -10, 12, 20, 10.5, false, false},
      {"crosses the box", -10, 12, 20, -12, true, true},
      {"vertical inside the columns", 4, -50, 4, 50, true, true},
      {"vertical just right of the box", 10, -50, 10, 50, false, false},
      {"horizontal through the last row", -5, 9.4, 50, 9.4, true, true},
      {"in the last row's box, rounded onto the row below", -5, 9.9, 50, 9.9, true, false},
      {"ends just short of the box", -20, 5, -0.5, 5, false, false},
  };
  for (const ShapeCase& c : cases) {
    EXPECT_EQ(meets_line(a, false, c.x1, c.y1, c.x2, c.y2), c.box) << c.what;
    EXPECT_EQ(meets_line(a, true, c.x1, c.y1, c.x2, c.y2), c.precise) << c.what << " (precise)";
  }
}

}  // namespace
}  // namespace vx::test
