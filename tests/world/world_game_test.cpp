// Small games played by the real runner, headless, for a few steps: the room entered in
// its order, the events of each step, instances made, destroyed and addressed, room
// changes with persistent instances, and the end of the game. The games run in debug
// mode, where show_debug_message writes its text to stderr, one line per message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"

using namespace vx;

namespace {

using Lines = std::vector<std::string>;

class WorldGame : public ::testing::Test {
 protected:
  WorldGame() { b.data().debug_mode = true; }

  // Plays the game for `steps` steps; the lines it wrote.
  Lines play(int steps) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    const auto run = vx::testing::run_game(dir / "game", dir / "work",
                                           {"--unpaced", "--max-steps", std::to_string(steps)});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Lines lines;
    std::istringstream in(run.err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Code that writes a line: say("text") is show_debug_message of a string expression.
  static std::string say(const std::string& expression) { return "show_debug_message(" + expression + ");"; }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_world_game"};
};

TEST_F(WorldGame, TheFirstRoomIsEnteredInOrderAndEachStepRunsItsEvents) {
  b.add_object("obj_a")
      .event(kEventCreate).code(say("\"create a \" + string(id)") + "alarm[0] = 2; n = 0;")
      .event(kEventStep, 1).code("n += 1;" + say("\"begin \" + string(n)"))
      .event(kEventStep, 0).code(say("\"step \" + string(n)"))
      .event(kEventStep, 2).code(say("\"end \" + string(n)"))
      .event(kEventAlarm, 0).code(say("\"alarm \" + string(n)"))
      .event(kEventOther, 2).code(say("\"game start a\""))
      .event(kEventOther, 4).code(say("\"room start a\""))
      .event(kEventOther, 5).code(say("\"room end a\""))
      .event(kEventOther, 3).code(say("\"game end a\""));
  b.add_object("obj_b")
      .event(kEventCreate).code(say("\"create b \" + string(id)"))
      .event(kEventOther, 4).code(say("\"room start b\""))
      .event(kEventStep, 0).code(say("\"step b\""));
  // obj_b is placed first: entry goes by list order, step events by object order.
  b.add_room("rm")
      .code(say("\"room code\""))
      .instance("obj_b", 0, 0, say("\"code \" + string(id)"))
      .instance("obj_a", 0, 0, say("\"code \" + string(id)"));
  EXPECT_EQ(play(2), (Lines{"code 100001", "create b 100001", "code 100002", "create a 100002", "game start a",
                            "room code", "room start b", "room start a",
                            "begin 1", "step 1", "step b", "end 1",
                            "begin 2", "alarm 2", "step 2", "step b", "end 2",
                            "room end a", "game end a"}));
}

TEST_F(WorldGame, InstancesAreMadeDestroyedAndAddressedByIdObjectAndAll) {
  b.add_object("obj_ball")
      .event(kEventCreate).code(say("\"ball \" + string(id) + \" at \" + string(x)"))
      .event(kEventDestroy).code(say("\"destroyed \" + string(id)"));
  b.add_object("obj_ctrl")
      .event(kEventCreate).code(
          "a = instance_create(10, 20, obj_ball); b = instance_create(30, 40, obj_ball);" +
          say("string(a.x + b.y)") +
          "obj_ball.y = 7;" + say("string(a.y + b.y)") +
          "with (obj_ball) " + say("\"with \" + string(x) + \" from \" + string(other.id)") +
          say("\"count \" + string(instance_count)") +
          "with (a) instance_destroy();" +
          say("\"count \" + string(instance_count)") +
          "with (all) " + say("\"all \" + string(id)"))
      .event(kEventStep, 2).code(say("\"end step count \" + string(instance_count)"));
  b.add_room("rm").instance("obj_ctrl", 0, 0);
  EXPECT_EQ(play(2), (Lines{"ball 100002 at 10", "ball 100003 at 30", "50", "14", "with 10 from 100001",
                            "with 30 from 100001", "count 3", "destroyed 100002", "count 3", "all 100001",
                            "all 100003", "end step count 3", "end step count 2"}));
}

TEST_F(WorldGame, RoomChangesCarryPersistentInstancesAndKeepTheirIds) {
  b.add_object("obj_keep")
      .persistent()
      .event(kEventOther, 4).code(say("\"start \" + string(room) + \" \" + string(id)"))
      .event(kEventOther, 5).code(say("\"end keep \" + string(room)"));
  b.add_object("obj_local")
      .event(kEventCreate).code(say("\"create local \" + string(room)"))
      .event(kEventOther, 5).code(say("\"end local \" + string(room)"))
      .event(kEventStep, 0).code("if (room == rm_one) room_goto_next();");
  b.add_room("rm_one").instance("obj_keep", 0, 0).instance("obj_local", 0, 0);
  b.add_room("rm_two").instance("obj_local", 0, 0).code(say("\"code two\""));
  EXPECT_EQ(play(3), (Lines{"create local 0", "start 0 100001",
                            // step 1: the change at its end
                            "end keep 0", "end local 0", "create local 1", "code two", "start 1 100001",
                            // the game ends in the second room, where the carried instance came last
                            "end local 1", "end keep 1"}));
}

TEST_F(WorldGame, GameEndInABeginStepSkipsTheRestOfTheStep) {
  b.add_object("obj")
      .event(kEventStep, 1).code(say("\"begin \" + string(id)") + "game_end();")
      .event(kEventStep, 0).code(say("\"step\""))
      .event(kEventOther, 5).code(say("\"room end \" + string(id)"))
      .event(kEventOther, 3).code(say("\"game end \" + string(id)"));
  b.add_room("rm").instance("obj", 0, 0).instance("obj", 0, 0);
  EXPECT_EQ(play(5), (Lines{"begin 100001", "room end 100001", "room end 100002", "game end 100001",
                            "game end 100002"}));
}

}  // namespace
