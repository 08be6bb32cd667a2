// Game settings and built-ins that reach the desktop, seen on a real X display by a
// test that plays a tiny game with the real runner: window_handle is the X window of the
// game, the application title is the window's icon name (the runner's file name at
// first, then what the game sets), and the no_screensaver setting decides whether the
// X screen saver may start while the game plays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"
// X's headers define macros (None, Status, ...) that clash with ours: last.
#include <X11/extensions/scrnsaver.h>

#include "support/x_server.h"

using namespace vx;

namespace {

constexpr int kBeginStep = 1;

// A game whose room (200 by 150, at room_speed steps a second) holds one instance; its
// step event runs `step` with global.t counting the steps from 0.
void write_game(const std::filesystem::path& file, const std::string& step, int room_speed, bool no_screensaver) {
  GameBuilder game;
  game.data().debug_mode = true;  // show_debug_message writes to stderr
  game.settings().no_screensaver = no_screensaver;
  ObjectBuilder o = game.add_object("obj");
  o.event(kEventCreate).code("global.t = -1;");
  o.event(kEventStep, kBeginStep).code("global.t += 1;");
  o.event(kEventStep).code(step);
  RoomBuilder room = game.add_room("rm");
  room.size(200, 150);
  room.record().speed = room_speed;
  room.instance("obj", 0, 0);
  game.write_game(file, VEXLOR_RUNNER_PATH);
}

// A window's icon names as UTF-8: the _NET_WM_ICON_NAME property's bytes, and
// WM_ICON_NAME decoded from its encoding (Latin-1 or compound text).
struct RIconNames {
  std::string net, icccm;
  bool operator==(const RIconNames&) const = default;
};

RIconNames icon_names(Display* display, Window window) {
  RIconNames names;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 8)
    names.net.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  XTextProperty property{};
  if (XGetWMIconName(display, window, &property) && property.value) {
    char** list = nullptr;
    int items = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &items) >= Success && items > 0) names.icccm = list[0];
    if (list) XFreeStringList(list);
    XFree(property.value);
  }
  return names;
}

TEST(SettingsOnX, WindowHandleIsTheGameWindowAndItsIconNameFollowsTheApplicationTitle) {
  vx::testing::XServer server(640, 480);
  ASSERT_EQ(server.error(), "");
  vx::testing::ScratchDir dir{"vx_settings_x11"};
  // Game text is Windows-1252: e acute (E9) and the euro sign (80), which Latin-1 lacks.
  write_game(dir / "My Game.exe",
             "if (global.t == 1) show_debug_message('handle ' + string(window_handle()));"
             "if (global.t == 15) { set_application_title('Caf\xE9 \x80'); show_debug_message('titled'); }",
             30, true);
  const std::string title = "Caf\xC3\xA9 \xE2\x82\xAC";

  // Paced at 30 steps a second: each title stays for half a second.
  const pid_t runner = vx::testing::start_process(
      VEXLOR_RUNNER_PATH, {"--max-steps", "30", (dir / "My Game.exe").string()}, dir.path(), true,
      {{"DISPLAY", server.display_name()}});
  // The icon names each shown window had, in order, without repeats.
  std::map<Window, std::vector<RIconNames>> seen;
  std::map<Window, std::pair<int, int>> sizes;
  while (vx::testing::process_running(runner)) {
    for (const vx::testing::RShownWindow& w : server.shown_windows()) {
      const RIconNames names = icon_names(server.connection(), w.id);
      std::vector<RIconNames>& history = seen[w.id];
      if (history.empty() || !(history.back() == names)) history.push_back(names);
      sizes[w.id] = {w.width, w.height};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const vx::testing::RGameRun run = vx::testing::finish_process(runner, dir.path());
  ASSERT_EQ(run.exit_status, 0) << run.err;
  ASSERT_NE(run.err.find("titled\n"), std::string::npos) << run.err;

  const std::size_t at = run.err.find("handle ");
  ASSERT_NE(at, std::string::npos) << run.err;
  const Window handle = std::stoul(run.err.substr(at + 7));
  ASSERT_TRUE(seen.count(handle)) << "window_handle gave " << handle << ", which no shown window has";
  EXPECT_EQ(sizes[handle], std::make_pair(200, 150));
  // Before the title is applied the window may show without an icon name for a moment.
  std::vector<RIconNames> history = seen[handle];
  if (!history.empty() && history.front() == RIconNames{}) history.erase(history.begin());
  const std::vector<RIconNames> expected{{"My Game", "My Game"}, {title, title}};
  EXPECT_EQ(history, expected);
}

TEST(SettingsOnX, TheScreenSaverStartsWhileTheGamePlaysOnlyWhenTheGameAllowsIt) {
  for (const bool no_screensaver : {true, false}) {
    SCOPED_TRACE(no_screensaver ? "no_screensaver on" : "no_screensaver off");
    vx::testing::XServer server(640, 480);
    ASSERT_EQ(server.error(), "");
    Display* display = server.connection();
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(display, &event_base, &error_base));
    // The screen saver starts after one second without input.
    XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
    XSync(display, False);

    vx::testing::ScratchDir dir{"vx_settings_saver"};
    write_game(dir / "game", "if (global.t == 1) show_debug_message('playing');", 30, no_screensaver);
    // Three seconds of play; a session bus would take the screen saver request instead of X.
    const pid_t runner = vx::testing::start_process(
        VEXLOR_RUNNER_PATH, {"--max-steps", "90", (dir / "game").string()}, dir.path(), true,
        {{"DISPLAY", server.display_name()}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}});
    bool playing = false, saver_on = false;
    std::chrono::steady_clock::time_point looked_from;
    while (vx::testing::process_running(runner)) {
      if (!playing && vx::testing::read_text(dir / "stderr.txt").find("playing\n") != std::string::npos) {
        playing = true;
        looked_from = std::chrono::steady_clock::now();
      }
      // The runner starts with the screen saver blocked until the settings are applied;
      // what counts is the state while the game plays.
      if (playing) {
        XScreenSaverInfo info{};
        if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info)) saver_on |= info.state == ScreenSaverOn;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto watched = std::chrono::steady_clock::now() - looked_from;
    const vx::testing::RGameRun run = vx::testing::finish_process(runner, dir.path());
    ASSERT_EQ(run.exit_status, 0) << run.err;
    ASSERT_TRUE(playing) << run.err;
    // Long enough for the one-second timeout to pass more than once.
    ASSERT_GE(watched, std::chrono::milliseconds(2000));
    EXPECT_EQ(saver_on, !no_screensaver);
  }
}

}  // namespace
