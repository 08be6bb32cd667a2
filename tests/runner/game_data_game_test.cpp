// Games played headless by the real runner with included files, constants and
// triggers: what preparation exports and defines, what the step fires, and how a bad
// constant or condition stops the game before it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"

using namespace vx;

namespace {

using Lines = std::vector<std::string>;

// Builds a game with b, packs it with the runner into a scratch folder and plays it as a separate
// process. Tests judge it by its exit status, its lines on stderr and the files it leaves in the
// work folder.
class GameDataGame : public ::testing::Test {
 protected:
  GameDataGame() { b.data().debug_mode = true; }  // show_debug_message writes to stderr

  // The step limit ends the game, so a test game needs no code to end itself. A later call in the
  // same test writes over the earlier game file.
  vx::testing::RGameRun play(int steps) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    return vx::testing::run_game(dir / "game", dir / "work", {"--unpaced", "--max-steps", std::to_string(steps)});
  }
  static Lines lines_of(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_game_data"};
};

TEST_F(GameDataGame, FilesAreExportedConstantsDefinedAndTriggersFire) {
  CDataFile level;
  level.name = "level.txt";
  level.stored = level.data_included = true;
  level.data = {'L', '1'};
  level.export_kind = 2;
  level.remove_at_game_end = false;
  b.add_included_file(level);
  // The copy keeps the contents and flags of level; only the name and the place of export differ.
  CDataFile music = level;
  music.name = "music.mid";
  music.export_kind = 1;  // to the temporary directory, freed after the export
  b.add_included_file(music);
  // The spaces around the name are dropped: the next constant refers to it as speed_max. Each
  // constant builds on the one before, 8, then 16, then "hi 16", so they must be defined in this
  // order.
  b.add_constant(" speed_max ", "8");
  b.add_constant("doubled", "speed_max * 2");
  b.add_constant("greeting", "\"hi \" + string(doubled)");
  // The returned index picks the trigger event below, while the last argument names a constant
  // holding it, printed as 0 in the output.
  const int left = b.add_trigger("left half", "return x < 50;", 0, "tr_left");
  b.add_object("obj")
      .event(kEventCreate).code("show_debug_message(greeting + ' ' + string(tr_left) + ' ' + "
                                "string(export_include_file('music.mid')) + string(export_include_file('level.txt')));")
      .event(kEventTrigger, left).code("show_debug_message('left ' + string(x));");
  // Both instances print the greeting on creation, but only the one at x = 10 meets x < 50. It
  // fires once in each of the two steps, hence two "left 10" lines.
  b.add_room("rm").instance("obj", 10, 0).instance("obj", 90, 0);
  const auto run = play(2);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  // Both files were freed after their export at preparation: exporting again fails.
  EXPECT_EQ(lines_of(run.err), (Lines{"hi 16 0 00", "hi 16 0 00", "left 10", "left 10"}));
  EXPECT_EQ(vx::testing::read_text(dir / "work" / "level.txt"), "L1");
}

TEST_F(GameDataGame, ABadConstantOrConditionStopsThePreparation) {
  struct Case {
    const char* name;
    const char* value;
    const char* condition;
    Lines expected;
  };
  // Each case has one mistake and is otherwise valid, so the message can only come from that
  // mistake. In the last one, position 9 counts from 1 and is the semicolon of "return (;".
  const Case cases[] = {
      {"2fast", "1", "return true;", {"Constant name 2fast  is not valid.", "Failed to define the constants."}},
      {"ok", "1 +", "return true;", {"Value for constant ok  is not valid.", "Failed to define the constants."}},
      {"ok", "1", "return (;",
       {"COMPILATION ERROR in condition of trigger t", "Error in code at line 1:", "   return (;", "          ^",
        "at position 9: Unexpected symbol in expression.", "Failed to prepare triggers."}},
  };
  for (const Case& c : cases) {
    GameBuilder fresh;
    // Starts each case without the constants and triggers of the one before. The debug flag is not
    // set again on the new builder.
    b = std::move(fresh);
    b.add_constant(c.name, c.value);
    b.add_trigger("t", c.condition);
    b.add_room("rm");
    const auto run = play(2);
    EXPECT_EQ(run.exit_status, 1) << c.name;
    // Compares the whole of stderr, so a further message after the failure would also show.
    EXPECT_EQ(lines_of(run.err), c.expected) << c.name;
  }
}

}  // namespace
