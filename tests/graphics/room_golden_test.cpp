// Rooms drawn by the real runner, headless, against golden images: each game is played
// a few steps and the region saved after a step's drawing (--screenshot) is compared
// with its stored PNG (tests/support/golden_image.h; VEXLOR_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/golden_image.h"
#include "support/scratch_dir.h"
#include "graphics/font_class.h"
#include "world/object_main.h"

using namespace vx;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kBlack = 0xFF000000, kYellow = 0xFFFFFF00, kGrey = 0xFF808080;

class RoomGolden : public ::testing::Test {
 protected:
  // Plays `steps` steps and returns the screenshots taken after the given steps.
  std::vector<TBitmap32> play(int steps, std::vector<int> shot_steps) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    std::vector<std::string> args{"--unpaced", "--max-steps", std::to_string(steps)};
    for (int step : shot_steps) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(step) + ":" + (dir / ("shot" + std::to_string(step) + ".png")).string());
    }
    const auto run = vx::testing::run_game(dir / "game", dir / "work", args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::vector<TBitmap32> shots;
    for (int step : shot_steps) {
      TBitmap32 shot;
      EXPECT_TRUE(shot.load_picture_file((dir / ("shot" + std::to_string(step) + ".png")).string()))
          << "no screenshot of step " << step << ": " << run.err;
      shots.push_back(std::move(shot));
    }
    return shots;
  }
  TBitmap32 play_one(int steps, int shot_step) { return play(steps, {shot_step}).front(); }

  // A sprite of one image in four quarters (red, green above; blue, white below), so
  // that turns and mirrors show.
  void add_quarter_sprite(const std::string& name, int w, int h, int xorigin, int yorigin) {
    const int index = b.add_sprite(name, w, h, kWhite, 1, xorigin, yorigin);
    b.later([index, w, h](CGameData& d) {
      TBitmap32& image = d.resources.sprites.get(index)->images[0];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          image.at(x, y) = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhite);
    });
  }
  // A background of 4 x 4: a grey pixel in the top-left corner, the rest of the top
  // half `top`, the bottom half `bottom`.
  void add_marked_background(const std::string& name, std::uint32_t top, std::uint32_t bottom) {
    const int index = b.add_background(name, 4, 4);
    b.later([index, top, bottom](CGameData& d) {
      TBitmap32& image = d.resources.backgrounds.get(index)->image;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.at(x, y) = y < 2 ? top : bottom;
      image.at(0, 0) = kGrey;
    });
  }
  void room_colour(int room, std::int32_t colour) {
    b.later([room, colour](CGameData& d) { d.resources.rooms.get(room)->background_color = colour; });
  }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_room_golden"};
};

TEST_F(RoomGolden, BackgroundColourAndTiledScaledLayers) {
  add_marked_background("bg_marked", kWhite, kBlack);
  add_marked_background("bg_stripes", kYellow, kGreen);
  b.add_sprite("spr_red", 8, 8, kRed);
  b.add_object("obj_block").sprite("spr_red");
  auto room = b.add_room("rm");
  room.size(80, 60)
      .instance("obj_block", 24, 34)
      .layer(0, "bg_marked")
      .layer(1, "bg_stripes")
      .layer(2, "bg_marked", true, true)
      .layer(3, "bg_stripes", false)  // invisible: draws nothing
      // layer 0: across only, twice as wide and one and a half times as high, from x 3;
      // layer 1: down only, scaled 3 x 2, tinted pink at half alpha;
      // layer 2, a foreground: once, scaled 4, over the block at three quarters alpha
      .code("background_x[0] = 3; background_y[0] = 4; background_xscale[0] = 2; background_yscale[0] = 1.5;"
            "background_vtiled[0] = false;"
            "background_x[1] = 50; background_y[1] = -3; background_xscale[1] = 3; background_yscale[1] = 2;"
            "background_htiled[1] = false; background_blend[1] = make_color_rgb(255, 128, 255); background_alpha[1] = 0.5;"
            "background_x[2] = 20; background_y[2] = 30; background_xscale[2] = 4; background_yscale[2] = 4;"
            "background_htiled[2] = false; background_vtiled[2] = false; background_alpha[2] = 0.75;");
  room_colour(0, 0x804000);  // dark blue with a little green
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/room_backgrounds", play_one(2, 0)));
}

