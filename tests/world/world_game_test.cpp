// Small games played by the real runner, headless, for a few steps: the room entered in
// its order, the events of each step, instances made, destroyed and addressed, room
// changes with persistent instances, and the end of the game. The games run in debug
// mode, where show_debug_message writes its text to stderr, one line per message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/event_action.h"
#include "world/object_main.h"

using namespace vx;

namespace {

using Lines = std::vector<std::string>;

// A test describes a game in b, runs it through play and checks the lines it wrote, as a rule
// against the full list, so that a missing, extra or misplaced event fails the test.
class WorldGame : public ::testing::Test {
 protected:
  WorldGame() { b.data().debug_mode = true; }

  // Plays the game for `steps` steps; the lines it wrote.
  Lines play(int steps) {
    b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    const auto run = vx::testing::run_game(dir / "game", dir / "work",
                                           {"--unpaced", "--max-steps", std::to_string(steps)});
    // A non-fatal expectation: the lines are returned all the same, so the comparison in the test
    // also shows how far the game got.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return vx::testing::lines_of(run.err);
  }

  // Code that writes a line: say("text") is show_debug_message of a string expression.
  static std::string say(const std::string& expression) { return "show_debug_message(" + expression + ");"; }

  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_world_game"};
};

// Entry runs the placement code and then the create event of one instance after the other, then
// game start, the room code and room start. Within a step the order is begin step, alarm, step,
// end step.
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
  // alarm[0] = 2 fires in the second step, after begin step has raised n to 2 and before the step
  // event. The step limit then ends the run with room end followed by game end.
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
  // Reading through an id uses that one instance: a.x + b.y is 10 + 40. Writing through obj_ball
  // reaches both balls, so a.y + b.y becomes 7 + 7. Inside with, other is the instance that ran
  // the statement, 100001.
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
  // A destroyed instance drops out of with (all) at once, but instance_count still includes it:
  // the count stays 3 through the end step of the first step and is 2 in the second.
  EXPECT_EQ(play(2), (Lines{"ball 100002 at 10", "ball 100003 at 30", "50", "14", "with 10 from 100001",
                            "with 30 from 100001", "count 3", "destroyed 100002", "count 3", "all 100001",
                            "all 100003", "end step count 3", "end step count 2"}));
}

// The room change asked for in a step event waits for the step's end. Room end events still see
// the old room, 0; create, room code and room start see the new one, 1.
TEST_F(WorldGame, RoomChangesCarryPersistentInstancesAndKeepTheirIds) {
  b.add_object("obj_keep")
      .persistent()
      .event(kEventOther, 4).code(say("\"start \" + string(room) + \" \" + string(id)"))
      .event(kEventOther, 5).code(say("\"end keep \" + string(room)"));
  // The object is placed in both rooms, so the check on rm_one keeps the copy in rm_two from
  // asking for a room after the last one.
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
  // Two instances show that the stop is immediate: the second one's begin step does not run, yet
  // both get room end and then both get game end.
  b.add_room("rm").instance("obj", 0, 0).instance("obj", 0, 0);
  EXPECT_EQ(play(5), (Lines{"begin 100001", "room end 100001", "room end 100002", "game end 100001",
                            "game end 100002"}));
}

