// An instance on a path: starting, one advance per step with speed, scale and
// orientation, every end action, and the path functions around it.
#include <gtest/gtest.h>

#include <cmath>

#include "library/function_call.h"
#include "library/path_main.h"
#include "runner/runner_builtins.h"
#include "world/instance_fixture.h"

namespace vx::test {
namespace {

// Moves instances along paths and compares place, fraction and end signal after each step.
// add_path puts a computed path into the shared resource list and returns its index, walker makes
// an instance, start_path ties the two together, and expect_steps calls advance_on_path
// repeatedly, with the progress kept in the instance between calls. The last test works through
// the script functions instead, whose messages land in the fixture's errors. The paths live in
// global data, so they are cleared before and after each test.
class PathFollow : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    game_data().resources.paths.clear();
    register_all_functions();
    // The handler captures nothing and reaches the error list through current; the flag that comes
    // with the message is ignored.
    script_host().report_error = [](std::string_view message, bool) { current->errors.emplace_back(message); };
  }
  void TearDown() override {
    game_data().resources.paths.clear();
    InstanceTest::TearDown();
  }
  std::int32_t add_path(std::vector<RPathPoint> points, int kind = 0, bool closed = false, int precision = 4) {
    auto path = std::make_unique<CPath>();
    path->points = std::move(points);
    path->kind = kind;
    path->closed = closed;
    path->precision = precision;
    // Curve and length must be computed before the path is used, since start_path refuses a path
    // without length. The list then takes ownership, and callers get just the index.
    path->recompute();
    return game_data().resources.paths.add(std::move(path));
  }
  // The default position (500, 500) lies on none of the paths added in these tests, so a
  // coordinate on the path shows that start_path placed the instance.
  CInstance& walker(double x = 500, double y = 500) { return create_instance_quietly(add_object(), x, y); }

  // The expected state after one advance: position is the fraction of the path from 0 to 1, and
  // ended is the return value of advance_on_path, true on the step that reaches or passes an end.
  struct Step {
    double x, y, position;
    bool ended;
  };
  // Advances once per expected step and compares.
  void expect_steps(CInstance& i, const std::vector<Step>& steps, const char* what) {
    // Each step builds on the one before, so the instance must be freshly started when this is
    // called, and one wrong step usually shows in the later ones too.
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const bool ended = advance_on_path(i);
      EXPECT_NEAR(i.x, steps[k].x, 1e-9) << what << " step " << k + 1;
      EXPECT_NEAR(i.y, steps[k].y, 1e-9) << what << " step " << k + 1;
      EXPECT_NEAR(i.path_position, steps[k].position, 1e-12) << what << " step " << k + 1;
      EXPECT_EQ(ended, steps[k].ended) << what << " step " << k + 1;
    }
  }
};

TEST_F(PathFollow, StartPlacesOrKeepsTheInstance) {
  const std::int32_t line = add_path({{100, 50, 100}, {200, 50, 100}});
  CInstance& a = walker();
  start_path(a, line, 10, kPathStop, false, 1, 0);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.path_origin_x, 100);
  EXPECT_EQ(a.path_position, 0);
  CInstance& backwards = walker();
  // A negative speed walks from the end towards the start, so the instance is placed at fraction
  // 1.
  start_path(backwards, line, -10, kPathStop, false, 1, 0);
  EXPECT_EQ(backwards.x, 200);  // the last point
  EXPECT_EQ(backwards.path_position, 1);
  EXPECT_EQ(backwards.path_positionprevious, 1);
  EXPECT_EQ(backwards.path_origin_x, 100);  // where the first point lies
  CInstance& relative = walker(7, 8);
  // Relative leaves the instance where it stands and makes that position the origin of the path.
  start_path(relative, line, 10, kPathStop, true, 1, 0);
  EXPECT_EQ(relative.x, 7);
  EXPECT_EQ(relative.path_origin_y, 8);

  struct Refused {
    const char* what;
    std::int32_t path;
    double scale;
  };
  // A single point gives a curve of length 0, by which a step in pixels could not be divided.
  const std::int32_t point = add_path({{5, 5, 100}});
  const Refused refused[] = {{"missing path", 99, 1}, {"no length", point, 1}, {"negative scale", line, -1}};
  for (const Refused& r : refused) {
    CInstance& i = walker();
    start_path(i, r.path, 10, kPathStop, false, r.scale, 0);
    EXPECT_EQ(i.path_index, -1) << r.what;
    EXPECT_FALSE(advance_on_path(i)) << r.what;
  }
  // path_end clears the index and nothing else.
  a.path_position = 0.4;
  call_as(&a, nullptr, "path_end", {});
  EXPECT_EQ(a.path_index, -1);
  EXPECT_EQ(a.path_position, 0.4);
}

