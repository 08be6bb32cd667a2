// Views that follow an instance: borders, the room's edges, speed limits, following
// by object or by id, and the view slots registered for the mouse mapping.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/graphics_window.h"
#include "runner/runner_shell.h"
#include "world/instance_list.h"
#include "world/object_main.h"
#include "world/room_class.h"
#include "world/room_draw.h"

namespace vx {
namespace {

class RoomViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_data().resources.objects.clear();
    game_data().resources.objects.add(std::make_unique<CObject>());
    room.width = 1000;
    room.height = 500;
    room.views_enabled = true;
    CView& v = room.views[0];
    v.visible = true;
    v.xview = 0, v.yview = 0, v.wview = 100, v.hview = 80;
    v.hborder = 30, v.vborder = 20;
    v.object_following = 0;
  }
  void TearDown() override {
    instances.clear();
    game_data().resources.objects.clear();
  }
  CInstance& place(double x, double y, std::int32_t id = 100001) {
    auto i = std::make_unique<CInstance>();
    i->id = id;
    i->object_index = 0;
    i->x = x;
    i->y = y;
    return instances.add(std::move(i));
  }
  CRoom room;
  CInstanceList instances;
};

TEST_F(RoomViewTest, FollowingKeepsTheBorderAndTheRoom) {
  struct Case {
    int xview, wview, hborder, hspeed, room_width;
    double x;
    int expected;
  };
  const Case cases[] = {
      {0, 100, 30, -1, 1000, 50, 0},       // inside the border: no move
      {0, 100, 30, -1, 1000, 130, 60},     // past the right border
      {500, 100, 30, -1, 1000, 510, 480},  // past the left border
      {0, 300, 200, -1, 1000, 400, 250},   // a border of half the view or more centres
      {0, 300, 30, -1, 200, 50, -100},     // wider than the room: its right edge wins
      {0, 100, 30, 4, 1000, 130, 4},       // at most 4 pixels a frame
      {100, 100, 30, 4, 1000, 20, 96},
      {0, 100, 30, -1, 1000, -50, 0},      // never left of the room
  };
  CInstance& player = place(0, 40);
  for (const Case& c : cases) {
    CView& v = room.views[0];
    v.xview = c.xview, v.wview = c.wview, v.hborder = c.hborder, v.hspeed = c.hspeed;
    room.width = c.room_width;
    player.x = c.x;
    update_views(room, instances);
    EXPECT_EQ(v.xview, c.expected) << c.x << " in " << c.wview;
  }
}

TEST_F(RoomViewTest, FollowsByIdAndNotWhenDeactivatedAndRegistersTheSlots) {
  room.views[1] = room.views[0];
  room.views[1].object_following = 100002;
  place(0, 40);
  place(600, 300, 100002);
  update_views(room, instances);
  EXPECT_EQ(room.views[0].xview, 0);
  EXPECT_EQ(room.views[1].xview, 530);  // 600 + 30 - 100
  EXPECT_EQ(room.views[1].yview, 240);  // 300 + 20 - 80
  const RViewSlots& slots = window_state().views;
  EXPECT_TRUE(slots.slot[1].used);
  EXPECT_EQ(slots.slot[1].view_x, 530);
  EXPECT_FALSE(slots.slot[2].used);

  instances.at(1)->deactivated = true;
  instances.at(1)->x = 900;
  update_views(room, instances);
  EXPECT_EQ(room.views[1].xview, 530);  // a deactivated instance is not followed

  room.views_enabled = false;
  update_views(room, instances);
  EXPECT_FALSE(window_state().views.slot[0].used);  // the slots are cleared
}

}  // namespace
}  // namespace vx