// Indices are obj_parent 0, obj_child 1 and obj_a 2. event_object names the object that owns the
// running code, not the instance's own: the child's inherited step prints object_index 1 with
// owner 0.
TEST_F(WorldGame, EventsAreInheritedAndTheirGlobalsComeBackAfterNestedPerforms) {
  b.add_object("obj_parent")
      .event(kEventStep, 0).code(say("\"parent step \" + string(object_index) + \" owner \" + string(event_object)"))
      .event(kEventOther, 10).code(say("\"parent user 0\""))
      .event(kEventOther, 11).code(say("\"parent user 1, owner \" + string(event_object)"));
  ObjectBuilder child = b.add_object("obj_child");
  child.parent("obj_parent");
  child.event(kEventStep, 0);  // an empty step event never hides the parent's
  // event_user(0) performs sub event 10 of kEventOther, which the child has from its parent. Back
  // in the create event, event_type and event_number read 0 and 0 again, not the values of the
  // nested event. event_user(1) finds the child's own event, and event_inherited then goes on to
  // the parent's.
  child.event(kEventCreate).code("event_user(0);" + say("\"back in \" + string(event_type) + \",\" + string(event_number)"))
      .event(kEventOther, 11).code(say("\"child user 1\"") + "event_inherited();")
      .event(kEventOther, 4).code("event_user(1);");
  // A collision event against the parent applies to the child.
  b.add_object("obj_a")
      .collision("obj_parent").code(say("\"a meets \" + string(event_number) + \" owner \" + string(event_object)"))
      .event(kEventOther, 4).code("event_perform(ev_collision, obj_child);");
  b.add_room("rm").instance("obj_child", 0, 0).instance("obj_a", 0, 0);
  // The collision is performed with obj_child, so event_number is 1, although the event that
  // answers was declared against obj_parent; it belongs to obj_a, owner 2.
  EXPECT_EQ(play(1), (Lines{"parent user 0", "back in 0,0", "child user 1", "parent user 1, owner 0",
                            "a meets 1 owner 2", "parent step 1 owner 0"}));
}

// Actions as the editor stores them: a function call with constant or expression
// arguments, a question through a script, and the control actions.
CAction call(const std::string& function, std::vector<std::string> texts, std::vector<std::int32_t> kinds) {
  CAction a;
  a.execution_kind = kExecuteFunction;
  a.function_name = function;
  // Taken before texts is moved from below; afterwards its size would no longer be dependable.
  a.argument_count = static_cast<std::int32_t>(texts.size());
  a.argument_kinds = std::move(kinds);
  a.argument_texts = std::move(texts);
  return a;
}
// Argument kind 2 takes plain text as it stands, so X prints X, while a text that opens with a
// quote is evaluated, as in the action that prints create 3.
CAction say_action(const std::string& text) { return call("show_debug_message", {text}, {2}); }
CAction question(bool yes, std::int32_t applies_to = -1) {
  // scr_answer returns its argument, so the constant decides the answer.
  CAction a = call("scr_answer", {yes ? "1" : "0"}, {0});
  a.is_question = true;
  a.has_applies_to = applies_to != -1;
  a.applies_to = applies_to;
  return a;
}
CAction control(std::int32_t kind) {
  CAction a;
  a.kind = kind;
  return a;
}
CAction repeat(const std::string& count) {
  CAction a = control(kActionRepeat);
  a.argument_count = 1;
  a.argument_kinds = {0};
  a.argument_texts = {count};
  return a;
}
// With relative set the value is added to the variable, so 1 followed by a relative 2 leaves 3.
CAction set_variable(const std::string& name, const std::string& value, bool relative) {
  CAction a = control(kActionSetVariable);
  a.execution_kind = kExecuteCode;
  a.may_be_relative = true;
  a.relative = relative;
  a.argument_count = 2;
  a.argument_kinds = {0, 0};
  a.argument_texts = {name, value};
  return a;
}

