// The step cycle seen from inside games played by the real runner, headless: the phases
// of a step in their order, alarms, animation, a room change requested in the collision
// phase, and the screen shot key. The games run in debug mode, where show_debug_message
// writes its text to stderr, one line per message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/object_main.h"

using namespace vx;

namespace {

using Lines = std::vector<std::string>;

constexpr int kBeginStep = 1, kEndStep = 2;
constexpr int kOtherOutsideRoom = 0, kOtherBoundary = 1, kOtherAnimationEnd = 7, kOtherRoomEnd = 5;
constexpr int kKeyF9 = 120;

class StepGame : public ::testing::Test {
 protected:
  StepGame() { b.data().debug_mode = true; }

  // Plays the game for `steps` steps (with the input script when there is one); the
  // lines it wrote.
  Lines play(int steps, const std::string& input = {}) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    std::vector<std::string> args{"--unpaced", "--max-steps", std::to_string(steps)};
    if (!input.empty()) {
      std::ofstream(dir / "input.txt") << input;
      args.insert(args.end(), {"--input", (dir / "input.txt").string()});
    }
    const auto run = vx::testing::run_game(dir / "game", dir / "work", args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return vx::testing::lines_of(run.err);
  }

  // Code that writes a line: say("text") is show_debug_message of a string expression.
  static std::string say(const std::string& expression) { return "show_debug_message(" + expression + ");"; }
  // A line naming the phase with the instance's position.
  static std::string at(const std::string& phase) {
    return say("\"" + phase + " \" + string(x) + \",\" + string(y)");
  }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_step_game"};
};

// One instance receives every kind of step event; it moves right under gravity and
// bounces off the room's right edge, over a wall that fills the room.
TEST_F(StepGame, EveryPhaseOfAStepInItsOrder) {
  b.add_sprite("spr_probe", 4, 4);
  b.add_sprite("spr_wall", 100, 100);
  TimeLineBuilder line = b.add_timeline("tl");
  line.moment(0).code(say("\"time line 0\""));
  line.moment(1).code(say("\"time line 1\""));
  b.add_object("obj_wall").sprite("spr_wall");
  ObjectBuilder probe = b.add_object("obj_probe");
  probe.sprite("spr_probe").collision("obj_wall").code(at("collision"));
  probe.event(kEventCreate).code("hspeed = 3; gravity = 1; alarm[0] = 1; timeline_index = tl; timeline_running = true;")
      .event(kEventStep, kBeginStep).code(at("begin"))
      .event(kEventAlarm, 0).code(say("\"alarm 0\""))
      .event(kEventStep, 0).code(at("step"))
      .event(kEventOther, kOtherOutsideRoom).code(at("outside"))
      .event(kEventOther, kOtherBoundary).code(at("boundary") + "hspeed = -hspeed;")
      .event(kEventStep, kEndStep).code(at("end step"))
      .event(kEventDraw).code(say("\"draw \" + string(image_index)"))
      .event(kEventOther, kOtherAnimationEnd).code(say("\"animation end \" + string(image_index)"));
  b.add_room("rm").size(100, 100).instance("obj_wall", 0, 0).instance("obj_probe", 95, 10);
  EXPECT_EQ(play(2), (Lines{"draw 0",  // entering the room draws it
                            // step 1: the probe crosses the right edge (its box reaches 101)
                            "begin 95,10", "time line 0", "alarm 0", "step 95,10", "boundary 98,11",
                            "collision 98,11", "end step 98,11", "draw 0", "animation end 0",
                            // step 2: back inside, falling faster; the alarm is spent
                            "begin 98,11", "time line 1", "step 98,11", "collision 95,13", "end step 95,13",
                            "draw 0", "animation end 0"}));
}

TEST_F(StepGame, OutsideRoomEveryStepUntilTheInstanceReturns) {
  b.add_object("obj")
      .event(kEventCreate).code("hspeed = -2;")
      .event(kEventOther, kOtherOutsideRoom).code(at("outside") + "if (x < -3) hspeed = 2;")
      .event(kEventOther, kOtherBoundary).code(at("boundary"));
  b.add_room("rm").size(100, 100).instance("obj", 1, 5);
  // Without a sprite both tests use the position: outside means the same as the boundary.
  EXPECT_EQ(play(5), (Lines{"outside -1,5", "boundary -1,5", "outside -3,5", "boundary -3,5", "outside -5,5",
                            "boundary -5,5", "outside -3,5", "boundary -3,5", "outside -1,5", "boundary -1,5"}));
}

TEST_F(StepGame, AlarmsCountDownInTheirInstancesAndFireAtZero) {
  ObjectBuilder o = b.add_object("obj");
  o.event(kEventCreate).code("n = 0; alarm[0] = 1; alarm[1] = 0; alarm[2] = 3; alarm[3] = 2;");
  o.event(kEventStep, kBeginStep).code("n += 1;");
  for (int a : {0, 1, 2}) o.event(kEventAlarm, a).code(say("\"alarm " + std::to_string(a) + " in step \" + string(n)"));
  // No alarm 3 event: that alarm is never counted down.
  o.event(kEventStep, kEndStep)
      .code(say("string(alarm[0]) + \" \" + string(alarm[1]) + \" \" + string(alarm[2]) + \" \" + string(alarm[3])"));
  b.add_room("rm").instance("obj", 0, 0);
  EXPECT_EQ(play(3), (Lines{"alarm 0 in step 1", "0 -1 2 2", "-1 -1 1 2", "alarm 2 in step 3", "-1 -1 0 2"}));
}

TEST_F(StepGame, AnimationEndWhenTheImageIndexWraps) {
  b.add_sprite("spr_three", 2, 2, 0xFFFFFFFF, 3);
  const std::string report = say("name + \" \" + string(image_index)");
  b.add_object("obj_anim")
      .sprite("spr_three")
      .event(kEventStep, kBeginStep).code(report)
      .event(kEventOther, kOtherAnimationEnd).code(say("name + \" animation end\""));
  b.add_object("obj_plain")
      .event(kEventStep, kBeginStep).code(report)
      .event(kEventOther, kOtherAnimationEnd).code(say("name + \" animation end\""));
  // a counts up and wraps; b counts down below 0 and never wraps; c has no sprite (no
  // images), so an index of 0 or more ends its animation every step.
  b.add_room("rm")
      .instance("obj_anim", 0, 0, "name = \"a\";")
      .instance("obj_anim", 0, 0, "name = \"b\"; image_speed = -1;")
      .instance("obj_plain", 0, 0, "name = \"c\"; image_speed = 0;");
  EXPECT_EQ(play(4), (Lines{"a 0", "b 0", "c 0", "c animation end",
                            "a 1", "b -1", "c 0", "c animation end",
                            "a 2", "b -2", "c 0", "a animation end", "c animation end",
                            "a 0", "b -3", "c 0", "c animation end"}));
}

TEST_F(StepGame, RoomChangeInACollisionSkipsTheRestOfTheStepAndItsDrawing) {
  b.add_sprite("spr", 8, 8);
  ObjectBuilder a = b.add_object("obj_a");
  a.sprite("spr").collision("obj_b").code(say("\"a meets b\"") + "room_goto(rm_two);");
  a.event(kEventStep, kEndStep).code(say("\"end step one\""))
      .event(kEventDraw).code(say("\"draw one\""))
      .event(kEventOther, kOtherRoomEnd).code(say("\"room end\""));
  b.add_object("obj_b").sprite("spr").collision("obj_a").code(say("\"b meets a\""));
  b.add_object("obj_c")
      .event(kEventCreate).code(say("\"create two\""))
      .event(kEventStep, kEndStep).code(say("\"end step two\""))
      .event(kEventDraw).code(say("\"draw two\""));
  b.add_room("rm_one").instance("obj_a", 10, 10).instance("obj_b", 12, 12);
  b.add_room("rm_two").instance("obj_c", 0, 0);
  // Entering the first room draws it once; the room is drawn again on entering the second.
  EXPECT_EQ(play(2), (Lines{"draw one", "a meets b", "room end", "create two", "draw two", "end step two",
                            "draw two"}));
}

TEST_F(StepGame, F9SavesNumberedScreenShotsWhenItsSettingIsOn) {
  const std::string presses = "1 key_down 120\n2 key_up 120\n3 key_down 120\n4 key_up 120\n";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "setting on" : "setting off");
    std::filesystem::remove_all(dir / "work");
    b.settings().key_screenshot = on;
    b.add_object("obj_keys").event(kEventStep, kBeginStep).code(
        "if (keyboard_lastkey != 0) " + say("\"last key \" + string(keyboard_lastkey)") + "keyboard_lastkey = 0;");
    b.add_room("rm").instance("obj_keys", 0, 0);
    const Lines lines = play(6, presses);
    const bool first = std::filesystem::exists(dir / "work" / "screenshot100.png");
    const bool second = std::filesystem::exists(dir / "work" / "screenshot101.png");
    EXPECT_EQ(first, on);
    EXPECT_EQ(second, on);
    EXPECT_FALSE(std::filesystem::exists(dir / "work" / "screenshot102.png"));
    if (on) {
      // A handled key is taken away from the game.
      EXPECT_EQ(lines, Lines{});
      const std::string png = vx::testing::read_text(dir / "work" / "screenshot100.png");
      EXPECT_EQ(png.substr(1, 3), "PNG");
    } else {
      EXPECT_EQ(lines, (Lines{"last key " + std::to_string(kKeyF9), "last key " + std::to_string(kKeyF9)}));
    }
    b = GameBuilder();
    b.data().debug_mode = true;
  }
}

// The window takes the region's size when the first room is entered, also when the room
// has the size the region already had, so the mouse maps to the room from the first step.
TEST_F(StepGame, TheWindowHasTheFirstRoomsSizeFromTheStart) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{640, 480}, Case{320, 200}}) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
    b = GameBuilder();
    b.data().debug_mode = true;
    b.add_object("obj")
        .event(kEventCreate).code(say("string(window_get_width()) + \" \" + string(window_get_height())"))
        .event(kEventStep, kBeginStep).code(say("string(mouse_x) + \",\" + string(mouse_y)"));
    b.add_room("rm").size(c.width, c.height).instance("obj", 0, 0);
    EXPECT_EQ(play(1, "0 mouse_move 100 50\n"),
              (Lines{std::to_string(c.width) + " " + std::to_string(c.height), "100,50"}));
  }
}

}  // namespace
