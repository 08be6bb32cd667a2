// draw_path on a real device, headless: a path's curve as line strips in the current
// colour and alpha, placed at its start or where it stands, and its error.
#include "draw_fixture.h"
#include "library/path_main.h"
#include "support/golden_image.h"

namespace vx::draw_test {
namespace {

class DrawPathTest : public DrawTest {
 protected:
  void TearDown() override {
    path_list().clear();
    DrawTest::TearDown();
  }
  // A new path with the given points; straight and open unless told.
  static int make_path(std::initializer_list<RPathPoint> points, int kind = 0, bool closed = false) {
    const int index = path_add();
    CPath& path = *path_get(index);
    path.points = points;
    path.kind = kind;
    path.closed = closed;
    path.recompute();
    return index;
  }
};

TEST_F(DrawPathTest, DrawsTheCurveAtItsStartOrWhereItStands) {
  // an L of 40 across and 20 down: 15 steps of 4 pixels, every corner a vertex
  const int l = make_path({{100, 100, 100}, {140, 100, 100}, {140, 120, 100}});
  draw_set_color(c_green);
  call("draw_path", {l, 10, 20, 0});  // relative: the start at (10, 20)
  EXPECT_EQ(pixel(10, 20), kGreen);
  EXPECT_EQ(pixel(30, 20), kGreen);
  EXPECT_EQ(pixel(50, 30), kGreen);
  EXPECT_EQ(pixel(50, 39), kGreen);
  EXPECT_EQ(pixel(30, 21), kBlack);
  EXPECT_EQ(pixel(51, 30), kBlack);
  EXPECT_EQ(pixel(100, 100), kBlack);
  draw_set_color(c_red);
  draw_set_alpha(0.5);
  call("draw_path", {l, 10, 20, 1});  // absolute: where the points are, in the current alpha
  EXPECT_EQ(pixel(120, 100), 0xFF800000u);
  EXPECT_EQ(pixel(140, 110), 0xFF800000u);
  EXPECT_TRUE(errors().empty());

  // A path longer than 500 steps is drawn as several strips that meet: rows of 600
  // pixels joined by 4-pixel legs; the 500th step (2000 pixels) falls on the fourth row.
  d3d_device()->clear(true, false, kBlack, 1);
  draw_set_alpha(1);
  draw_set_color(c_white);
  const int rows = make_path({{10, 10, 100}, {610, 10, 100}, {610, 14, 100}, {10, 14, 100}, {10, 18, 100},
                              {610, 18, 100}, {610, 22, 100}, {10, 22, 100}});
  call("draw_path", {rows, 0, 0, 1});
  // (the rasteriser leaves out a strip's last pixel, (10, 22))
  for (int x = 12; x <= 610; x += 2) {
    ASSERT_EQ(pixel(x, 22), kWhite) << x;
    ASSERT_EQ(pixel(x, 10), kWhite) << x;
  }
}

TEST_F(DrawPathTest, NothingForMissingOrTooShortPaths) {
  const int gone = make_path({{0, 0, 100}, {40, 0, 100}});
  path_delete(gone);
  const int dot = make_path({{20, 20, 100}, {21, 20, 100}});  // a quarter of a step: none
  draw_set_color(c_white);
  call("draw_path", {gone, 0, 0, 1});
  call("draw_path", {-1, 0, 0, 1});
  call("draw_path", {dot, 0, 0, 1});
  EXPECT_EQ(errors(), (std::vector<std::string>{"Trying to drawn non-existing path.",
                                                 "Trying to drawn non-existing path."}));
  EXPECT_EQ(pixel(20, 20), kBlack);
  EXPECT_EQ(pixel(21, 20), kBlack);
}

TEST_F(DrawPathTest, SmoothAndStraightPathsGolden) {
  const int star = make_path({{30, 4, 100}, {40, 40, 100}, {4, 18, 100}, {56, 18, 100}, {20, 40, 100}}, 0, true);
  const int smooth = make_path({{70, 10, 100}, {150, 10, 100}, {150, 50, 100}, {70, 50, 100}}, 1, true);
  const int wave = make_path({{0, 0, 100}, {20, 30, 100}, {40, 0, 100}, {60, 30, 100}, {80, 0, 100}}, 1, false);
  draw_set_color(c_white);
  call("draw_path", {star, 0, 0, 1});
  draw_set_color(c_green);
  call("draw_path", {smooth, 0, 0, 1});
  draw_set_color(c_red);
  call("draw_path", {wave, 40, 70, 0});  // its start moved to (40, 70)
  call("draw_set_circle_precision", {4});  // has nothing to do with paths
  call("draw_path", {smooth, 10, 70, 0});
  auto image = d3d_capture(0, 0, 160, 120);
  ASSERT_TRUE(image);
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/draw_path", *image));
}

}  // namespace
}  // namespace vx::draw_test