// Create, game start and room start run in that order at room entry. Room start then calls
// event_user 0 to 5, which performs the lists stored under sub events 10 to 15 one after another,
// so a single step is enough.
TEST_F(WorldGame, ActionListsOfAGameMadeOnlyOfActions) {
  b.add_script("scr_answer", "return argument0;");
  b.add_object("obj_none");
  ObjectBuilder obj = b.add_object("obj");
  auto listed = [&](int type, int sub, std::vector<CAction> actions) { obj.event(type, sub).record().actions = std::move(actions); };
  // The first three lists share these actions and differ in the answers. With A false, question B
  // and its X are passed over as one unit, and both else branches run, giving Y and Z.
  const CAction X = say_action("X"), Y = say_action("Y"), Z = say_action("Z"), Else = control(kActionElse);
  // Question A, question B, X, else, Y, else, Z without blocks.
  listed(kEventOther, 10, {say_action("A false:"), question(false), question(true), X, Else, Y, Else, Z});
  listed(kEventOther, 11, {say_action("A true, B true:"), question(true), question(true), X, Else, Y, Else, Z});
  // The no from B skips X; the first else answers that no and runs Y, and the second one is passed
  // over.
  listed(kEventOther, 12, {say_action("A true, B false:"), question(true), question(false), X, Else, Y, Else, Z});
  // Exit leaves the whole list and not just its block, so the last action prints nothing.
  listed(kEventOther, 13, {control(kActionBeginBlock), say_action("in block"), control(kActionExit),
                           control(kActionEndBlock), say_action("after the block")});
  // A count of 0 skips the block as a whole. Without a block, repeat governs one action: twice is
  // printed two times, after repeat once.
  listed(kEventOther, 14, {repeat("0"), control(kActionBeginBlock), say_action("never"), control(kActionEndBlock),
                           repeat("1 + 1"), say_action("twice"), say_action("after repeat")});
  // obj_none has no instances, so there is nobody to run the script that would answer no, and the
  // question counts as yes.
  listed(kEventOther, 15, {question(false, b.resources().objects.find("obj_none")), say_action("no instances answer yes")});
  // Create and room start events made of actions only.
  CAction user = call("event_user", {"0"}, {0});
  listed(kEventCreate, 0, {set_variable("n", "1", false), set_variable("n", "2", true),
                           call("show_debug_message", {"\"create \" + string(n)"}, {2})});
  listed(kEventOther, 4, {say_action("room start"), user, call("event_user", {"1"}, {0}),
                          call("event_user", {"2"}, {0}), call("event_user", {"3"}, {0}),
                          call("event_user", {"4"}, {0}), call("event_user", {"5"}, {0})});
  listed(kEventOther, 2, {say_action("game start")});
  b.add_room("rm").instance("obj", 0, 0);
  EXPECT_EQ(play(1), (Lines{"create 3", "game start", "room start", "A false:", "Y", "Z", "A true, B true:", "X",
                            "A true, B false:", "Y", "in block", "twice", "twice", "after repeat",
                            "no instances answer yes"}));
}

TEST_F(WorldGame, MotionBoxesChangeAndCopyInAGame) {
  // The sprite is 4 by 2 with its origin at 1, 1. At x = 10, y = 10 the box has inclusive edges:
  // left and top are 10 - 1 = 9, right is 9 + 4 - 1 = 12 and bottom 9 + 2 - 1 = 10.
  b.add_sprite("spr", 4, 2, 0xFFFFFFFF, 1, 1, 1);
  b.add_object("obj_other");
  // Speed and direction follow the components and the other way round. With y growing downwards, 3
  // and -4 give speed 5 at 53.13 degrees; -90 reads back as 270; speed 2 at 90 gives vspeed -2 and
  // an hspeed of exactly 0. Before a sprite is set, the box edges read -100000.
  b.add_object("obj")
      .event(kEventCreate).code(
          "hspeed = 3; vspeed = -4;" + say("string(speed) + \" \" + string(direction)") +
          "direction = -90;" + say("string(direction)") +
          "speed = 2; direction = 90;" + say("string(hspeed == 0) + \" \" + string(vspeed)") +
          say("string(bbox_left) + \" \" + string(bbox_bottom)") +
          "sprite_index = spr; x = 10; y = 10;" + say("string(bbox_left) + \" \" + string(bbox_top) + \" \" + string(bbox_right) + \" \" + string(bbox_bottom)") +
          "image_xscale = -2;" + say("string(bbox_left) + \" \" + string(bbox_right)") +
          "image_xscale = 1; image_angle = 90;" + say("string(bbox_left) + \" \" + string(bbox_top) + \" \" + string(bbox_right) + \" \" + string(bbox_bottom)") +
          "c = instance_copy(false);" + say("string(c != id) + \" \" + string(c.x)") +
          "me = id; instance_change(obj_other, false);" +
          say("string(instance_number(obj_other)) + \" \" + string(obj_other.id == me)"));
  b.add_room("rm").instance("obj", 0, 0);
  // A negative scale mirrors the box but left stays below right, 3 and 12; a turn by 90 degrees
  // swaps the extents to 2 wide and 4 high. The false passed to instance_copy keeps this create
  // event from running again for the copy, and instance_change makes the caller an obj_other under
  // the same id.
  EXPECT_EQ(play(1), (Lines{"5 53.13", "270", "1 -2", "-100000 -100000", "9 9 12 10", "3 12", "9 8 10 11",
                            "1 10", "1 1"}));
}

