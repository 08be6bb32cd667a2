// A tiny game played headless by the real runner: its window takes the first room's
// region at the settings' scale with the settings' style, it presents cleared frames,
// and screen_save writes the region as a PNG that decodes to those pixels.
#include <gtest/gtest.h>

#include <string>

#include "support/cleared_frame_game.h"
#include "support/game_process.h"

namespace {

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
    vx::testing::ScratchDir dir{"vx_display_game"};
    vx::testing::write_cleared_frame_game({c.scaling, c.no_border, c.stay_on_top}, dir / "game");
    const vx::testing::RGameRun run =
        vx::testing::run_game(dir / "game", dir.path(), {"--unpaced", "--max-steps", "4"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find(c.window + "\n"), std::string::npos) << c.scaling << "\n" << run.err;
    EXPECT_EQ(vx::testing::wrong_cleared_frame_pixels(dir / "shot.png"), 0) << c.scaling << "\n" << run.err;
  }
}

}  // namespace