TEST_F(RoomGolden, TilesAndInstancesByDepthDrawEventsAndTransformedSprites) {
  b.add_background("bg_red", 8, 8, kRed);
  add_marked_background("bg_marked", kWhite, kBlack);
  b.add_sprite("spr_green", 8, 8, kGreen);
  b.add_sprite("spr_yellow", 8, 8, kYellow);
  b.add_sprite("spr_blue", 8, 8, kBlue);
  b.add_sprite("spr_white", 8, 8, kWhite);
  add_quarter_sprite("spr_quarters", 8, 6, 4, 3);
  b.add_object("obj_over").sprite("spr_green").depth(5);
  b.add_object("obj_under").sprite("spr_yellow").depth(20);
  b.add_object("obj_level").sprite("spr_green").depth(10);
  b.add_object("obj_first").sprite("spr_blue");
  b.add_object("obj_second").sprite("spr_white");
  b.add_object("obj_hidden").sprite("spr_white").visible(false);
  // the draw event replaces the sprite: an outline and the sprite's second drawing, turned
  b.add_object("obj_drawn").sprite("spr_yellow")
      .event(kEventDraw).code("draw_set_color(c_white); draw_rectangle(x - 3, y - 3, x + 10, y + 10, true);"
                              "draw_sprite_ext(spr_quarters, 0, x + 4, y + 4, 1, 1, 90, c_white, 1);");
  b.add_object("obj_turned").sprite("spr_quarters");
  auto room = b.add_room("rm");
  room.size(96, 64)
      .tile("bg_red", 10, 10, 0, 0, 8, 8, 10)
      .instance("obj_over", 14, 10)   // above the tile
      .instance("obj_under", 6, 10)   // below it
      .instance("obj_level", 10, 30)  // equal depth: the instance first, the tile on top
      .tile("bg_red", 10, 30, 0, 0, 8, 8, 10)
      .instance("obj_first", 30, 10)  // equal depth: the later instance on top
      .instance("obj_second", 34, 14)
      .instance("obj_hidden", 30, 30)
      .instance("obj_drawn", 34, 34)
      .tile("bg_marked", 56, 4, 0, 0, 4, 4, 50)
      .tile("bg_marked", 80, 44, 1, 1, 3, 3, -5)  // a part of the background, above everything
      .instance("obj_turned", 68, 16,
                "image_angle = 30; image_xscale = 2; image_yscale = 1.5; image_blend = c_yellow;"
                "image_alpha = 0.6;")
      .instance("obj_turned", 72, 44, "image_angle = 180; image_xscale = -3; image_yscale = 2;")
      // the first tile of depth 50 scaled 6 x 5 under the turned sprite; the part tile tinted
      .code("t = tile_layer_find(50, 57, 5); tile_set_scale(t, 6, 5);"
            "t = tile_layer_find(-5, 81, 45); tile_set_blend(t, c_fuchsia); tile_set_alpha(t, 0.5);"
            "tile_set_scale(t, 4, 4);");
  room_colour(0, 0x402020);
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/room_depth", play_one(2, 0)));
}

TEST_F(RoomGolden, TwoViewsWithPortsAndAnAngle) {
  add_marked_background("bg_marked", 0xFF404040, kBlack);
  add_quarter_sprite("spr_quarters", 10, 8, 0, 0);
  b.add_object("obj_quarters").sprite("spr_quarters");
  CView left;
  left.visible = true;
  left.xview = 0, left.yview = 0, left.wview = 40, left.hview = 30;
  left.xport = 0, left.yport = 0, left.wport = 80, left.hport = 60;  // twice the size
  CView right = left;
  right.xview = 100, right.yview = 20, right.wview = 40, right.hview = 40;
  right.xport = 86, right.yport = 4, right.wport = 40, right.hport = 40;
  b.add_room("rm")
      .size(200, 100)
      .layer(0, "bg_marked")
      .instance("obj_quarters", 4, 4)
      .instance("obj_quarters", 24, 16)
      .instance("obj_quarters", 104, 24)
      .instance("obj_quarters", 120, 44)
      .view(0, left)
      .view(1, right)
      .code("view_angle[1] = 30;");
  b.later([](CGameData& d) {
    CRoom& r = *d.resources.rooms.get(0);
    r.views_enabled = true;
    r.background_color = 0x800000;
    d.settings.window_color = 0x00C0C0;  // olive between and around the ports
  });
  const TBitmap32 shot = play_one(2, 0);
  EXPECT_EQ(shot.width, 126);  // the region spans the ports
  EXPECT_EQ(shot.height, 60);
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/room_views", shot));
}