TEST_F(WorldGame, TimeLinesRunTheirMomentsAtTheStepMoment) {
  // obj_clock raises global.n in its begin step, before the time lines move, so n is the number of
  // the current step.
  const std::string at = " + \" at \" + string(global.n)";
  TimeLineBuilder wave = b.add_timeline("tl_wave");
  // A step runs the moments from the old position up to, but not including, the new one. From 0 at
  // speed 1, moment 0 runs in step 1 and moment 2 in step 3; the position is then past the last
  // moment, so the loop returns to 0 and moment 0 runs again in step 4.
  wave.moment(0).code(say("\"m0\"" + at + " + \" \" + string(event_type) + \" \" + string(event_object)"));
  wave.moment(2).code(say("\"m2 step \" + string(event_number)" + at));
  // From 2.5 at speed 0.5 the first step ends at 3 without running moment 3; the second starts
  // there and runs it.
  b.add_timeline("tl_half").moment(3).code(say("\"half 3\"" + at));
  // Backwards, too, the starting position counts and the end does not: from 3, moment 3 runs in
  // step 1 and moment 1 in step 3. Step 4 goes below 0 and loops to the last moment, so moment 3
  // comes back in step 5.
  TimeLineBuilder back = b.add_timeline("tl_back");
  back.moment(1).code(say("\"back 1\"" + at));
  back.moment(3).code(say("\"back 3\"" + at));
  b.add_object("obj_clock").event(kEventCreate).code("global.n = 0;").event(kEventStep, 1).code("global.n += 1;");
  b.add_object("obj_runner");
  b.add_room("rm")
      .instance("obj_clock", 0, 0)
      .instance("obj_runner", 0, 0, "timeline_index = tl_wave; timeline_running = true; timeline_loop = true;")
      .instance("obj_runner", 0, 0,
                "timeline_index = tl_half; timeline_running = true; timeline_position = 2.5; timeline_speed = 0.5;")
      .instance("obj_runner", 0, 0,
                "timeline_index = tl_back; timeline_running = true; timeline_position = 3; timeline_speed = -1;"
                "timeline_loop = true;");
  EXPECT_EQ(play(5), (Lines{"m0 at 1 100000 0", "back 3 at 1", "half 3 at 2", "m2 step 2 at 3", "back 1 at 3",
                            "m0 at 4 100000 0", "back 3 at 5"}));
}

