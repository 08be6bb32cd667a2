// Where the calling instance may stand and which instances a point, a shape or a
// distance finds, through the built-in functions as game code calls them.
#include <gtest/gtest.h>

#include "library/function_call.h"
#include "library/function_game.h"
#include "runner/runner_builtins.h"
#include "world/mask_fixture.h"

namespace vx::test {
namespace {

// The object arguments as game code passes them.
constexpr double kSelf = kInstanceSelf, kOther = kInstanceOther, kAll = kInstanceAll, kNoone = kInstanceNoone;

// Calls the placement and query built-ins by name on instances in the world of MaskTest. The box
// of a 10-pixel square at x covers x to x + 9, and the coordinates in the tables below follow from
// that.
class PlaceTest : public MaskTest {
 protected:
  void SetUp() override {
    MaskTest::SetUp();
    register_all_functions();
    script_host().report_error = [](std::string_view message, bool) { current->errors.emplace_back(message); };
    square = add_square_sprite(10);
  }
  // Returns the numeric part of the result, which is enough here because these functions answer
  // with 0 or 1, an instance id or a distance. Write a zero argument as 0.0: a plain 0 fits both
  // the double and the const char* constructor of Arg and does not compile.
  double run(CInstance& self, std::string_view name, std::initializer_list<Arg> args, CInstance* other = nullptr) {
    return call_as(&self, other, name, args).real;
  }
  std::int32_t square = -1;
};

// The wall covers x 50 to 59 and the non-solid square 30 to 39, both in rows 0 to 9. Solid
// instances make place_free fail, while place_empty also fails on the others. The calling instance
// never blocks itself, as the row at 0, 0 shows.
TEST_F(PlaceTest, FreeMeansNoSolidInstanceAndEmptyMeansNoInstance) {
  CInstance& self = place_sprite(square, 0, 0);
  CInstance& wall = place_sprite(square, 50, 0);
  wall.solid = true;
  place_sprite(square, 30, 0);  // not solid
  struct Case {
    double x, y;
    double free, empty;
  };
  // At x 40 the box covers 40 to 49 and fits exactly between the two squares. At 59, 9 it shares a
  // single pixel with the wall, and one step further right it is clear.
  const Case cases[] = {{0, 0, 1, 1}, {45, 0, 0, 0}, {40, 0, 1, 1}, {25, 5, 1, 0}, {31, 0, 1, 0}, {59, 9, 0, 0}, {60, 9, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(self, "place_free", {c.x, c.y}), c.free) << c.x << "," << c.y;
    EXPECT_EQ(run(self, "place_empty", {c.x, c.y}), c.empty) << c.x << "," << c.y;
  }
  // The instance is back where it was, box and all.
  EXPECT_EQ(self.x, 0);
  // The query tries the place by moving the instance there, so a bounding box that was not
  // restored would corrupt later collision checks.
  EXPECT_EQ(self.bbox_left, 0);
  EXPECT_EQ(self.bbox_right, 9);
}

// The kid covers x 20 to 29 and other covers 40 to 49. The calling box at 15 reaches 24 and meets
// the kid, and at 35 it reaches 44 and meets other.
TEST_F(PlaceTest, MeetingAnObjectItsDescendantsOrOneInstance) {
  const std::int32_t parent = add_object(square), child = add_object(square, parent), loner = add_object(square);
  CInstance& self = place(loner, 0, 0);
  CInstance& kid = place(child, 20, 0);
  CInstance& other = place(loner, 40, 0);
  struct Case {
    const char* what;
    double x, obj;
    double meeting, place;
  };
  // The two functions must agree in each row: place_meeting gives 1 exactly where instance_place
  // returns an id instead of noone.
  const Case cases[] = {
      {"the parent finds the child", 15, static_cast<double>(parent), 1, static_cast<double>(kid.id)},
      {"the child itself", 15, static_cast<double>(child), 1, static_cast<double>(kid.id)},
      {"nothing there", 100, static_cast<double>(parent), 0, kNoone},
      {"by instance id", 35, static_cast<double>(other.id), 1, static_cast<double>(other.id)},
      {"an id elsewhere", 15, static_cast<double>(other.id), 0, kNoone},
      {"all: the first in list order", 25, kAll, 1, static_cast<double>(kid.id)},
      {"self never meets itself", 0, kSelf, 0, kNoone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(self, "place_meeting", {c.x, 0.0, c.obj}), c.meeting) << c.what;
    EXPECT_EQ(run(self, "instance_place", {c.x, 0.0, c.obj}), c.place) << c.what;
  }
  // kOther stands for the instance passed as other, so the same place gives 1 with it and 0
  // without it.
  EXPECT_EQ(run(self, "place_meeting", {35.0, 0.0, kOther}, &other), 1);
  EXPECT_EQ(run(self, "place_meeting", {15.0, 0.0, kOther}, &other), 0);
  EXPECT_EQ(run(self, "place_meeting", {35.0, 0.0, kOther}, nullptr), 0);
  other.marked = true;  // being destroyed
  // The place at 35 touches nothing but the marked instance, so skipping it leaves noone.
  EXPECT_EQ(run(self, "instance_place", {35.0, 0.0, kAll}), kNoone);
}

// A snap of 0 or less switches off the check for that axis. The y of 20.0005 still counts as a
// multiple of 20, so a small deviation is tolerated, but it is about 4 away from any multiple of
// 8. For x, 32 is halfway between multiples of 64 and fails.
TEST_F(PlaceTest, SnappedToTheGrid) {
  CInstance& self = place_sprite(square, 32, 20.0005);
  struct Case {
    double hsnap, vsnap, snapped;
  };
  const Case cases[] = {{0, 0, 1}, {16, 0, 1}, {16, 20, 1}, {16, 8, 0}, {-5, 3, 0}, {64, 0, 0}, {-1, -1, 1}};
  for (const Case& c : cases) EXPECT_EQ(run(self, "place_snapped", {c.hsnap, c.vsnap}), c.snapped) << c.hsnap << "," << c.vsnap;
}

// The ring fills a 5 by 5 box but is hollow from 1 to 3 on both axes. A precise query inside the
// hole finds nothing, while the same query by bounding box finds the ring. The calling instance
// stands apart at 100 to 109, so the notme rows can aim at it alone.
TEST_F(PlaceTest, CollisionQueriesPreciseOrByBoxAndNotMe) {
  const std::int32_t ring_object = add_object(add_mask_sprite({"#####", "#...#", "#...#", "#...#", "#####"}));
  CInstance& self = place_sprite(square, 100, 100);
  CInstance& ring = place(ring_object, 0, 0);
  // Kept as double because the table below is brace-initialised, and an int variable there would
  // be a narrowing conversion.
  const double r = ring.id, s = self.id, all = kAll, noone = kNoone;
  struct Case {
    const char* name;
    std::vector<double> args;  // shape arguments; obj, prec and notme follow
    double obj, precise, notme, found;
  };
  // The corners of a rectangle may come in any order: 3, 3 to -2, 1 spans x -2 to 3 and crosses
  // the left column of the ring. The circle of radius 1 around 2, 2 stays in the hole, while 2.6
  // reaches the rim. The line from 1, 3 to 3, 6 leaves the hole through the bottom row.
  const Case cases[] = {
      {"collision_point", {2, 2}, all, 1, 0, noone},
      {"collision_point", {2, 2}, all, 0, 0, r},
      {"collision_point", {4, 2}, static_cast<double>(ring_object), 1, 0, r},
      {"collision_point", {105, 105}, all, 1, 0, s},
      {"collision_point", {105, 105}, all, 1, 1, noone},
      {"collision_rectangle", {1, 1, 3, 3}, all, 1, 0, noone},
      {"collision_rectangle", {3, 3, -2, 1}, all, 1, 0, r},
      {"collision_rectangle", {3, 3, 200, 200}, all, 1, 1, r},
      {"collision_ellipse", {1, 1, 3, 3}, all, 1, 0, noone},
      {"collision_ellipse", {1, 1, 3, 3}, all, 0, 0, r},
      {"collision_circle", {2, 2, 1}, all, 1, 0, noone},
      {"collision_circle", {2, 2, 2.6}, all, 1, 0, r},
      {"collision_circle", {4, 4, 0}, all, 1, 0, r},   // radius 0: the point
      {"collision_circle", {3, 3, 0}, all, 1, 0, noone},
      {"collision_line", {1, 1, 3, 3}, all, 1, 0, noone},
      {"collision_line", {1, 3, 3, 6}, all, 1, 0, r},
      {"collision_line", {-10, 105, 200, 105}, all, 1, 1, noone},
      {"collision_line", {-10, 105, 200, 105}, all, 1, 0, s},
      {"collision_point", {2, 2}, kSelf, 0, 0, noone},  // no self here
  };
  for (const Case& c : cases) {
    // The arguments are assembled by hand because the number of shape values varies from row to
    // row, and call_as accepts only an initializer list. The largest shapes use four values, so
    // with the three that follow argc reaches 7, which must fit in kMaxArguments.
    RValue args[kMaxArguments];
    int argc = 0;
    for (double a : c.args) args[argc++] = a;
    args[argc++] = c.obj, args[argc++] = c.precise, args[argc++] = c.notme;
    RValue result;
    call_builtin_function(find_builtin_function(c.name), &self, nullptr, argc, args, result);
    EXPECT_EQ(result.real, c.found) << c.name << " at " << c.args[0] << "," << c.args[1];
  }
}

// The boxes cover 0 to 9 and 5 to 14 on both axes. The point 7, 7 lies in both and gives the
// instance placed first, while 12, 12 lies only in the second.
TEST_F(PlaceTest, PositionsContainingAPoint) {
  const std::int32_t box = add_object(square);
  CInstance& self = place(box, 0, 0);
  CInstance& second = place(box, 5, 5);
  EXPECT_EQ(run(self, "position_empty", {50.0, 50.0}), 1);
  EXPECT_EQ(run(self, "position_empty", {2.0, 2.0}), 0);
  EXPECT_EQ(run(self, "instance_position", {7.0, 7.0, static_cast<double>(box)}), self.id);  // self is not skipped
  EXPECT_EQ(run(self, "instance_position", {12.0, 12.0, static_cast<double>(box)}), second.id);
  EXPECT_EQ(run(self, "instance_position", {30.0, 30.0, static_cast<double>(box)}), kNoone);
  EXPECT_EQ(run(self, "position_meeting", {12.0, 12.0, kSelf}), 0);
  EXPECT_EQ(run(self, "position_meeting", {12.0, 12.0, kOther}, &second), 1);
  EXPECT_EQ(run(self, "position_meeting", {2.0, 2.0, kSelf}), 1);
}

TEST_F(PlaceTest, NearestAndFurthestByPosition) {
  const std::int32_t ball = add_object(square), other_kind = add_object();
  CInstance& self = place(other_kind, 0, 0);
  CInstance& a = place(ball, 10, 0);
  CInstance& b = place(ball, 0, 10);  // as near as a
  CInstance& c = place(ball, 30, 40);
  // An unknown object index, such as the one five past other_kind below, finds noone, just as an
  // instance id does.
  const double obj = ball;
  EXPECT_EQ(run(self, "instance_nearest", {0.0, 0.0, obj}), a.id);  // the first wins ties
  EXPECT_EQ(run(self, "instance_furthest", {0.0, 0.0, obj}), c.id);
  EXPECT_EQ(run(self, "instance_nearest", {30.0, 38.0, obj}), c.id);
  // From 30, 40 the distance to a is about 44.7 and to b about 42.4, so a wins here without a tie.
  EXPECT_EQ(run(self, "instance_furthest", {30.0, 40.0, obj}), a.id);
  EXPECT_EQ(run(self, "instance_nearest", {0.0, 0.0, kAll}), self.id);  // self is not skipped
  EXPECT_EQ(run(self, "instance_nearest", {0.0, 0.0, static_cast<double>(c.id)}), kNoone);  // an id: noone
  EXPECT_EQ(run(self, "instance_nearest", {0.0, 0.0, static_cast<double>(other_kind + 5)}), kNoone);
  a.marked = true;
  EXPECT_EQ(run(self, "instance_nearest", {0.0, 0.0, obj}), b.id);
}

// A parent object stands for its descendants too, so par counts p and k, while chi counts k alone.
// The second argument of instance_find counts matches from 0; for an instance id the only valid
// index is 0. The marked instance is left out whether it is looked up by object, by id or as
// other.
TEST_F(PlaceTest, FindExistsAndNumber) {
  const std::int32_t parent = add_object(), child = add_object(-1, parent), empty = add_object();
  CInstance& p = place(parent, 0, 0);
  CInstance& k = place(child, 0, 0);
  CInstance& gone = place(child, 0, 0);
  gone.marked = true;
  const double par = parent, chi = child, emp = empty;
  EXPECT_EQ(run(p, "instance_find", {par, 0.0}), p.id);
  EXPECT_EQ(run(p, "instance_find", {par, 1.0}), k.id);
  EXPECT_EQ(run(p, "instance_find", {par, 2.0}), kNoone);  // the marked one is skipped
  EXPECT_EQ(run(p, "instance_find", {par, -1.0}), kNoone);
  EXPECT_EQ(run(p, "instance_find", {static_cast<double>(k.id), 0.0}), k.id);
  EXPECT_EQ(run(p, "instance_find", {static_cast<double>(k.id), 1.0}), kNoone);
  EXPECT_EQ(run(p, "instance_number", {par}), 2);
  EXPECT_EQ(run(p, "instance_number", {chi}), 1);
  EXPECT_EQ(run(p, "instance_number", {emp}), 0);
  EXPECT_EQ(run(p, "instance_number", {kAll}), 2);
  EXPECT_EQ(run(p, "instance_number", {static_cast<double>(gone.id)}), 0);
  EXPECT_EQ(run(p, "instance_number", {kSelf}), 1);
  EXPECT_EQ(run(p, "instance_number", {kOther}), 0);
  EXPECT_EQ(run(p, "instance_exists", {chi}), 1);
  EXPECT_EQ(run(p, "instance_exists", {emp}), 0);
  EXPECT_EQ(run(p, "instance_exists", {kOther}, &gone), 0);
  EXPECT_EQ(run(p, "instance_exists", {kOther}, &k), 1);
}

TEST_F(PlaceTest, DistancesFromTheBoundingBox) {
  const std::int32_t box = add_object(square), none = add_object();
  CInstance& self = place(box, 0, 0);  // box 0..9
  CInstance& far = place(box, 29, 49);
  struct Case {
    double x, y, distance;
  };
  // Distances run from the edges of the box, here 0 and 9. The point 12, 13 is 3 and 4 away from
  // them, which gives 5, and 9.5 gives 0.5 because the distance is not rounded to pixels.
  const Case points[] = {{5, 5, 0}, {12, 5, 3}, {-4, 5, 4}, {12, 13, 5}, {9.5, 9, 0.5}};
  for (const Case& c : points) EXPECT_DOUBLE_EQ(run(self, "distance_to_point", {c.x, c.y}), c.distance);
  // The gaps between the boxes are 29 - 9 = 20 and 49 - 9 = 40. The caller is an instance of the
  // same object and must be left out, or the answer would be 0. If no other instance matches, the
  // result is 1000000.
  EXPECT_DOUBLE_EQ(run(self, "distance_to_object", {static_cast<double>(box)}), std::hypot(20, 40));
  EXPECT_EQ(run(self, "distance_to_object", {static_cast<double>(none)}), 1000000);
  EXPECT_EQ(run(self, "distance_to_object", {kOther}, nullptr), 1000000);
  EXPECT_EQ(run(self, "distance_to_object", {kOther}, &self), 1000000);
  // Added late, because an earlier touching box would turn the distance to the object above into
  // 0. It shares column 9 with the caller; asking for far by its id still ignores it.
  place(box, 9, 0);  // touching
  EXPECT_EQ(run(self, "distance_to_object", {kAll}), 0);
  EXPECT_DOUBLE_EQ(run(self, "distance_to_object", {static_cast<double>(far.id)}), std::hypot(20, 40));
}

}  // namespace
}  // namespace vx::test
