// Moving the calling instance: into contact, out of the way, bouncing, wrapping,
// snapping and random places; deactivation by region and object; sleep.
#include <gtest/gtest.h>

#include "library/function_call.h"
#include "library/random_generator.h"
#include "runner/run_main.h"
#include "runner/runner_builtins.h"
#include "world/mask_fixture.h"
#include "world/room_main.h"
#include "world/step_hooks.h"

namespace vx::test {
namespace {

// Runs the motion built-ins by name on instances placed in a world that MaskTest sets up. This
// fixture adds what movement needs on top of it: the registered functions, the object and room
// lists, a 10-pixel square for the movers and a solid object for the walls. A test places its
// instances, calls run() and then reads position, speed or the list of active instances.
class MotionTest : public MaskTest {
 protected:
  void SetUp() override {
    MaskTest::SetUp();
    register_all_functions();
    set_object_list(&game_data().resources.objects);
    // The lambda captures nothing, so it reaches the running fixture through current instead of
    // this. Messages therefore land in the errors list of the test that caused them.
    script_host().report_error = [](std::string_view message, bool) { current->errors.emplace_back(message); };
    square = add_square_sprite(10);
    wall_object = add_object(add_square_sprite(10));
    // Solidity is set on the object, so instances made by wall() block the _solid variants without
    // further setup.
    object_get(wall_object)->solid = true;
    game_data().resources.rooms.clear();
    set_room_list(&game_data().resources.rooms);
  }
  void TearDown() override {
    // The room states go first, while the rooms they were made for still exist.
    free_room_states();
    game_data().resources.rooms.clear();
    MaskTest::TearDown();
  }
  // Width and height must be set before the move, because room is empty once the list owns it. The
  // states are reset after the add, so the new room is already in the list when it is entered.
  void enter_room_of(std::int32_t width, std::int32_t height) {
    auto room = std::make_unique<CRoom>();
    room->width = width;
    room->height = height;
    const std::int32_t index = game_data().resources.rooms.add(std::move(room));
    reset_room_states();
    enter_room(index, false);
  }
  CInstance& wall(double x, double y) { return place(wall_object, x, y); }
  // Drops the result and passes no other instance; tests that need a return value use call_as
  // directly.
  void run(CInstance& self, std::string_view name, std::initializer_list<Arg> args) { call_as(&self, nullptr, name, args); }
  std::int32_t square = -1, wall_object = -1;
};

// The mover is 10 pixels wide and the wall covers x 50 to 59. Moving right from 0, the box at x 40
// covers 40 to 49 and is still free, while 41 would touch column 50, so the move ends at 40.
// Direction 90 goes up, towards smaller y.
TEST_F(MotionTest, ContactStopsBeforeTheFirstCollision) {
  wall(50, 0);
  place_sprite(square, 0, 30).solid = false;  // not solid: only the _all variants stop at it
  struct Case {
    const char* what;
    const char* function;
    double x, y, direction, maxdist;
    double x_after, y_after;
  };
  // A maxdist of 0 or less falls back to 1000 pixels, which is where -950 comes from: starting at
  // y 50 and going up with nothing solid in the way gives 50 - 1000. The outside rows work the
  // other way round and stop at the first free place, so 45 moved left ends at 40.
  const Case cases[] = {
      {"up to the wall", "move_contact_solid", 0, 0, 0, 0, 40, 0},
      {"no limit below 0 either", "move_contact_solid", 0, 0, 0, -5, 40, 0},
      {"at most maxdist pixels", "move_contact_solid", 0, 0, 0, 5, 5, 0},
      {"already in the wall: no move", "move_contact_solid", 45, 0, 0, 0, 45, 0},
      {"solid ignores the other block", "move_contact_solid", 0, 50, 90, 0, 0, -950},
      {"all stops at it", "move_contact_all", 0, 50, 90, 0, 0, 40},
      {"out of the wall to the left", "move_outside_solid", 45, 0, 180, 0, 40, 0},
      {"already outside: no move", "move_outside_all", 20, 0, 180, 0, 20, 0},
      {"out of the block downwards", "move_outside_all", 0, 35, 270, 0, 0, 40},
  };
  for (const Case& c : cases) {
    CInstance& self = place_sprite(square, c.x, c.y);
    run(self, c.function, {c.direction, c.maxdist});
    EXPECT_NEAR(self.x, c.x_after, 1e-9) << c.what;
    EXPECT_NEAR(self.y, c.y_after, 1e-9) << c.what;
    // Takes the finished mover out of later collision checks. The "all stops at it" row leaves its
    // mover at 0, 40, which is just where the last row has to end up, so an unmarked one would
    // still be in its way.
    self.marked = true;
  }
  // These two calls depend on their order: the first leaves the instance touching the wall at 40,
  // and the second starts from there.
  CInstance& self = place_sprite(square, 45, 0);
  run(self, "move_contact", {180.0});  // in the wall: moves out
  EXPECT_EQ(self.x, 40);
  run(self, "move_contact", {0.0});  // free: moves into contact (it already is)
  EXPECT_EQ(self.x, 40);
}

// The bounce tries the horizontal step, the vertical step and then both together. From 38 with
// hspeed 4 the box would cover 42 to 51 and hit the wall at 50, so hspeed changes sign; a
// component that is free by itself keeps its sign.
TEST_F(MotionTest, BounceNegatesTheBlockedComponents) {
  wall(50, 0);   // to the right
  wall(0, 50);   // below
  wall(50, 50);  // on the diagonal
  struct Case {
    const char* what;
    double x, y, hspeed, vspeed;
    double hspeed_after, vspeed_after;
  };
  // In the diagonal row neither single step hits anything, since the walls at 50, 0 and 0, 50 are
  // outside the rows and columns the mover crosses. Both steps together reach 42 to 51 on both
  // axes and touch the wall at 50, 50, so both speeds are negated.
  const Case cases[] = {
      {"horizontal blocked only", 38, 0, 4, -3, -4, -3},
      {"vertical blocked only", 0, 38, 3, 4, 3, -4},
      {"nothing blocked", 20, 20, 3, 3, 3, 3},
      {"only the diagonal blocked", 38, 38, 4, 4, -4, -4},
  };
  for (const Case& c : cases) {
    CInstance& self = place_sprite(square, c.x, c.y);
    self.set_hspeed(c.hspeed);
    self.set_vspeed(c.vspeed);
    run(self, "move_bounce_solid", {0.0});
    EXPECT_DOUBLE_EQ(self.hspeed, c.hspeed_after) << c.what;
    EXPECT_DOUBLE_EQ(self.vspeed, c.vspeed_after) << c.what;
    // The last row leaves its mover at 38, 38, where the corner instance is placed next; unmarked,
    // it would count as a hit for move_bounce_all.
    self.marked = true;
  }
  // In a corner both are blocked.
  CInstance& corner = place_sprite(square, 38, 38);
  // Added after the loop, because these two walls would turn the diagonal row into a blocked
  // corner.
  wall(50, 38);
  wall(38, 50);
  corner.set_hspeed(4);
  corner.set_vspeed(4);
  run(corner, "move_bounce_all", {0.0});
  EXPECT_EQ(corner.hspeed, -4);
  EXPECT_EQ(corner.vspeed, -4);
}

// The argument 1 selects the advanced bounce, which works on the direction instead of on separate
// components. The wall spans y -100 to 99, so its ends are far from the mover and the contact is a
// plain vertical face. At x 37 with speed 4 the box would reach column 50, so the bounce does take
// place.
TEST_F(MotionTest, AdvancedBounceOffAFlatWallReversesTheDirection) {
  const std::int32_t tall = add_object(add_mask_sprite(std::vector<std::string>(200, std::string(10, '#'))));
  object_get(tall)->solid = true;
  place(tall, 50, -100);
  CInstance& self = place_sprite(square, 37, 0);
  self.set_direction(0);
  self.set_speed(4);
  run(self, "move_bounce_solid", {1.0});
  EXPECT_EQ(self.get_direction(), 180);
  // Stuck in the wall: back to the previous position first.
  CInstance& stuck = place_sprite(square, 45, 0);
  // At 45 the box already overlaps the wall, so there is no free side to bounce from; x 30 is a
  // free place to return to.
  stuck.xprevious = 30;
  stuck.set_direction(0);
  stuck.set_speed(4);
  run(stuck, "move_bounce_solid", {1.0});
  EXPECT_EQ(stuck.x, 30);
}

TEST_F(MotionTest, WrapSnapAndSpeeds) {
  enter_room_of(640, 480);
  struct Case {
    double x, y;
    bool hor, vert;
    double margin, x_after, y_after;
  };
  // An instance wraps only when it is strictly past the edge plus margin, and it then shifts by
  // the room size plus twice the margin. So 640 stays, 641 becomes 1, and -30 with margin 20
  // becomes -30 + 640 + 40 = 650. With vert off, y -5 is left alone.
  const Case cases[] = {
      {-1, -5, true, false, 0, 639, -5}, {640, 10, true, true, 0, 640, 10}, {641, 481, true, true, 0, 1, 1},
      {-30, 10, true, true, 20, 650, 10}, {-10, 10, true, true, 20, -10, 10},
  };
  for (const Case& c : cases) {
    CInstance& self = place_sprite(square, c.x, c.y);
    run(self, "move_wrap", {c.hor ? 1.0 : 0.0, c.vert ? 1.0 : 0.0, c.margin});
    EXPECT_EQ(self.x, c.x_after) << c.x << "," << c.y;
    EXPECT_EQ(self.y, c.y_after) << c.x << "," << c.y;
  }

  CInstance& self = place_sprite(square, 21, 24);
  // A snap of 0 leaves that axis untouched, so x stays 21 here. Halves round to the even multiple,
  // which is why 24 and 40 both end at 32 with a step of 16.
  run(self, "move_snap", {0.0, 16.0});
  EXPECT_EQ(self.x, 21);
  EXPECT_EQ(self.y, 32);  // 1.5 rounds to 2
  self.set_position(21, 40);
  run(self, "move_snap", {10.0, 16.0});
  EXPECT_EQ(self.x, 20);
  EXPECT_EQ(self.y, 32);  // 2.5 rounds to 2

  // The direction reads back in the range from 0 up to 360, so -90 becomes 270, which is down and
  // gives a positive vspeed. Adding 4 to the right then gives the vector 4, 3 with length 5.
  run(self, "motion_set", {-90.0, 3.0});
  EXPECT_EQ(self.get_direction(), 270);
  EXPECT_EQ(self.vspeed, 3);
  run(self, "motion_add", {0.0, 4.0});
  EXPECT_DOUBLE_EQ(self.get_speed(), 5);
  // From the origin the target is 50 away, so speed 10 splits into 30/50 and 40/50 of it: 6 and 8.
  self.set_position(0, 0);
  run(self, "move_towards_point", {30.0, 40.0, 10.0});
  EXPECT_DOUBLE_EQ(self.hspeed, 6);
  EXPECT_DOUBLE_EQ(self.vspeed, 8);
}

TEST_F(MotionTest, RandomPlacesAreFreeSnappedAndInsideTheRoom) {
  enter_room_of(200, 100);
  wall(100, 0);
  set_random_seed(1234);
  for (int round = 0; round < 50; ++round) {
    // The start 5, 5 is on neither grid, so a call that failed to move the instance would fail the
    // modulo checks below.
    CInstance& self = place_sprite(square, 5, 5);
    run(self, "move_random", {16.0, 8.0});
    EXPECT_EQ(static_cast<int>(self.x) % 16, 0);
    EXPECT_EQ(static_cast<int>(self.y) % 8, 0);
    EXPECT_GE(self.bbox_left, 0);
    EXPECT_LE(self.bbox_right, 200);
    EXPECT_LE(self.bbox_bottom, 100);
    EXPECT_EQ(call_as(&self, nullptr, "place_free", {self.x, self.y}).real, 1);
    self.marked = true;
  }
  // A room full of wall: the instance stays.
  const std::int32_t cover = add_object(add_square_sprite(300));
  // The cover spans 0 to 299 on both axes and the room is 200 by 100, so no free place exists and
  // the search has to give up.
  object_get(cover)->solid = true;
  place(cover, 0, 0);
  CInstance& stuck = place_sprite(square, 5, 5);
  run(stuck, "move_random", {0.0, 0.0});
  EXPECT_EQ(stuck.x, 5);
}

// The calls build on one another, so each expected list follows from the state left by the call
// before it. Region arguments are left, top, width and height; the deactivating call then takes
// inside and notme.
TEST_F(MotionTest, DeactivationByRegionObjectAndId) {
  const std::int32_t thing = add_object(square), bare = add_object();
  CInstance& self = place(thing, 10, 10);       // box 10..19
  CInstance& near = place(thing, 50, 50);       // inside the region
  CInstance& far = place(thing, 300, 300);      // outside
  CInstance& loose = place(bare, 60, 60);       // no sprite: by its position
  CInstance& edge = place(thing, 95, 95);       // box 95..104 reaches into the region
  // Returns ids in list order, so the comparisons check order as well as membership. Reactivated
  // instances go to the end, which is why near and loose follow far after the first activation.
  const auto active = [&] {
    std::vector<std::int32_t> ids;
    for (std::int32_t k = 0; k < room_instances().count(); ++k) ids.push_back(room_instances().at(k)->id);
    return ids;
  };
  run(self, "instance_deactivate_region", {0.0, 0.0, 100.0, 100.0, 1.0, 1.0});  // inside, not me
  EXPECT_EQ(active(), (std::vector<std::int32_t>{self.id, far.id}));
  run(self, "instance_activate_region", {40.0, 40.0, 30.0, 30.0, 1.0});
  EXPECT_EQ(active(), (std::vector<std::int32_t>{self.id, far.id, near.id, loose.id}));
  run(self, "instance_deactivate_region", {0.0, 0.0, 100.0, 100.0, 0.0, 0.0});  // outside
  EXPECT_EQ(active(), (std::vector<std::int32_t>{self.id, near.id, loose.id}));
  run(self, "instance_activate_all", {});
  EXPECT_EQ(room_instances().count(), 5);
  run(self, "instance_deactivate_object", {static_cast<double>(thing)});
  EXPECT_EQ(active(), (std::vector<std::int32_t>{loose.id}));
  run(self, "instance_activate_object", {static_cast<double>(edge.id)});
  EXPECT_EQ(active(), (std::vector<std::int32_t>{loose.id, edge.id}));
  run(self, "instance_deactivate_all", {1.0});
  EXPECT_EQ(active(), std::vector<std::int32_t>{});  // self is deactivated already, so not kept
  run(self, "instance_activate_object", {static_cast<double>(kInstanceAll)});
  // Now self is active again when the call runs, so notme keeps it, unlike in the previous
  // deactivate_all.
  run(self, "instance_deactivate_all", {1.0});
  EXPECT_EQ(active(), (std::vector<std::int32_t>{self.id}));
  run(self, "instance_activate_all", {});
  run(self, "instance_deactivate_object", {static_cast<double>(kInstanceSelf)});
  EXPECT_EQ(room_instances().count(), 4);
  EXPECT_TRUE(self.deactivated);
}

TEST_F(MotionTest, InstanceSpriteAndSleep) {
  CInstance& self = place_sprite(square, 0, 0);
  run(self, "instance_sprite", {99.0});
  EXPECT_EQ(errors, (std::vector<std::string>{"Setting instance to non-existing sprite: 99"}));
  EXPECT_EQ(self.sprite_index, square);

  // Static because the captureless lambda must reach it. The start value -1 cannot be mistaken for
  // a wait of 0. The argument is in milliseconds, so 12.3456 is 12345.6 microseconds and rounds to
  // 12346.
  static std::int64_t waited = -1;
  step_clock().wait_us = [](std::int64_t us) { waited = us; };
  call("sleep", {12.3456});
  EXPECT_EQ(waited, 12346);
  // Puts the clock back so that later tests do not wait through this lambda.
  reset_step_clock();
}

}  // namespace
}  // namespace vx::test