TEST_F(WorldGame, LivesRoomAndGameVariablesReachTheRunningGame) {
  // The no more lives event runs at once, inside the assignment that takes lives from 3 to 0, so
  // it prints 0; going on to -1 does not run it again. Reading instance_id past the last instance
  // gives -4.
  b.add_object("obj")
      .event(kEventCreate).code(
          say("\"init \" + string(global.start)") + "lives = 3; lives = 0; lives = -1;" +
          say("string(instance_id[0] == id) + \" \" + string(instance_id[instance_count])") +
          say("string(room_width) + \" \" + string(room_speed) + \" \" + room_caption") +
          "room_speed = 15; room_caption = \"changed\";" + say("string(room_speed) + \" \" + room_caption") +
          "score = 12; other.score += 1;" + say("string(score)") +
          "alarm[20] = 5;" + say("string(alarm[0])") +
          "image_single = 3;" + say("string(image_index) + \" \" + string(image_speed) + \" \" + string(image_single)") +
          "visible = 0.5;" + say("string(visible)") +
          "keyboard_lastchar = \"ab\"; keyboard_lastchar = \"\";" + say("keyboard_lastchar"))
      .event(kEventOther, 6).code(say("\"no more lives \" + string(lives)"));
  b.add_init_code("global.start = 7;");
  b.add_room("rm").size(320, 200).speed(40).caption("first").instance("obj", 0, 0);
  // score is shared by the whole game, so raising it through other gives 13. alarm[20] lands on
  // alarm 0. image_single sets image_index to 3 and image_speed to 0. A visible of 0.5 reads back
  // as false, and keyboard_lastchar keeps the first character and ignores the empty string.
  EXPECT_EQ(play(1), (Lines{"init 7", "no more lives 0", "1 -4", "320 40 first", "15 changed", "13", "5", "3 0 3", "0",
                            "a"}));
}

TEST_F(WorldGame, PersistentRoomsKeepTheirStateAndRunOnlyRoomStartAgain) {
  // visits lives in the instance, so it shows whether the room was built anew: 1 after a create
  // event, 2 when rm_one comes back as it was left.
  b.add_object("obj_counter")
      .event(kEventCreate).code(say("\"create \" + string(room)") + "visits = 0;")
      .event(kEventOther, 4).code("visits += 1;" + say("\"room start \" + string(room) + \" visit \" + string(visits)"))
      .event(kEventStep, 0).code("if (room == rm_one) room_goto(rm_two) else room_goto(rm_one);");
  RoomBuilder one = b.add_room("rm_one");
  one.code(say("\"code one\"")).instance("obj_counter", 0, 0);
  one.record().persistent = true;
  b.add_room("rm_two").instance("obj_counter", 0, 0);
  // The fourth step's request is replaced by the end of the run.
  EXPECT_EQ(play(4), (Lines{"create 0", "code one", "room start 0 visit 1", "create 1", "room start 1 visit 1",
                            "room start 0 visit 2", "create 1", "room start 1 visit 1"}));
}

TEST_F(WorldGame, RestartStartsTheGameAfresh) {
  // Runs again on restart, which is why starts reads 1 both times and not 2. lives is likewise
  // back at -1 although the create event had set it to 3.
  b.add_init_code("global.starts = 0;");
  b.add_object("obj")
      .event(kEventCreate).code("global.starts += 1;" + say("\"create \" + string(global.starts) + \" lives \" + string(lives)") + "lives = 3;")
      .event(kEventOther, 2).code(say("\"game start\""))
      .event(kEventOther, 3).code(say("\"game end\""))
      .event(kEventStep, 0).code("game_restart();")
      .event(kEventOther, 4).code(say("\"room start \" + string(id)"));
  b.add_room("rm").instance("obj", 0, 0);
  // The first step restarts; the second step's request is replaced by the end of the run.
  // Globals, lives and the room start afresh; the editor's instances keep their ids.
  EXPECT_EQ(play(2), (Lines{"create 1 lives -1", "game start", "room start 100001", "game end", "create 1 lives -1",
                            "game start", "room start 100001", "game end"}));
}

TEST_F(WorldGame, ErrorsInCodeAreShownAndAFatalOneEndsTheGame) {
  // Headless, the error form takes its default answer, Abort: the game ends after the step.
  b.add_object("obj")
      .event(kEventCreate).code("room_speed = 0.4;" + say("\"not reached\""))
      .event(kEventStep, 0).code(say("\"no step runs\""))
      .event(kEventOther, 3).code(say("\"game end\""));
  b.add_room("rm").instance("obj", 0, 0);
  const Lines lines = play(3);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("Trying to set the room speed to a value <= 0."), std::string::npos) << all;
  // The error drops the rest of the create code, and no step event follows it. play has already
  // checked that the runner exits with status 0 even so.
  EXPECT_EQ(all.find("not reached"), std::string::npos) << all;
  EXPECT_EQ(all.find("no step runs"), std::string::npos) << all;
}

