// Game settings that the shell hands to their owners, seen from games played by the real
// runner, headless: reading variables that have no value, and the process priority as
// the system reports it while the game plays. Also window_handle where the window has
// no native id. The games run in debug mode, where show_debug_message writes to stderr.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"

using namespace vx;

namespace {

constexpr int kBeginStep = 1;

// A game of one room whose one instance runs `create` at its creation and `step` in its
// step event, with the settings changed by `setup`.
template <class Setup>
void write_game(const std::filesystem::path& file, const std::string& create, const std::string& step, Setup setup) {
  GameBuilder game;
  game.data().debug_mode = true;
  setup(game.settings());
  ObjectBuilder o = game.add_object("obj");
  o.event(kEventCreate).code(create);
  if (!step.empty()) o.event(kEventStep).code(step);
  game.add_room("rm").instance("obj", 0, 0);
  game.write_game(file, VEXLOR_RUNNER_PATH);
}

TEST(SettingsGame, UninitializedZeroDecidesWhetherAMissingVariableReadsAsZero) {
  // Reads of every kind of missing variable: local, global, an array cell, and a
  // compound assignment that must read its target first.
  const std::string code =
      "show_debug_message('read local ' + string(never_set));"
      "show_debug_message('read global ' + string(global.never_set));"
      "known[2] = 5; show_debug_message('read cell ' + string(known[7]));"
      "counter += 3; show_debug_message('read compound ' + string(counter));"
      "show_debug_message('read exists ' + string(variable_global_exists('never_set')));";
  struct Case {
    bool zero;
    std::string expected_out;  // the debug lines, in order
    const char* error;         // an error the run must report, or nullptr
  };
  const Case cases[] = {
      {true, "read local 0\nread global 0\nread cell 0\nread compound 3\nread exists 1\n", nullptr},
      // The first read fails the statement: the error form ends the game (headless: Abort).
      {false, "", "Unknown variable never_set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zero ? "uninitialized_zero on" : "uninitialized_zero off");
    vx::testing::ScratchDir dir{"vx_settings_zero"};
    write_game(dir / "game", code, "", [&](RGameSettings& s) { s.uninitialized_zero = c.zero; });
    const auto run = vx::testing::run_game(dir / "game", dir.path(), {"--unpaced", "--max-steps", "2"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::string out;
    for (const std::string& line : vx::testing::lines_of(run.err))
      if (line.rfind("read ", 0) == 0) out += line + "\n";
    EXPECT_EQ(out, c.expected_out) << run.err;
    if (c.error) {
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.find("Unknown variable"), std::string::npos) << run.err;
    }
  }
}

// The nice value of a running process's main thread, from /proc; nothing when it is gone.
std::optional<int> nice_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  // Fields after the command name (which may hold spaces): state is field 3, nice 19.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int number = 3; fields >> field; ++number)
    if (number == 19) return std::stoi(field);
  return std::nullopt;
}

// Whether a process of this user may set its own nice value to `nice` (raising the
// priority needs a privilege on Linux: root with CAP_SYS_NICE, or RLIMIT_NICE).
bool may_set_nice(int nice) {
  const pid_t child = fork();
  if (child == 0) _exit(setpriority(PRIO_PROCESS, 0, nice) == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsGame, PriorityCodeRaisesTheRunnerWhenTheSystemAllowsAndNeverFails) {
  errno = 0;
  const int inherited = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  struct Case {
    int code;
    std::optional<int> nice;  // the nice value the code asks for; nothing: no change
  };
  // One level above normal is nice -5; the high class with the highest thread level -10.
  const Case cases[] = {{0, std::nullopt}, {1, -5}, {2, -10}, {3, std::nullopt}, {-1, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE("priority code " + std::to_string(c.code));
    const int expected = c.nice && may_set_nice(*c.nice) ? *c.nice : inherited;
    vx::testing::ScratchDir dir{"vx_settings_priority"};
    write_game(dir / "game", "global.t = 0;", "global.t += 1; if (global.t == 2) show_debug_message('playing');",
               [&](RGameSettings& s) { s.priority = c.code; });
    // Paced at the room's speed, so the game still plays when the test looks.
    const pid_t runner = vx::testing::start_process(
        VEXLOR_RUNNER_PATH, {"--headless", "--max-steps", "30", (dir / "game").string()}, dir.path(), true);
    std::optional<int> nice;
    while (!nice && vx::testing::process_running(runner)) {
      if (vx::testing::read_text(dir / "stderr.txt").find("playing\n") != std::string::npos) nice = nice_of(runner);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto run = vx::testing::finish_process(runner, dir.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    ASSERT_TRUE(nice.has_value()) << "the game ended before its priority was read\n" << run.err;
    EXPECT_EQ(*nice, expected);
  }
}

TEST(SettingsGame, WindowHandleIsZeroWhereTheWindowHasNoNativeId) {
  vx::testing::ScratchDir dir{"vx_settings_handle"};
  // The offscreen video driver of headless runs has windows without a native id.
  write_game(dir / "game", "show_debug_message('handle ' + string(window_handle()));", "", [](RGameSettings&) {});
  const auto run = vx::testing::run_game(dir / "game", dir.path(), {"--unpaced", "--max-steps", "1"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("handle 0\n"), std::string::npos) << run.err;
}

}  // namespace
