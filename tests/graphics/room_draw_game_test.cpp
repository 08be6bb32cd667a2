// Rooms drawn by the real runner, headless: each game is played a few steps and the
// region saved after a step's drawing (--screenshot) is decoded and probed. Colours
// are compared per channel with a tolerance of 2 where blending rounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"

using namespace vx;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kBlack = 0xFF000000, kYellow = 0xFFFFFF00;

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB
  std::uint32_t at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
  }
};

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

::testing::AssertionResult pixel_is(const Shot& shot, int x, int y, std::uint32_t expected) {
  const std::uint32_t got = shot.at(x, y);
  if (near(got, expected)) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "pixel " << x << "," << y << " is " << std::hex << got << ", expected " << expected;
  return ::testing::AssertionFailure() << out.str();
}

class RoomDrawGame : public ::testing::Test {
 protected:
  // Plays `steps` steps and decodes the screenshot taken after step `shot_step`.
  Shot play(int steps, int shot_step) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    const std::string png = (dir / "shot.png").string();
    run = vx::testing::run_game(dir / "game", dir / "work",
                                {"--unpaced", "--max-steps", std::to_string(steps), "--screenshot",
                                 std::to_string(shot_step) + ":" + png});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Shot shot;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 4);
    if (!data) {
      ADD_FAILURE() << "no screenshot: " << run.err;
      return shot;
    }
    for (int i = 0; i < shot.width * shot.height; ++i) {
      const unsigned char* p = data + i * 4;
      shot.pixels.push_back(static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
    }
    stbi_image_free(data);
    return shot;
  }
  // The lines the game wrote with show_debug_message (debug mode writes them to stderr).
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(run.err);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Replaces the pixels of a background made by the builder.
  void paint_background(int index, std::vector<std::uint32_t> pixels) {
    b.later([index, pixels](CGameData& d) { d.resources.backgrounds.get(index)->image.pixels = pixels; });
  }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_room_draw"};
  vx::testing::RGameRun run;
};

TEST_F(RoomDrawGame, ColourLayersTilesInstancesAndDrawEvents) {
  const int check = b.add_background("bg_check", 2, 2);
  paint_background(check, {kWhite, kBlack, kBlack, kWhite});
  b.add_background("bg_red", 8, 8, kRed);
  b.add_sprite("spr_green", 8, 8, kGreen);
  b.add_sprite("spr_yellow", 8, 8, kYellow);
  b.add_sprite("spr_bar", 4, 2, kWhite);
  b.add_object("obj_over").sprite("spr_green").depth(5);
  b.add_object("obj_under").sprite("spr_yellow").depth(20);
  b.add_object("obj_level").sprite("spr_green").depth(10);
  // a draw event replaces the sprite: a white square 4 pixels in from the instance's place
  b.add_object("obj_drawn").sprite("spr_yellow").depth(0)
      .event(kEventDraw).code("draw_set_color(c_white); draw_rectangle(x + 4, y + 4, x + 9, y + 9, false);");
  b.add_object("obj_turned").sprite("spr_bar").depth(0);
  auto room = b.add_room("rm");
  room.size(200, 100)
      .tile("bg_red", 10, 10, 0, 0, 8, 8, 10)
      .instance("obj_over", 14, 10)    // above the tile: green over its right half
      .instance("obj_under", 6, 10)    // below it: red over the yellow's right half
      .instance("obj_level", 10, 30)   // equal depth: the instance first, the tile on top
      .tile("bg_red", 10, 30, 0, 0, 8, 8, 10)
      .instance("obj_drawn", 40, 10)
      .instance("obj_turned", 100, 40,
                "image_angle = 90; image_xscale = 2; image_blend = c_red; image_alpha = 0.5;")
      .layer(0, "bg_check")
      .code("background_x[0] = 1; background_y[0] = 60; background_xscale[0] = 2; background_yscale[0] = 2;"
            "background_vtiled[0] = false;");
  b.later([](CGameData& d) { d.resources.rooms.get(0)->background_color = 0xFF0000; });  // blue
  const Shot shot = play(2, 0);
  ASSERT_EQ(shot.width, 200);
  ASSERT_EQ(shot.height, 100);
  EXPECT_TRUE(pixel_is(shot, 0, 0, kBlue));
  EXPECT_TRUE(pixel_is(shot, 199, 99, kBlue));
  // tiles and instances by depth
  EXPECT_TRUE(pixel_is(shot, 7, 12, kYellow));
  EXPECT_TRUE(pixel_is(shot, 12, 12, kRed));
  EXPECT_TRUE(pixel_is(shot, 16, 12, kGreen));
  EXPECT_TRUE(pixel_is(shot, 20, 12, kGreen));
  EXPECT_TRUE(pixel_is(shot, 12, 32, kRed));
  // the draw event instead of the sprite
  EXPECT_TRUE(pixel_is(shot, 44, 14, kWhite));
  EXPECT_TRUE(pixel_is(shot, 49, 19, kWhite));
  EXPECT_TRUE(pixel_is(shot, 40, 10, kBlue));  // no sprite
  EXPECT_TRUE(pixel_is(shot, 50, 14, kBlue));
  // the layer: 2 x 2 checks scaled 2, shifted right by 1, tiled across only
  EXPECT_TRUE(pixel_is(shot, 1, 60, kWhite));
  EXPECT_TRUE(pixel_is(shot, 2, 61, kWhite));
  EXPECT_TRUE(pixel_is(shot, 3, 60, kBlack));
  EXPECT_TRUE(pixel_is(shot, 0, 60, kBlack));  // the tile starting at -3
  EXPECT_TRUE(pixel_is(shot, 3, 62, kWhite));
  EXPECT_TRUE(pixel_is(shot, 197, 63, kBlack));  // the last tile starts at 197
  EXPECT_TRUE(pixel_is(shot, 199, 63, kWhite));
  EXPECT_TRUE(pixel_is(shot, 5, 64, kBlue));
  EXPECT_TRUE(pixel_is(shot, 5, 59, kBlue));
  // turned a quarter counter-clockwise, twice as long, red-tinted at half alpha over blue
  const std::uint32_t half = 0xFF800080u;
  EXPECT_TRUE(pixel_is(shot, 100, 33, half));
  EXPECT_TRUE(pixel_is(shot, 101, 40, half));
  EXPECT_TRUE(pixel_is(shot, 102, 36, kBlue));
  EXPECT_TRUE(pixel_is(shot, 100, 41, kBlue));
  EXPECT_TRUE(pixel_is(shot, 100, 32, kBlue));
}