TEST_F(WorldGame, EventsAndMomentsChangedWhileTheGameRuns) {
  ObjectBuilder ctrl = b.add_object("obj_ctrl");
  // Adding to moment 1 twice appends: both actions run, in the order added. The time line starts
  // at 0, so moment 1 is reached in the second step, ahead of that step's step events.
  ctrl.event(kEventCreate).code(
      "t = timeline_add(); timeline_moment_add(t, 1, 'show_debug_message(\"added moment\")');"
      "timeline_moment_add(t, 1, 'show_debug_message(\"second action\")');"
      "timeline_index = t; timeline_running = true;" +
      say("string(timeline_exists(t)) + \" \" + timeline_get_name(t)") +
      "object_set_parent(obj_kid, obj_papa);" + say("string(object_get_parent(obj_kid))"));
  // The step event clears itself and adds new code; the list that runs goes on to its end.
  ctrl.event(kEventStep, 0)
      .code(say("\"ctrl step\"") + "object_event_clear(obj_ctrl, ev_step, 0);"
            "object_event_add(obj_ctrl, ev_step, 0, 'show_debug_message(\"new step\")');")
      .code(say("\"second\""));
  // obj_papa is not placed; its step event runs through obj_kid, which gets it as parent at run
  // time, hence object_index 2.
  b.add_object("obj_papa").event(kEventStep, 0).code(say("\"papa step \" + string(object_index)"));
  b.add_object("obj_kid");
  b.add_room("rm").instance("obj_ctrl", 0, 0).instance("obj_kid", 0, 0);
  EXPECT_EQ(play(2), (Lines{"1 __newtimeline0", "1", "ctrl step", "second", "papa step 2", "added moment",
                            "second action", "new step", "papa step 2"}));
}

TEST_F(WorldGame, RoomResourcesChangedAtRunTimeCountFromTheirNextEntry) {
  b.add_object("obj_mark").event(kEventCreate).code(say("\"mark \" + string(x) + \" in \" + string(room) + \" \" + string(room_width)"));
  // Width, code and instance are set on the room resource before it is entered, so its entry uses
  // them: the mark at x 5, width 300, then the new code.
  b.add_object("obj_ctrl")
      .event(kEventCreate).code(
          "r = room_add();" + say("string(room_exists(r)) + \" \" + room_get_name(r)") +
          "room_set_width(r, 300); room_set_code(r, 'show_debug_message(\"new room code\")');"
          "id2 = room_instance_add(r, 5, 6, obj_mark);" + say("string(id2 > id)") + "room_goto(r);");
  b.add_room("rm").instance("obj_ctrl", 0, 0);
  EXPECT_EQ(play(2), (Lines{"1 __newroom1", "1", "mark 5 in 1 300", "new room code"}));
}