TEST_F(RoomGolden, FollowingViewStaysWithinItsBorderAndTheRoom) {
  add_marked_background("bg_marked", 0xFF404040, kBlack);
  add_quarter_sprite("spr_player", 6, 6, 3, 3);
  b.add_object("obj_player").sprite("spr_player").event(kEventStep).code("x += 6; y += 2;");
  CView view;
  view.visible = true;
  view.wview = view.wport = 64;
  view.hview = view.hport = 48;
  view.hborder = 24;
  view.vborder = 16;
  b.add_room("rm")
      .size(200, 80)
      .layer(0, "bg_marked")
      .tile("bg_marked", 90, 20, 0, 0, 4, 4, 0)
      .tile("bg_marked", 190, 70, 0, 0, 4, 4, 0)
      .instance("obj_player", 10, 20)
      .view(0, view)
      .code("background_xscale[0] = 2; background_yscale[0] = 2;");
  b.later([](CGameData& d) {
    CRoom& r = *d.resources.rooms.get(0);
    r.views_enabled = true;
    r.views[0].object_following = 0;  // obj_player
  });
  // In the frame of step 10 (the eleventh) the player is at (76, 42): held 24 pixels
  // inside the view's right edge and 16 inside its bottom, the view at (36, 10). In the
  // frame of step 40, at (256, 102), the view stops at the room's bottom-right corner
  // (136, 32) and the player has left it.
  const auto shots = play(41, {10, 40});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/room_follow_border", shots[0]));
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/room_follow_edge", shots[1]));
}

}  // namespace

namespace {

// Text in a game: a font stored in the game file (rendered once by the builder the
// pack tool uses) in the first frame, the default font in the second, each drawn
// plain, aligned, wrapped, coloured and transformed.
TEST_F(RoomGolden, TextWithAStoredFontAndTheDefaultFont) {
  CFont stored;
  stored.font_name = "Times New Roman";
  stored.size = 10;
  stored.bold = true;
  stored.first = 32;
  stored.last = 127;
  ASSERT_TRUE(build_glyph_sheet(stored));
  b.add_font("fnt_stored", stored);
  // Entering the room draws its first frame (n = -1); steps 0 and 1 draw the shots.
  b.add_object("obj_text").event(kEventCreate).code("n = -1;").event(kEventDraw).code(
      "if (n == 0) draw_set_font(fnt_stored) else draw_set_font(-1); n += 1;"
      "draw_set_color(c_white); draw_set_halign(fa_left); draw_set_valign(fa_top);"
      "draw_text(2, 2, 'Plain'); draw_text(50, 2, 2.5);"
      "draw_set_halign(fa_right); draw_set_color(c_yellow); draw_text(158, 2, 'Right');"
      "draw_set_halign(fa_center); draw_set_valign(fa_middle); draw_set_color(c_aqua);"
      "draw_text(80, 34, 'Centre#middle');"
      "draw_set_halign(fa_left); draw_set_valign(fa_top); draw_set_color(c_white);"
      "draw_text_ext(2, 58, 'wrap these words', -1, 56);"
      "draw_text_color(84, 58, 'Colour', c_red, c_yellow, c_lime, c_blue, 1);"
      "draw_set_alpha(0.5); draw_text(84, 76, 'Half'); draw_set_alpha(1);"
      "draw_set_valign(fa_bottom); draw_text_transformed(100, 118, 'Turn', 1.5, 1, 20);");
  b.add_room("rm").size(160, 120).instance("obj_text", 0, 0);
  room_colour(0, 0);
  const auto shots = play(2, {0, 1});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/text_stored_font", shots[0]));
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/text_default_font_game", shots[1]));
}

}  // namespace