TEST_F(RoomDrawGame, TwoViewsWithPortsAndAnAngle) {
  b.add_sprite("spr_red", 10, 10, kRed);
  b.add_sprite("spr_green", 10, 10, kGreen);
  b.add_object("obj_red").sprite("spr_red");
  b.add_object("obj_green").sprite("spr_green");
  CView left;
  left.visible = true;
  left.xview = 0, left.yview = 0, left.wview = 50, left.hview = 50;
  left.xport = 0, left.yport = 0, left.wport = 100, left.hport = 100;  // twice the size
  CView right = left;
  right.xview = 100;
  right.xport = 110, right.wport = 50, right.hport = 50;
  b.add_room("rm")
      .size(300, 100)
      .instance("obj_red", 0, 0)
      .instance("obj_green", 100, 0)
      .view(0, left)
      .view(1, right)
      .code("view_angle[1] = 90;");
  b.later([](CGameData& d) {
    CRoom& r = *d.resources.rooms.get(0);
    r.views_enabled = true;
    r.background_color = 0;  // black
    d.settings.window_color = 0xFFFFFF;
  });
  const Shot shot = play(2, 0);
  // the region spans the ports: 160 x 100
  ASSERT_EQ(shot.width, 160);
  ASSERT_EQ(shot.height, 100);
  // view 0: the red sprite scaled twice at the port's corner (its half-pixel shift,
  // in room units, becomes a whole pixel of the region)
  EXPECT_TRUE(pixel_is(shot, 0, 0, kRed));
  EXPECT_TRUE(pixel_is(shot, 18, 18, kRed));
  EXPECT_TRUE(pixel_is(shot, 20, 20, kBlack));
  // between the ports: the window colour
  EXPECT_TRUE(pixel_is(shot, 105, 10, kWhite));
  EXPECT_TRUE(pixel_is(shot, 150, 80, kWhite));
  // view 1 turned by 90 degrees about its centre, as the mouse mapping turns it: the
  // green sprite at the view's top-left corner shows at the port's bottom-left
  EXPECT_TRUE(pixel_is(shot, 111, 48, kGreen));
  EXPECT_TRUE(pixel_is(shot, 119, 41, kGreen));
  EXPECT_TRUE(pixel_is(shot, 111, 1, kBlack));
  EXPECT_TRUE(pixel_is(shot, 158, 48, kBlack));
  EXPECT_TRUE(pixel_is(shot, 158, 1, kBlack));
}