TEST_F(WorldGame, TilesAddedToARoomResourceCountFromItsNextEntry) {
  b.add_background("bg", 16, 16);
  // tile_exists speaks of the current room, so plain and scaled exist in rm_two and not in
  // rm_three.
  b.add_object("obj_look").event(kEventCreate).code(
      say("string(room) + \": \" + string(tile_exists(global.plain)) + \" \" + string(tile_exists(global.scaled)) + \" \""
          " + string(tile_exists(global.placed))") +
      "if (room == rm_two) {" +
      say("string(tile_get_background(global.plain)) + \" \" + string(tile_get_left(global.plain)) + \" \""
          " + string(tile_get_top(global.plain)) + \" \" + string(tile_get_width(global.plain)) + \" \""
          " + string(tile_get_height(global.plain)) + \" \" + string(tile_get_x(global.plain)) + \" \""
          " + string(tile_get_y(global.plain)) + \" \" + string(tile_get_depth(global.plain)) + \" \""
          " + string(tile_get_xscale(global.plain)) + \" \" + string(tile_get_alpha(global.plain))") +
      say("string(tile_get_xscale(global.scaled)) + \" \" + string(tile_get_yscale(global.scaled)) + \" \""
          " + string(tile_get_alpha(global.scaled)) + \" \" + string(tile_get_visible(global.scaled))") +
      "}")
      .event(kEventStep, 0).code("if (room == rm_two) room_goto_next();");
  // The tiles are added while rm_one is current, so tile_exists gives 0 for plain right away. Ids
  // are handed out in sequence, hence the difference of 1. An unknown background, 99 or -1, gives
  // 0 instead of an id and logs an error.
  b.add_object("obj_ctrl")
      .event(kEventCreate).code(
          "global.placed = 10000001;"
          "global.plain = room_tile_add(rm_two, bg, 1, 2, 3, 4, 10.5, 20, 5);"
          "global.scaled = room_tile_add_ext(rm_two, bg, 0, 0, 8, 8, 30, 40, -1, 2, 0.5, 0.25);" +
          say("string(global.scaled - global.plain) + \" \" + string(tile_exists(global.plain))") +
          say("string(room_tile_add(rm_two, 99, 0, 0, 1, 1, 0, 0, 0)) + \" \""
              " + string(room_tile_add_ext(rm_two, -1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1))") +
          // the room's own tile and one added to it go
          "room_tile_add(rm_three, bg, 0, 0, 1, 1, 0, 0, 0); room_tile_clear(rm_three);"
          // no such room: nothing happens
          "room_tile_add(77, bg, 0, 0, 1, 1, 0, 0, 0); room_tile_clear(77);")
      .event(kEventStep, 0).code("room_goto_next();");
  b.add_room("rm_one").instance("obj_ctrl", 0, 0);
  b.add_room("rm_two").instance("obj_look", 0, 0);
  b.add_room("rm_three").tile("bg", 0, 0, 0, 0, 4, 4).instance("obj_look", 0, 0);
  b.later([](CGameData& d) {
    d.settings.display_errors = false;  // errors go to the log, not between the lines
    d.settings.write_errors = true;
  });
  EXPECT_EQ(play(3), (Lines{"1 0", "0 0", "1: 1 1 0", "0 1 2 3 4 10.50 20 5 1 1", "2 0.50 0.25 1", "2: 0 0 0"}));
  const std::string log = vx::testing::read_text(dir / "work" / "game_errors.log");
  std::size_t count = 0;
  // Searching on from at + 1 counts each occurrence once. Two are expected, for the backgrounds 99
  // and -1; the calls for room 77 add none.
  for (std::size_t at = log.find("Background does not exist."); at != std::string::npos;
       at = log.find("Background does not exist.", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << log;
}

TEST_F(WorldGame, DestroyingAnInstanceFromItsOwnDestroyEventDoesNotRecurse) {
  // An instance whose destroy event has begun is passed over, so 100001 sets off 100002 from
  // within its own event and neither starts again.
  b.add_object("obj_victim")
      .event(kEventDestroy).code(say("\"destroy \" + string(id)") + "instance_destroy(); with (obj_victim) instance_destroy();");
  // Unlike instance_count, instance_number leaves out destroyed instances at once, so it is 0
  // right after the with statement.
  b.add_object("obj_ctrl")
      .event(kEventStep, 0).code("with (obj_victim) instance_destroy();" + say("\"left \" + string(instance_number(obj_victim))"))
      .event(kEventStep, 2).code(say("\"end \" + string(instance_number(obj_victim))"));
  b.add_room("rm").instance("obj_victim", 0, 0).instance("obj_victim", 0, 0).instance("obj_ctrl", 0, 0);
  // Each destroy event runs once, also when the other victim's event destroys it again.
  EXPECT_EQ(play(2), (Lines{"destroy 100001", "destroy 100002", "left 0", "end 0", "left 0", "end 0"}));
}

}  // namespace