TEST_F(PathFollow, EveryEndAction) {
  const std::int32_t line = add_path({{0, 0, 100}, {100, 0, 100}});  // length 100
  struct Case {
    const char* what;
    std::int32_t action;
    double speed;
    std::vector<Step> steps;
  };
  // At speed 40 the third step comes to 1.2. Stop cuts it to 1, restart and continue carry 0.2
  // over, and reverse mirrors it to 2 - 1.2 = 0.8. Continue also moves the origin by the path's
  // displacement of 100, so x is 100 + 20 = 120.
  const Case cases[] = {
      {"stop", kPathStop, 40, {{40, 0, 0.4, false}, {80, 0, 0.8, false}, {100, 0, 1, true}}},
      {"restart", kPathRestart, 40, {{40, 0, 0.4, false}, {80, 0, 0.8, false}, {20, 0, 0.2, true}}},
      {"continue", kPathContinue, 40, {{40, 0, 0.4, false}, {80, 0, 0.8, false}, {120, 0, 0.2, true}, {160, 0, 0.6, false}}},
      {"reverse", kPathReverse, 40, {{40, 0, 0.4, false}, {80, 0, 0.8, false}, {80, 0, 0.8, true}, {40, 0, 0.4, false}}},
      {"an unknown action stops", 9, 60, {{60, 0, 0.6, false}, {100, 0, 1, true}}},
      {"stop going backwards ends at the end", kPathStop, -60, {{40, 0, 0.4, false}, {100, 0, 1, true}}},
      {"continue going backwards", kPathContinue, -60, {{40, 0, 0.4, false}, {-20, 0, 0.8, true}}},
      {"reverse going backwards", kPathReverse, -60, {{40, 0, 0.4, false}, {20, 0, 0.2, true}, {80, 0, 0.8, false}}},
      // Landing exactly on the start going backwards turns there, as passing it does.
      {"reverse onto the start", kPathReverse, -50, {{50, 0, 0.5, false}, {0, 0, 0, true}, {50, 0, 0.5, false}}},
      {"restart onto the start", kPathRestart, -50, {{50, 0, 0.5, false}, {100, 0, 1, true}, {50, 0, 0.5, false}}},
  };
  for (const Case& c : cases) {
    CInstance& i = walker();
    // A negative speed starts at fraction 1, so -60 gives 0.4 and then -0.2. Continue turns that
    // into 0.8 from an origin moved to -100, hence x = -20. Reverse mirrors it to 0.2 and walks
    // forward from there. Stop sets fraction 1 in either direction.
    start_path(i, line, c.speed, c.action, false, 1, 0);
    expect_steps(i, c.steps, c.what);
  }
  CInstance& stopped = walker();
  start_path(stopped, line, 60, kPathStop, false, 1, 0);
  // The second advance passes the end at 1.2 and sets path_index to -1, so a third has no path to
  // follow.
  advance_on_path(stopped);
  advance_on_path(stopped);
  EXPECT_EQ(stopped.path_index, -1);
  EXPECT_FALSE(advance_on_path(stopped));  // the end is reached once
}

TEST_F(PathFollow, MotionFollowsTheDisplacementAndStops) {
  const std::int32_t line = add_path({{0, 0, 100}, {0, 100, 100}});
  CInstance& i = walker();
  start_path(i, line, 10, kPathStop, false, 1, 0);
  advance_on_path(i);
  // The advance sets the position itself and leaves the speed and its components at 0; just the
  // direction is taken from the displacement, here (0, 10).
  EXPECT_EQ(i.get_speed(), 0);
  EXPECT_EQ(i.hspeed, 0);
  EXPECT_EQ(i.vspeed, 0);
  EXPECT_EQ(i.get_direction(), 270);  // moving down
  EXPECT_EQ(i.y, 10);
}

TEST_F(PathFollow, PointSpeedsScaleAndOrientation) {
  // The point speed halves the pace; scale 2 doubles the distances and halves the pace
  // along the fraction; orientation 90 turns the path to go up the screen.
  const std::int32_t slow = add_path({{0, 0, 50}, {100, 0, 50}});
  CInstance& i = walker(10, 10);
  start_path(i, slow, 20, kPathStop, true, 2, 90);
  // factor = 50 / (100 * 2) = 0.25: 20 * 0.25 / 100 = 0.05 per step; 5 path pixels, 10 room pixels.
  expect_steps(i, {{10, 0, 0.05, false}, {10, -10, 0.1, false}}, "slow, scaled, turned");

  // A closed smooth square (curve: the square of side 75 from (87.5, 12.5)), length 300:
  // at scale 2, speed 150 reaches a corner of the curve every step.
  const std::int32_t square =
      add_path({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}}, 1, true, 1);
  CInstance& s = walker(1000, 1000);
  // The factor is 100 / (100 * 2) = 0.5, so a step is 75 path pixels, 75 / 300 = 0.25 of the curve
  // and 150 room pixels. The fourth step lands exactly on 1, which restart reports as an end and
  // turns into 0.
  start_path(s, square, 150, kPathRestart, true, 2, 0);
  expect_steps(s, {{1000, 1150, 0.25, false}, {850, 1150, 0.5, false}, {850, 1000, 0.75, false}, {1000, 1000, 0, true}},
               "closed smooth, scale 2");
  CInstance& t = walker(0, 0);
  // Unturned, the curve goes 75 down and then 75 left from its start; turned by 180 that is 75 up
  // and then 75 right.
  start_path(t, square, 75, kPathRestart, true, 1, 180);  // turned half round: right becomes left
  expect_steps(t, {{0, -75, 0.25, false}, {75, -75, 0.5, false}}, "closed smooth, turned 180");
}

