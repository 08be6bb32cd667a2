/*
 * Runs short script programs against a real instance and checks what the built-in variables do on
 * reads and writes. Writes go through run and reads mostly through value, both of which compile
 * the text and execute it with the same instance as self and other. Results are then compared with
 * the instance's fields, the shared variable state, the room or the recorded events. That state
 * outlives a single run, so one program can set up what the next one reads, and SetUp resets it
 * between tests.
 */
#include <gtest/gtest.h>

#include "runner/runner_builtins.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/code_variable.h"
#include "script/variable_builtin.h"
#include "world/instance_fixture.h"
#include "world/room_class.h"
#include "world/variable_builtin_world.h"

namespace vx::test {
namespace {

class BuiltinVariableTest : public InstanceTest {
 protected:
  // The base fixture goes first, then the variable table, state and room are put in place before
  // the instance is created. Clearing events last drops anything recorded during creation, so
  // tests count only the events their own programs cause.
  void SetUp() override {
    InstanceTest::SetUp();
    register_builtin_variables();
    variable_state() = RVariableState{};
    room_state = CRoom{};
    variable_host.current_room = [] { return &room_state; };
    object = add_object();
    self = instance_create(object, 10, 20);
    events.clear();
  }
  // Resetting the host removes the hooks set by SetUp or by a test, so they do not carry over to
  // later tests.
  void TearDown() override {
    variable_host = RVariableHost{};
    InstanceTest::TearDown();
  }

  // Runs a program for self; false with error_text on a failure.
  bool run(const std::string& text) {
    // False as the second argument compiles a program, while value passes true for a single
    // expression. A compile failure and a run-time failure both return false, so callers look at
    // error_text to tell them apart.
    CCode code(text, false);
    if (!code.compile()) return false;
    RValue result;
    return execute(code, self, self, result);
  }
  double value(const std::string& expression) {
    CCode code(expression, true);
    EXPECT_TRUE(code.compile()) << expression;
    RValue result;
    EXPECT_TRUE(execute(code, self, self, result)) << expression << ": " << error_text;
    return result.real;
  }

