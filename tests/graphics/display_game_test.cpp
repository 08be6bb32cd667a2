// A tiny game played headless by the real runner: its window takes the first room's
// region at the settings' scale with the settings' style, it presents cleared frames,
// and screen_save writes the region as a PNG that decodes to those pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "game_builder.h"
#include "support/game_process.h"
#include "world/object_main.h"

using namespace vx;

namespace {

constexpr int kBeginStep = 1;

TEST(DisplayGame, WindowFitsTheScaledRegionWithTheSettingsAndScreenSaveWritesTheClearedFrame) {
  struct Case {
    int scaling;
    bool no_border;
    bool stay_on_top;
    std::string window;  // what the game reports about its window
  };
  const Case cases[] = {
      {100, false, false, "window 200 150 region 200 150 border 1 top 0"},
      {200, true, true, "window 400 300 region 200 150 border 0 top 1"},
      // Stretched or kept in proportion: the window takes the region's size.
      {0, false, false, "window 200 150 region 200 150 border 1 top 0"},
  };
  for (const Case& c : cases) {
    GameBuilder game;
    game.data().debug_mode = true;  // show_debug_message writes to stderr
    game.settings().scaling = c.scaling;
    game.settings().no_border = c.no_border;
    game.settings().stay_on_top = c.stay_on_top;
    ObjectBuilder o = game.add_object("obj");
    o.event(kEventCreate).code("global.t = -1;");
    o.event(kEventStep, kBeginStep).code("global.t += 1;");
    o.event(kEventStep).code(
        "if (global.t == 1) show_debug_message('window ' + string(window_get_width()) + ' ' +"
        " string(window_get_height()) + ' region ' + string(window_get_region_width()) + ' ' +"
        " string(window_get_region_height()) + ' border ' + string(window_get_showborder()) + ' top ' +"
        " string(window_get_stayontop()));"
        "if (global.t == 2) screen_save('shot.png');");
    RoomBuilder room = game.add_room("rm");
    room.size(200, 150);
    room.record().background_color = 0x2080C0;  // red C0, green 80, blue 20
    room.record().show_background_color = true;
    room.instance("obj", 0, 0);
    vx::testing::ScratchDir dir{"vx_display_game"};
    game.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    const vx::testing::RGameRun run =
        vx::testing::run_game(dir / "game", dir.path(), {"--unpaced", "--max-steps", "4"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find(c.window + "\n"), std::string::npos) << c.scaling << "\n" << run.err;

    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load((dir / "shot.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr) << "no shot.png: " << run.err;
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    int wrong = 0;
    for (int i = 0; i < width * height; ++i) {
      const unsigned char* p = data + i * 4;
      wrong += !(p[0] == 0xC0 && p[1] == 0x80 && p[2] == 0x20 && p[3] == 255);
    }
    EXPECT_EQ(wrong, 0) << c.scaling;
    stbi_image_free(data);
  }
}

}  // namespace
