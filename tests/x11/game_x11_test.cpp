// A tiny game played by the real runner on a real X display (not headless): its
// window opens at the region's size times the settings' scale with the settings'
// style, shows the frames it presents, and screen_save writes the region as a PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "game_builder.h"
#include "support/game_process.h"
#include "world/object_main.h"
// X's headers define macros (None, Status, ...) that clash with ours: last.
#include "support/x_server.h"

using namespace vx;

namespace {

constexpr int kBeginStep = 1;
constexpr std::uint32_t kRoomColour = 0xFFC08020;  // the room's colour as the screen shows it

// Whether a shown window has this size and shows only the room's colour.
bool shows_room(const vx::testing::XServer& server, const vx::testing::RShownWindow& w) {
  if (w.width != 400 || w.height != 300) return false;
  for (std::uint32_t p : server.capture(w.x, w.y, w.width, w.height))
    if (p != kRoomColour) return false;
  return true;
}

TEST(GameOnX, WindowOpensAtTheScaledRegionShowsTheFramesAndScreenSaveWritesThem) {
  vx::testing::XServer server(640, 480);
  ASSERT_EQ(server.error(), "");
  GameBuilder game;
  game.data().debug_mode = true;  // show_debug_message writes to stderr
  game.settings().scaling = 200;
  game.settings().no_border = true;
  game.settings().stay_on_top = true;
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
  room.record().speed = 60;
  room.record().background_color = 0x2080C0;  // red C0, green 80, blue 20
  room.record().show_background_color = true;
  room.instance("obj", 0, 0);
  vx::testing::ScratchDir dir{"vx_game_x11"};
  game.write_game(dir / "game", VEXLOR_RUNNER_PATH);

  // Paced at the room's speed: the window stays up for half a second.
  const pid_t runner = vx::testing::start_process(VEXLOR_RUNNER_PATH, {"--max-steps", "30", (dir / "game").string()},
                                                  dir.path(), true, {{"DISPLAY", server.display_name()}});
  bool seen = false;
  std::string windows;
  while (!seen && vx::testing::process_running(runner)) {
    for (const vx::testing::RShownWindow& w : server.shown_windows()) {
      if (windows.size() < 400) windows += std::to_string(w.width) + "x" + std::to_string(w.height) + " ";
      seen |= shows_room(server, w);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const vx::testing::RGameRun run = vx::testing::finish_process(runner, dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(seen) << "no 400x300 window showing the room's colour; windows seen: " << windows;
  EXPECT_NE(run.err.find("window 400 300 region 200 150 border 0 top 1\n"), std::string::npos) << run.err;
  EXPECT_TRUE(server.shown_windows().empty());  // the runner took its windows away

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
  EXPECT_EQ(wrong, 0) << "first pixel " << int(data[0]) << " " << int(data[1]) << " " << int(data[2]) << "\n"
                      << run.err;
  stbi_image_free(data);
}

}  // namespace