TEST_F(PathFollow, ScaleZeroAndDeletedPathsLeaveTheInstanceAlone) {
  const std::int32_t line = add_path({{0, 0, 100}, {100, 0, 100}});
  CInstance& i = walker();
  start_path(i, line, 10, kPathStop, false, 1, 0);
  // The field changes after the start, so the advance itself has to handle a scale of 0: it
  // returns false and x stays at the path's first point.
  i.path_scale = 0;
  EXPECT_FALSE(advance_on_path(i));
  EXPECT_EQ(i.x, 0);
  i.path_scale = 1;
  // An instance can hold the index of a deleted path, so the advance must look the path up each
  // time and not rely on the index alone.
  call("path_delete", {static_cast<double>(line)});
  EXPECT_FALSE(advance_on_path(i));
  EXPECT_EQ(i.path_index, line);  // the index stays
}

TEST_F(PathFollow, PathResourceFunctions) {
  const double p = call("path_add").real;
  EXPECT_EQ(text_of(call("path_get_name", {p})), "__newpath" + std::to_string(static_cast<int>(p)));
  EXPECT_EQ(text_of(call("path_name", {p + 1})), "<undefined>");
  call("path_add_point", {p, 0.0, 0.0, 100.0});
  call("path_add_point", {p, 30.0, 40.0, 50.0});
  // Open, the length is the single 3-4-5 leg of 50; closed, it would be 100.
  call("path_set_closed", {p, 0.0});
  EXPECT_EQ(call("path_get_length", {p}).real, 50);
  EXPECT_EQ(call("path_get_number", {p}).real, 2);
  EXPECT_EQ(call("path_get_closed", {p}).real, 0);
  EXPECT_EQ(call("path_get_point_speed", {p, 1.0}).real, 50);
  EXPECT_EQ(call("path_get_point_x", {p, 5.0}).real, 0);  // a missing point reads 0, 0, 1
  EXPECT_EQ(call("path_get_point_speed", {p, 5.0}).real, 1);
  // Half of 50 is 25 pixels, which gives x = 15 and a speed midway between 100 and 50.
  EXPECT_EQ(call("path_get_x", {p, 0.5}).real, 15);
  EXPECT_EQ(call("path_get_speed", {p, 0.5}).real, 75);
  call("path_set_precision", {p, 12.0});
  EXPECT_EQ(call("path_get_precision", {p}).real, 8);
  for (const char* f : {"path_get_length", "path_get_kind", "path_get_closed", "path_get_precision", "path_get_number"})
    EXPECT_EQ(call(f, {p + 7}).real, -1) << f;
  EXPECT_EQ(call("path_get_x", {p + 7, 0.5}).real, -1);
  EXPECT_EQ(call("path_exists", {p}).real, 1);

  // The copy is independent: it is appended to and cleared below, yet p still has length 50 when
  // it is assigned back later.
  const double copy = call("path_duplicate", {p}).real;
  EXPECT_EQ(call("path_get_length", {copy}).real, 50);
  call("path_append", {copy, p});
  EXPECT_EQ(call("path_get_number", {copy}).real, 4);
  call("path_clear_points", {copy});
  EXPECT_EQ(call("path_get_length", {copy}).real, 0);
  // The queries on missing paths and points above answered with substitute values and reported no
  // message.
  EXPECT_TRUE(errors.empty());

  EXPECT_EQ(call("path_delete", {copy}).real, 1);
  EXPECT_EQ(call("path_exists", {copy}).real, 0);
  EXPECT_EQ(call("path_duplicate", {copy}).real, 0);
  EXPECT_EQ(call("path_delete", {copy}).real, 0);
  call("path_append", {copy, p});
  call("path_append", {p, copy});
  // The index p + 50 has no entry in the list and is refused, while the deleted copy still has one
  // that can be filled.
  call("path_assign", {p + 50, p});
  // Assigning into the emptied entry gives it a path again.
  call("path_assign", {copy, p});
  EXPECT_EQ(call("path_get_length", {copy}).real, 50);
  // The messages come in call order, one for each of the five failed calls; the successful delete
  // and assign add none.
  EXPECT_EQ(errors, (std::vector<std::string>{"Trying to duplicate non-existing path.", "Trying to delete non-existing path.",
                                              "Appending to non-existing path.", "Appending a non-existing path.",
                                              "Error assigning a path."}));
}

}  // namespace
}  // namespace vx::test