  std::int32_t object = -1;
  CInstance* self = nullptr;
  // Static, so the current_room lambda can return its address without a capture; SetUp assigns a
  // fresh room because it would otherwise keep the previous test's changes.
  static inline CRoom room_state;
};

TEST_F(BuiltinVariableTest, TableHoldsTheVariablesInTheirIdOrder) {
  ASSERT_EQ(builtin_variable_count(), 155);
  const std::pair<std::int32_t, const char*> ids[] = {
      {0, "x"}, {13, "object_index"}, {15, "alarm"}, {50, "timeline_loop"}, {51, "argument_relative"},
      {52, "argument"}, {53, "argument0"}, {68, "argument15"}, {69, "room"}, {81, "instance_count"},
      {122, "mouse_x"}, {154, "vexlor_version"}};
  for (const auto& [id, name] : ids) {
    EXPECT_EQ(builtin_variable(id).name, name);
    EXPECT_EQ(find_builtin_variable(name), id);
  }
  EXPECT_EQ(find_builtin_variable("X"), -1);  // names are case-sensitive
}

TEST_F(BuiltinVariableTest, InstanceFieldsGoThroughTheirSetters) {
  // Speed is the length of (3, -4), which is 5. Vertical speed grows downwards while direction
  // turns counter-clockwise, so -4 points up and gives about 53.13 degrees.
  ASSERT_TRUE(run("hspeed = 3; vspeed = -4")) << error_text;
  EXPECT_EQ(value("speed"), 5.0);
  EXPECT_NEAR(value("direction"), 53.1301, 1e-4);
  // The direction is brought into the 0 to 360 range, so -90 reads as 270, straight down, and a
  // speed of 2 becomes vspeed 2.
  ASSERT_TRUE(run("direction = -90; speed = 2")) << error_text;
  EXPECT_EQ(value("direction"), 270.0);
  EXPECT_EQ(value("hspeed"), 0.0);
  EXPECT_EQ(value("vspeed"), 2.0);
  const std::int32_t sprite = add_sprite(2, 8, 4);
  ASSERT_TRUE(run("sprite_index = " + std::to_string(sprite) + "; x = 100; image_xscale = -2")) << error_text;
  // A negative scale mirrors the box to the left of x = 100, yet left stays below right. Only
  // sprite_width keeps the sign: 8 * -2 = -16.
  EXPECT_EQ(value("bbox_left"), 83.0);
  EXPECT_EQ(value("bbox_right"), 100.0);
  EXPECT_EQ(value("image_number"), 2.0);
  EXPECT_EQ(value("sprite_width"), -16.0);
  ASSERT_TRUE(run("path_position = 3")) << error_text;
  EXPECT_EQ(value("path_position"), 1.0);
  // The largest unsigned 32-bit value must read back as it was written, not as -1.
  ASSERT_TRUE(run("image_blend = 4294967295")) << error_text;
  EXPECT_EQ(value("image_blend"), 4294967295.0);
}

TEST_F(BuiltinVariableTest, ArrayIndicesOutOfRangeUseIndexZero) {
  // Index 20 lands in alarm[0], and reading alarm[12], one past the last alarm, finds that same 5.
  ASSERT_TRUE(run("alarm[20] = 5; alarm[3] = 2.5")) << error_text;
  EXPECT_EQ(self->alarm[0], 5);
  EXPECT_EQ(self->alarm[3], 2);  // ties to even
  EXPECT_EQ(value("alarm[12]"), 5.0);
  ASSERT_TRUE(run("argument0 = 7")) << error_text;
  EXPECT_EQ(value("argument[20]"), 7.0);
  // Both indices fall back to entry 0, but the view position is stored as an integer, 12.5
  // becoming 12, while the background keeps its fraction.
  ASSERT_TRUE(run("view_xview[9] = 12.5; background_x[8] = 1.5")) << error_text;
  EXPECT_EQ(room_state.views[0].xview, 12);
  EXPECT_EQ(room_state.backgrounds[0].x, 1.5);
}

TEST_F(BuiltinVariableTest, FlagsAndImageSingleFollowTheirRules) {
  // Flags do not follow the truth rule of conditions, where 0.5 already counts as true: here 0.5
  // clears the flag and 0.6 sets it.
  ASSERT_TRUE(run("visible = 0.5")) << error_text;
  EXPECT_FALSE(self->visible);
  ASSERT_TRUE(run("visible = 0.6")) << error_text;
  EXPECT_TRUE(self->visible);
  EXPECT_EQ(value("visible"), 1.0);
  // Writing 3 selects the image and stops the animation. Reading gives the image only while
  // image_speed is 0, and -1 once the animation runs.
  ASSERT_TRUE(run("image_single = 3")) << error_text;
  EXPECT_EQ(self->image_index, 3.0);
  EXPECT_EQ(self->image_speed, 0.0);
  EXPECT_EQ(value("image_single"), 3.0);
  ASSERT_TRUE(run("image_speed = 1")) << error_text;
  EXPECT_EQ(value("image_single"), -1.0);
  ASSERT_TRUE(run("image_single = -1")) << error_text;
  EXPECT_EQ(self->image_speed, 1.0);
}

TEST_F(BuiltinVariableTest, ReadOnlyVariablesRefuseWrites) {
  for (const char* write : {"id = 5", "bbox_left = 1", "instance_count = 2", "vexlor_version = 1"}) {
    EXPECT_FALSE(run(write)) << write;
    EXPECT_NE(error_text.find("Cannot assign to the variable"), std::string::npos) << write;
  }
  EXPECT_EQ(value("vexlor_version"), 800.0);
}

TEST_F(BuiltinVariableTest, LosingTheLastLifePerformsTheEventOnce) {
  // The step from 3 to 0 performs the event; going on from 0 to -1 does not, since no lives were
  // left to lose.
  ASSERT_TRUE(run("lives = 3; lives = 0; lives = -1")) << error_text;
  EXPECT_EQ(events, (std::vector<Event>{{self->id, kEventOther}}));
  events.clear();
  ASSERT_TRUE(run("health = 10; health = 0; health = -5")) << error_text;
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(BuiltinVariableTest, GameVariablesIgnoreTheInstance) {
  CInstance* second = instance_create(object, 0, 0);
  // run passes self as other too, and score is one shared value, so the second write replaces the
  // first and another instance reads 7 as well.
  ASSERT_TRUE(run("score = 2.5; other.score = 7")) << error_text;
  EXPECT_EQ(variable_state().score, 7);
  EXPECT_EQ(value("(" + std::to_string(second->id) + ").score"), 7.0);
  EXPECT_EQ(value("instance_count"), 2.0);
  EXPECT_EQ(value("instance_id[1]"), static_cast<double>(second->id));
  // With two instances the valid indices are 0 and 1; index 2 gives -4 instead of an error.
  EXPECT_EQ(value("instance_id[instance_count]"), -4.0);
  // Only the first character is kept, and assigning an empty string leaves it in place.
  ASSERT_TRUE(run("keyboard_lastchar = \"xyz\"; keyboard_lastchar = \"\"")) << error_text;
  EXPECT_EQ(variable_state().keyboard_lastchar.view(), "x");
  ASSERT_TRUE(run("room_caption = \"Level\"; room_persistent = 0.6; room_speed = 60")) << error_text;
  EXPECT_EQ(room_state.caption, "Level");
  EXPECT_TRUE(room_state.persistent);
  EXPECT_EQ(room_state.speed, 60);
  variable_host.show_error_message = [](std::string_view message, bool) { current->errors.emplace_back(message); };
  // 0.4 rounds to 0, which is refused: the message is shown, the program fails and the speed stays
  // 60.
  EXPECT_FALSE(run("room_speed = 0.4"));
  EXPECT_NE(error_text.find("Cannot assign to the variable"), std::string::npos);
  EXPECT_EQ(errors, (std::vector<std::string>{"Trying to set the room speed to a value <= 0."}));
  EXPECT_EQ(room_state.speed, 60);
}

TEST_F(BuiltinVariableTest, InstancesAreAddressedByIdObjectAndAll) {
  const std::int32_t child = add_object(-1, object);
  CInstance* a = instance_create(child, 1, 0);
  CInstance* b = instance_create(child, 2, 0);
  // Addressing an object includes instances of its children, so self goes from 10 to 110 and a
  // from 1 to 101.
  ASSERT_TRUE(run("with (" + std::to_string(object) + ") x += 100")) << error_text;
  EXPECT_EQ(self->x, 110.0);
  EXPECT_EQ(a->x, 101.0);
  ASSERT_TRUE(run("(" + std::to_string(child) + ").y = 5")) << error_text;  // every instance of the object
  EXPECT_EQ(a->y, 5.0);
  EXPECT_EQ(b->y, 5.0);
  EXPECT_EQ(self->y, 20.0);
  instance_destroy(*a);
  EXPECT_EQ(value("(" + std::to_string(child) + ").x"), 102.0);  // marked ones are skipped
  ASSERT_TRUE(run("with (all) instance_count_seen = 1")) << error_text;
  RValue seen;
  // A failed get shows that the loop over all passed by the destroyed instance.
  EXPECT_FALSE(a->locals.get(variable_id("instance_count_seen"), 0, seen));
}

}  // namespace
}  // namespace vx::test
