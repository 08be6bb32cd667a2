// Input scripts of test runs: the text format, and whole headless runs whose game ends
// (or does not) by the scripted Esc and close button, seen through --screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_builder.h"
#include "support/game_process.h"
#include "world/input_script.h"

using namespace vx;

namespace {

using K = ScriptedKind;

// The result is sorted by step, and events of one step keep their written order: close is written
// near the end but comes first, and key_down 37, the first event in the text, lands just before
// key_up 255 because both are at step 10. The text also has a blank line, leading spaces, a CRLF
// ending and a last line with no line feed.
TEST(InputScript, EveryEventKindInStepOrder) {
  std::string error;
  const auto events = parse_input_script(
      "# a test\n"
      "\n"
      "10 key_down 37\n"
      "  4 text \"say \\\"hi\\\" \\\\ # not a comment\"   # a comment\r\n"
      "4 mouse_move -5 600\n"
      "7 mouse_down right\n"
      "7 mouse_up middle\n"
      "8 wheel down\n"
      "9 focus off\n"
      "0 close\n"
      "10 key_up 255",
      error);
  ASSERT_TRUE(events) << error;
  // Numbers an event does not use stay 0 and its text stays empty. The right and middle buttons
  // are stored as 2 and 3, and wheel down and focus off both as 0, so only the kind tells those
  // two apart.
  const std::vector<RScriptedEvent> expected = {
      {0, K::close, 0, 0, ""},
      {4, K::text, 0, 0, "say \"hi\" \\ # not a comment"},
      {4, K::mouse_move, -5, 600, ""},
      {7, K::mouse_down, 2, 0, ""},
      {7, K::mouse_up, 3, 0, ""},
      {8, K::wheel, 0, 0, ""},
      {9, K::focus, 0, 0, ""},
      {10, K::key_down, 37, 0, ""},
      {10, K::key_up, 255, 0, ""},
  };
  EXPECT_EQ(*events, expected);
}

TEST(InputScript, MistakesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"key_down 37", "line 1: a step number (0 or more) must start the line"},
      {"-1 close", "line 1: a step number (0 or more) must start the line"},
      {"1 close\n\n2 key_down 256", "line 3: a key code from 0 to 255 is needed"},
      {"2 key_up x", "line 1: a key code from 0 to 255 is needed"},
      {"2 text hello", "line 1: the text must be in double quotes"},
      {"2 text \"open", "line 1: the text must be in double quotes"},
      {"2 mouse_move 10", "line 1: mouse_move needs x and y in window pixels"},
      {"2 mouse_down 1", "line 1: the button must be left, right or middle"},
      {"2 wheel left", "line 1: the wheel turns up or down"},
      {"2 focus maybe", "line 1: focus is on or off"},
      {"2 press 37", "line 1: unknown event \"press\""},
      {"2 close now", "line 1: unexpected text after the event"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_input_script(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A game of one empty room, played with a script; whether step 4 drew its screenshot
// tells whether the game was still running then.
class ScriptedRun : public ::testing::Test {
 protected:
  bool runs_to_step_4(const std::string& script) {
    GameBuilder game;
    game.settings() = settings;
    game.add_room("rm");
    game.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    std::ofstream(dir / "input.txt") << script;
    const std::filesystem::path shot = dir / "step4.png";
    // A test calls this more than once with the same folder, so a picture from an earlier run must
    // go first or it would pass for this run's.
    std::filesystem::remove(shot);
    // The limit of 6 steps ends a game that the script leaves running, so both outcomes exit with
    // status 0 and only the picture tells them apart.
    const auto run = vx::testing::run_game(dir / "game", dir.path(),
                                           {"--unpaced", "--max-steps", "6", "--input", (dir / "input.txt").string(),
                                            "--screenshot", "4:" + shot.string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return std::filesystem::exists(shot);
  }
  RGameSettings settings;
  vx::testing::ScratchDir dir{"vx_input"};
};

TEST_F(ScriptedRun, EscEndsTheGameWhenItsKeyIsOn) {
  // The empty script shows that the picture does appear when nothing ends the game; without it a
  // missing picture below would prove little.
  EXPECT_TRUE(runs_to_step_4("# nothing\n"));
  EXPECT_FALSE(runs_to_step_4("2 key_down 27\n"));
  settings.key_end = false;
  EXPECT_TRUE(runs_to_step_4("2 key_down 27\n"));
}

TEST_F(ScriptedRun, TheCloseButtonActsAsEscOnlyWithCloseAsEsc) {
  EXPECT_FALSE(runs_to_step_4("2 close\n"));
  settings.close_as_esc = false;
  EXPECT_TRUE(runs_to_step_4("2 close\n"));
}

TEST_F(ScriptedRun, BadScriptsAreRefusedBeforeTheGameStarts) {
  GameBuilder game;
  game.add_room("rm");
  game.write_game(dir / "game", VEXLOR_RUNNER_PATH);
  std::ofstream(dir / "input.txt") << "# fine\n1 key_down 37\n2 key_press 37\n";
  auto run = vx::testing::run_game(dir / "game", dir.path(), {"--input", (dir / "input.txt").string()});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("input.txt, line 3: unknown event \"key_press\""), std::string::npos) << run.err;
  run = vx::testing::run_game(dir / "game", dir.path(), {"--input", (dir / "missing.txt").string()});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("cannot read the input script"), std::string::npos) << run.err;
}

}  // namespace