TEST_F(RoomDrawGame, FollowingViewStaysInsideItsBorderAndTheRoom) {
  b.add_sprite("spr_dot", 2, 2, kRed);
  b.add_object("obj_player").sprite("spr_dot")
      .event(kEventStep).code("x += 10;")
      .event(kEventStep, 2).code("show_debug_message(string(view_xview[0]) + \" \" + string(view_yview[0]));");
  CView view;
  view.visible = true;
  view.wview = view.wport = 100;
  view.hview = view.hport = 80;
  view.hborder = 30;
  view.vborder = 30;
  b.add_room("rm").size(300, 80).instance("obj_player", 20, 40).view(0, view);
  b.later([](CGameData& d) {
    CRoom& r = *d.resources.rooms.get(0);
    r.views_enabled = true;
    r.views[0].object_following = 0;  // obj_player
    d.debug_mode = true;
  });
  const Shot shot = play(30, 10);
  // at step 10 the player is at 130 (drawn after the move): the view keeps 30 pixels
  // of border to its right, x = 130 + 30 - 100 = 60; the dot shows at 70
  EXPECT_TRUE(pixel_is(shot, 70, 40, kRed));
  const auto got = lines();
  ASSERT_GE(got.size(), 30u);
  // the view moves when drawn, so each end step sees the previous frame's view
  EXPECT_EQ(got[0], "0 0");
  EXPECT_EQ(got[5], "0 0");    // x 70 at step 5: inside the border of the view at 0
  EXPECT_EQ(got[6], "10 0");   // drawn at x 80 after step 5
  EXPECT_EQ(got[29], "200 0");  // held inside the 300-wide room
}

TEST_F(RoomDrawGame, CaptionShowsRoomScoreLivesAndHealth) {
  b.add_object("obj_ctrl")
      .event(kEventStep).code("if (n == 1) { score = 0; show_score = true; lives = 3; show_lives = true; "
                              "health = 49.6; show_health = true; } n += 1;")
      .event(kEventStep, 2).code("show_debug_message(window_get_caption());")
      .event(kEventCreate).code("n = 0; score = 0;");
  b.add_room("rm").caption("Level").instance("obj_ctrl", 0, 0);
  b.later([](CGameData& d) { d.debug_mode = true; });
  play(3, 0);
  const auto got = lines();
  ASSERT_GE(got.size(), 3u);
  // a score of 0 shows only once the game has set show_score itself
  EXPECT_EQ(got[1], "Level");
  EXPECT_EQ(got[2], "Level Score: 0 Lives: 3 Health: 50");
}

}  // namespace

namespace {

TEST_F(RoomDrawGame, TileFunctionsAddFindChangeAndDelete) {
  b.add_background("bg_red", 8, 8, kRed);
  b.add_object("obj_ctrl").event(kEventCreate).code(
      "t = tile_add(bg_red, 0, 0, 8, 8, 20, 20, 5);"
      "u = tile_add(bg_red, 0, 0, 4, 4, 40, 20, -5);"
      "show_debug_message(string(u - t) + ' ' + string(tile_exists(t)) + ' ' + string(tile_get_width(u)));"
      "show_debug_message(string(tile_find(27, 27, false) == t) + ' ' + string(tile_find(28, 27, false)) + ' '"
      "  + string(tile_find(41, 21, true) == u) + ' ' + string(tile_find(41, 21, false)));"
      "tile_layer_shift(-5, 10, 0); show_debug_message(string(tile_get_x(u)));"
      "tile_set_scale(t, 2, 1); tile_set_blend(t, c_white); show_debug_message(string(tile_get_xscale(t)));"
      "tile_layer_hide(-5); show_debug_message(string(tile_get_visible(u)));"
      "tile_delete_at(54, 24, true); show_debug_message(string(tile_exists(u)));"
      "show_debug_message(string(tile_add(99, 0, 0, 1, 1, 0, 0, 0)));"
      "tile_get_x(u);");
  b.add_room("rm").size(100, 60).instance("obj_ctrl", 0, 0);
  b.later([](CGameData& d) {
    d.debug_mode = true;
    d.resources.rooms.get(0)->background_color = 0;
    d.settings.display_errors = false;  // errors go to the log, not between the lines
    d.settings.write_errors = true;
  });
  const Shot shot = play(2, 0);
  const auto got = lines();
  ASSERT_GE(got.size(), 7u) << run.err;
  EXPECT_EQ(got[0], "1 1 4");
  EXPECT_EQ(got[1], "1 -1 1 -1");  // right edge excluded; the foreground only in its search
  EXPECT_EQ(got[2], "50");
  EXPECT_EQ(got[3], "2");
  EXPECT_EQ(got[4], "0");
  EXPECT_EQ(got[5], "0");  // (54, 24) lies on the shifted tile's right edge: included
  EXPECT_EQ(got[6], "-1");
  const std::string log = vx::testing::read_text(dir / "work" / "game_errors.log");
  EXPECT_NE(log.find("Background does not exist."), std::string::npos) << log;
  EXPECT_NE(log.find("Tile does not exist."), std::string::npos) << log;
  // the remaining tile, scaled twice across, is drawn
  EXPECT_TRUE(pixel_is(shot, 20, 20, kRed));
  EXPECT_TRUE(pixel_is(shot, 35, 27, kRed));
  EXPECT_TRUE(pixel_is(shot, 36, 27, kBlack));
}

}  // namespace
