// Paths: the curve points of straight and smooth, open and closed paths, positions along
// them, the transformations, drawing as strips, and the stored record.
#include <gtest/gtest.h>

#include <cmath>

#include "base/record_io.h"
#include "library/path_class.h"

namespace vx::test {
namespace {

// Checks how a path's points become a curve, how positions and edits follow from it, and what
// drawing and the stored record do with it. make_path writes the fields directly, so its values do
// not pass through the setters, and then calls recompute, on which curve and length depend.
// expect_curve compares the coordinates of that curve. The editing tests call the path's own
// methods instead and expect the length to follow without a further call. Strips receives the
// drawn vertices, and the data of a write stream feeds a read stream for the record.
CPath make_path(std::vector<RPathPoint> points, int kind, bool closed, int precision = 4) {
  CPath path;
  path.points = std::move(points);
  path.kind = kind;
  path.closed = closed;
  path.precision = precision;
  path.recompute();
  return path;
}

struct XY {
  double x, y;
};
// A wrong size ends only this function, before the loop could index past the curve; the calling
// test goes on with its other checks.
void expect_curve(const CPath& path, const std::vector<XY>& expected, const char* what) {
  ASSERT_EQ(path.curve.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(path.curve[i].x, expected[i].x) << what << " point " << i;
    EXPECT_DOUBLE_EQ(path.curve[i].y, expected[i].y) << what << " point " << i;
  }
}

TEST(PathCurve, StraightClosedPathReturnsToItsStart) {
  const CPath path = make_path({{0, 0, 100}, {100, 0, 100}}, 0, true);
  expect_curve(path, {{0, 0}, {100, 0}, {0, 0}}, "closed straight");
  // The closing leg counts as distance: 100 out and 100 back. The l of the last curve entry holds
  // the same running total.
  EXPECT_EQ(path.length, 200);
  EXPECT_EQ(path.curve[2].l, 200);
  // Three quarters of 200 is 150 pixels, which is 50 into the way back from x = 100.
  const RPathPoint p = path.position_at(0.75);
  EXPECT_DOUBLE_EQ(p.x, 50);
  EXPECT_DOUBLE_EQ(p.y, 0);
}

TEST(PathCurve, SmoothPathsSubdivideTheLegMidpoints) {
  const std::vector<RPathPoint> corner = {{0, 0, 100}, {100, 0, 100}, {100, 100, 0}};
  // The ends of an open path are kept and the corner is pulled in. The leg midpoints are (50, 0)
  // and (100, 50), so the middle x is (50 + 2*100 + 100) / 4 = 87.5 and the middle y is (0 + 2*0 +
  // 50) / 4 = 12.5.
  expect_curve(make_path(corner, 1, false, 1), {{0, 0}, {87.5, 12.5}, {100, 100}}, "precision 1");
  expect_curve(make_path(corner, 1, false, 2),
               {{0, 0}, {71.875, 3.125}, {87.5, 12.5}, {96.875, 28.125}, {100, 100}}, "precision 2");
  // Speeds are interpolated alike: (100 + 2*100 + 50) / 4.
  EXPECT_DOUBLE_EQ(make_path(corner, 1, false, 1).curve[1].speed, 87.5);
  // A closed square smooths into a square of the leg midpoints' curve points, closed.
  const CPath square = make_path({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}}, 1, true, 1);
  // The curve begins near the second point, (100, 0), not the first, and repeats that entry to
  // close. Its four sides of 75 give the length 300.
  expect_curve(square, {{87.5, 12.5}, {87.5, 87.5}, {12.5, 87.5}, {12.5, 12.5}, {87.5, 12.5}}, "closed square");
  EXPECT_DOUBLE_EQ(square.length, 300);
  // Legs of 4 pixels or less are not divided.
  expect_curve(make_path({{0, 0, 100}, {2, 0, 100}, {2, 2, 100}}, 1, false, 8), {{0, 0}, {1.75, 0.25}, {2, 2}}, "short legs");
}

TEST(PathCurve, DegeneratePaths) {
  struct Case {
    const char* what;
    std::vector<RPathPoint> points;
    int kind;
    bool closed;
    int precision;
    // Entries do not imply distance: a single point gives one entry when straight and open, and
    // two when straight and closed or smooth and open, each time with length 0.
    std::size_t curve_points;
  };
  const Case cases[] = {
      {"open smooth with two points", {{0, 0, 100}, {50, 50, 100}}, 1, false, 4, 2},
      {"closed smooth, precision 0", {{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}, 1, true, 0, 0},
      {"open smooth, precision 0", {{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}, 1, false, 0, 2},
      {"straight, one point", {{7, 8, 100}}, 0, false, 4, 1},
      {"straight closed, one point", {{7, 8, 100}}, 0, true, 4, 2},
      {"smooth open, one point", {{7, 8, 100}}, 1, false, 4, 2},
      {"no points", {}, 1, true, 4, 0},
  };
  for (const Case& c : cases) {
    const CPath path = make_path(c.points, c.kind, c.closed, c.precision);
    EXPECT_EQ(path.curve.size(), c.curve_points) << c.what;
    if (c.points.size() <= 1) {
      EXPECT_EQ(path.length, 0) << c.what;
    }
  }
  const CPath empty = make_path({{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}, 1, true, 0);
  EXPECT_EQ(empty.length, 0);
  // With no curve to walk along, the position falls back to 0, 0 at speed 100, although the path
  // still has three points.
  const RPathPoint p = empty.position_at(0.5);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.speed, 100);
}

TEST(PathCurve, PositionsInterpolateSpeedAndClampTheFraction) {
  const CPath path = make_path({{0, 0, 100}, {100, 0, 50}, {100, 100, 0}}, 0, false);
  struct Case {
    double t, x, y, speed;
  };
  // Both legs are 100 long, so 0.25 is 50 pixels into the first leg and the speed lies halfway
  // between 100 and 50. Fractions below 0 or above 1 give the end points instead of extrapolating.
  const Case cases[] = {{-1, 0, 0, 100}, {0, 0, 0, 100},  {0.25, 50, 0, 75}, {0.5, 100, 0, 50},
                        {0.75, 100, 50, 25}, {1, 100, 100, 0}, {3, 100, 100, 0}};
  for (const Case& c : cases) {
    const RPathPoint p = path.position_at(c.t);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.t;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.t;
    EXPECT_DOUBLE_EQ(p.speed, c.speed) << c.t;
  }
}

TEST(PathEdit, SettersAndPointOperations) {
  CPath path;
  path.set_precision(12);
  EXPECT_EQ(path.precision, 8);
  path.set_precision(-3);
  EXPECT_EQ(path.precision, 0);
  path.set_kind(5);
  EXPECT_EQ(path.kind, 0);
  path.set_kind(1);
  EXPECT_EQ(path.kind, 1);
  path.set_kind(0);
  // On an open straight path the lengths below are plain sums of legs; a closed one would also
  // count the way back.
  path.set_closed(false);
  EXPECT_EQ(path.add_point(0, 0, 100), 0);
  EXPECT_EQ(path.add_point(30, 40, 100), 1);
  EXPECT_EQ(path.length, 50);
  path.insert_point(1, 0, 40, 100);  // (0,0) (0,40) (30,40)
  EXPECT_EQ(path.length, 70);
  path.insert_point(4, 1, 1, 1);  // out of range: nothing
  path.change_point(3, 1, 1, 1);
  path.delete_point(-1);
  EXPECT_EQ(path.count(), 3);
  // The points are now (0,0), (0,40) and (0,100), so the length is 40 + 60.
  path.change_point(2, 0, 100, 100);
  EXPECT_EQ(path.length, 100);
  EXPECT_EQ(path.point(1), (RPathPoint{0, 40, 100}));
  // A missing point reads with speed 1, whereas a position on an empty path, checked at the end,
  // has speed 100.
  EXPECT_EQ(path.point(3), (RPathPoint{0, 0, 1}));
  // Each deletion moves the later points down, so index 0 removes all three in turn.
  path.delete_point(0);
  path.delete_point(0);
  path.delete_point(0);
  EXPECT_EQ(path.count(), 0);
  EXPECT_EQ(path.length, 0);
  EXPECT_EQ(path.position_at(0.3), (RPathPoint{0, 0, 100}));
}

TEST(PathEdit, TransformationsAboutTheCenter) {
  const CPath base = make_path({{0, 0, 100}, {20, 0, 50}, {20, 10, 10}}, 0, false);  // center (10, 5)
  struct Case {
    const char* what;
    void (*apply)(CPath&);
    std::vector<XY> points;
  };
  // Scaling works from the center: x = 0 becomes 10 + (0 - 10) * 2 = -10, and y = 0 becomes 5 + (0
  // - 5) * 0.5 = 2.5. Appending a path to itself must take just the three points it had at the
  // start, so that it ends with six.
  const Case cases[] = {
      {"reverse", [](CPath& p) { p.reverse(); }, {{20, 10}, {20, 0}, {0, 0}}},
      {"mirror", [](CPath& p) { p.mirror(); }, {{20, 0}, {0, 0}, {0, 10}}},
      {"flip", [](CPath& p) { p.flip(); }, {{0, 10}, {20, 10}, {20, 0}}},
      {"scale", [](CPath& p) { p.scale(2, 0.5); }, {{-10, 2.5}, {30, 2.5}, {30, 7.5}}},
      {"shift", [](CPath& p) { p.shift(5, -5); }, {{5, -5}, {25, -5}, {25, 5}}},
      {"append itself", [](CPath& p) { p.append(p); }, {{0, 0}, {20, 0}, {20, 10}, {0, 0}, {20, 0}, {20, 10}}},
  };
  for (const Case& c : cases) {
    CPath path = base;
    c.apply(path);
    ASSERT_EQ(path.points.size(), c.points.size()) << c.what;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(path.points[i].x, c.points[i].x) << c.what << " " << i;
      EXPECT_DOUBLE_EQ(path.points[i].y, c.points[i].y) << c.what << " " << i;
    }
    // An open straight path has one curve entry per point, so the append must raise both counts to
    // 6.
    EXPECT_EQ(path.curve.size(), path.points.size()) << c.what << ": recomputed";
  }
  CPath reversed = base;
  reversed.reverse();
  EXPECT_EQ(reversed.points[0].speed, 10);  // speeds travel with their points

  // Rotating by 90 turns a point right of the center into one above it.
  CPath turn = make_path({{0, 0, 100}, {2, 0, 100}}, 0, false);  // center (1, 0)
  turn.rotate(90);
  // The offset (1, 0) from the center becomes (0, -1), as y grows downward. A tolerance is needed
  // because the cosine of 90 degrees does not come out as exactly 0 in doubles.
  EXPECT_NEAR(turn.points[1].x, 1, 1e-12);
  EXPECT_NEAR(turn.points[1].y, -1, 1e-12);
}

// Records what draw sends. vertex writes to the newest strip, so begin must come before it; end
// changes no strip and is only counted, which lets a test compare the number of ends with the
// number of strips.
class Strips : public RPathStrips {
 public:
  void begin() override { strips.emplace_back(); }
  void vertex(double x, double y) override { strips.back().push_back({x, y}); }
  void end() override { ++ended; }
  std::vector<std::vector<XY>> strips;
  int ended = 0;
};

TEST(PathDraw, AVertexEveryFourPixelsInStripsOfAtMost501) {
  const CPath path = make_path({{100, 100, 100}, {108, 100, 100}}, 0, false);
  Strips relative;
  // The length 8 gives two steps and so three vertices. Relative drawing moves the path's first
  // point to (10, 20), which puts the second vertex at x = 10 + 4; absolute drawing ignores the
  // given position.
  path.draw(10, 20, false, relative);
  ASSERT_EQ(relative.strips.size(), 1u);
  ASSERT_EQ(relative.strips[0].size(), 3u);
  EXPECT_EQ(relative.strips[0][1].x, 14);
  EXPECT_EQ(relative.strips[0][2].y, 20);
  Strips absolute;
  path.draw(10, 20, true, absolute);
  EXPECT_EQ(absolute.strips[0][2].x, 108);

  const CPath long_path = make_path({{0, 0, 100}, {4000, 0, 100}}, 0, false);  // 1000 steps
  Strips split;
  long_path.draw(0, 0, true, split);
  // 1000 steps need 1001 vertices. The last vertex of a full strip is repeated as the first of the
  // next, so the line has no gap: 501 + 501 + 1 is 1001 plus two repeats.
  ASSERT_EQ(split.strips.size(), 3u);
  EXPECT_EQ(split.strips[0].size(), 501u);
  EXPECT_EQ(split.strips[1].size(), 501u);
  EXPECT_EQ(split.strips[2].size(), 1u);  // the last vertex starts a strip of its own
  EXPECT_EQ(split.strips[1][0].x, split.strips[0][500].x);
  EXPECT_EQ(split.ended, 3);

  Strips none;
  make_path({{0, 0, 100}, {1, 0, 100}}, 0, false).draw(0, 0, true, none);  // 1 / 4 rounds to 0 steps
  EXPECT_TRUE(none.strips.empty());
}

TEST(PathRecord, ReadingComputesTheCurveAndKeepsThePrecision) {
  CPath path = make_path({{0, 0, 100}, {30, 40, 100}}, 0, true, 4);
  // Writing the field directly bypasses the limit of 8 that set_precision applies, so 12 can reach
  // the record.
  path.precision = 12;  // stored as it is
  CWriteStream out;
  write_path_record(out, path);
  CStream in(out.data());
  CPath read;
  ASSERT_TRUE(read_path_record(in, read));
  EXPECT_EQ(read, path);
  EXPECT_EQ(read.precision, 12);
  EXPECT_EQ(read.length, 100);

  CWriteStream wrong;
  wrong.write_int(529);
  CStream bad(wrong.data());
  EXPECT_FALSE(read_path_record(bad, read));
}

}  // namespace
}  // namespace vx::test
