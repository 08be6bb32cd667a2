// A tiny game played by the real runner on a real X display (not headless): its
// window opens at the region's size times the settings' scale with the settings'
// style, shows the frames it presents, and screen_save writes the region as a PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/cleared_frame_game.h"
#include "support/game_process.h"
// X's headers define macros (None, Status, ...) that clash with ours: last.
#include "support/x_server.h"

namespace {

// The room's colour as the screen shows it.
constexpr std::uint32_t kRoomColour = 0xFF000000u | vx::testing::kClearedFrameColour >> 16 |
                                      (vx::testing::kClearedFrameColour & 0xFF00) |
                                      (vx::testing::kClearedFrameColour & 0xFF) << 16;

// Whether a shown window has this size and shows only the room's colour.
bool shows_room(const vx::testing::XServer& server, const vx::testing::RShownWindow& w) {
  if (w.width != 400 || w.height != 300) return false;
  const std::vector<std::uint32_t> pixels = server.capture(w.x, w.y, w.width, w.height);
  if (pixels.empty()) return false;  // not readable (gone, or off the screen)
  for (std::uint32_t p : pixels)
    if (p != kRoomColour) return false;
  return true;
}

TEST(GameOnX, WindowOpensAtTheScaledRegionShowsTheFramesAndScreenSaveWritesThem) {
  vx::testing::XServer server(640, 480);
  ASSERT_EQ(server.error(), "");
  vx::testing::ScratchDir dir{"vx_game_x11"};
  vx::testing::write_cleared_frame_game({.scaling = 200, .no_border = true, .stay_on_top = true, .room_speed = 60},
                                        dir / "game");

  // Paced at the room's speed: the window stays up for half a second.
  const pid_t runner = vx::testing::start_process(VEXLOR_RUNNER_PATH, {"--max-steps", "30", (dir / "game").string()},
                                                  dir.path(), true, {{"DISPLAY", server.display_name()}});
  bool seen = false, two_at_once = false;
  std::string windows;
  while (!seen && vx::testing::process_running(runner)) {
    const auto shown = server.shown_windows();
    two_at_once |= shown.size() > 1;
    for (const vx::testing::RShownWindow& w : shown) {
      if (windows.size() < 400) windows += std::to_string(w.width) + "x" + std::to_string(w.height) + " ";
      seen |= shows_room(server, w);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const vx::testing::RGameRun run = vx::testing::finish_process(runner, dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(seen) << "no 400x300 window showing the room's colour; windows seen: " << windows;
  // The loading form goes before the game window shows.
  EXPECT_FALSE(two_at_once) << windows;
  EXPECT_NE(run.err.find("window 400 300 region 200 150 border 0 top 1\n"), std::string::npos) << run.err;
  EXPECT_TRUE(server.shown_windows().empty());  // the runner took its windows away
  EXPECT_EQ(vx::testing::wrong_cleared_frame_pixels(dir / "shot.png"), 0) << run.err;
}

}  // namespace
