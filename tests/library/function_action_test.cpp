// The action functions as an action list calls them: the relative rules, the keypad
// directions of action_move, the comparisons of the tests, creating and changing
// instances, sprites, alarms, scores and time lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "library/function_action.h"
#include "library/function_call.h"
#include "library/random_generator.h"
#include "runner/runner_builtins.h"
#include "script/variable_builtin.h"
#include "world/mask_fixture.h"
#include "world/object_main.h"
#include "world/variable_builtin_world.h"

namespace vx::test {
namespace {

// Runs actions on instances of a small square object, with script errors collected in a list
// instead of shown. The relative flag and the variable state are global, so the fixture resets
// them around each test.
class ActionTest : public MaskTest {
 protected:
  void SetUp() override {
    MaskTest::SetUp();
    register_all_functions();
    register_builtin_variables();
    // The lambda captures nothing and reaches the running test through current; the tests then
    // compare the errors list with the exact messages they expect.
    script_host().report_error = [](std::string_view message, bool) { current->errors.emplace_back(message); };
    argument_relative = false;
    square = add_square_sprite(10);
    box = add_object(square);
  }
  void TearDown() override {
    argument_relative = false;
    // Score, lives, health and captions live outside the instances, so without this reset they
    // would carry over into the next test.
    variable_state() = RVariableState();
    MaskTest::TearDown();
  }
  // Calls the action for self as an action list does, with the relative flag.
  RValue act(CInstance& self, std::string_view name, std::initializer_list<Arg> args, bool relative = false) {
    // The action reads the flag from a global, not from its arguments. It is cleared again after
    // the call so that the next direct call is absolute.
    argument_relative = relative;
    RValue result = call_as(&self, nullptr, name, args);
    argument_relative = false;
    return result;
  }
  // Both are -1 until SetUp makes them: a 10 by 10 sprite and the object that uses it.
  std::int32_t square = -1, box = -1;
};

// Every amount and position rule, absolute and relative, on an instance that starts at
// (100, 50) with hspeed 3, friction 0.5, alarm 2 at 10, path position 0.25 and score 7.
TEST_F(ActionTest, RelativeArgumentsAreOffsetsAndAddedAmounts) {
  // One row: the action, its arguments and the relative flag, then a reader that fetches the
  // single number to compare with expected.
  struct Case {
    const char* action;
    std::vector<double> args;
    bool relative;
    std::function<double(const CInstance&)> read;
    double expected;
  };
  auto x = [](const CInstance& i) { return i.x; };
  auto y = [](const CInstance& i) { return i.y; };
  auto hspeed = [](const CInstance& i) { return i.hspeed; };
  auto friction = [](const CInstance& i) { return i.friction; };
  // Packs two values into one number: strength 2 at direction 90 reads as 2090. The relative row
  // expects 2360, so a direction of 360 is not wrapped to 0.
  auto gravity = [](const CInstance& i) { return i.gravity * 1000 + i.gravity_direction; };
  auto alarm2 = [](const CInstance& i) { return static_cast<double>(i.alarm[2]); };
  auto alarm3 = [](const CInstance& i) { return static_cast<double>(i.alarm[3]); };
  auto path = [](const CInstance& i) { return i.path_position; };
  // Score and health belong to the game and not to an instance, so these two readers ignore their
  // argument.
  auto score = [](const CInstance&) { return static_cast<double>(variable_state().score); };
  auto health = [](const CInstance&) { return variable_state().health; };
  auto tl_speed = [](const CInstance& i) { return i.timeline_speed; };
  const Case cases[] = {
      {"action_move_to", {10, 20}, false, x, 10},
      {"action_move_to", {10, 20}, true, x, 110},
      {"action_move_to", {10, 20}, true, y, 70},
      {"action_set_hspeed", {2}, false, hspeed, 2},
      {"action_set_hspeed", {2}, true, hspeed, 5},
      {"action_set_friction", {0.25}, true, friction, 0.75},
      {"action_set_gravity", {90, 2}, false, gravity, 2090},
      {"action_set_gravity", {90, 2}, true, gravity, 2360},  // 270 + 90, 0 + 2
      {"action_set_alarm", {5, 2}, true, alarm2, 15},
      {"action_set_alarm", {5, 2}, false, alarm2, 5},
      {"action_set_alarm", {5, 3}, true, alarm3, 5},  // a stopped alarm is set, not added to
      {"action_path_position", {0.5}, true, path, 0.75},
      {"action_path_position", {2}, true, path, 1},  // clamped by the setter
      {"action_set_score", {2.6}, false, score, 3},
      {"action_set_score", {2.6}, true, score, 10},  // 7 + 2.6 rounded
      {"action_set_health", {-0.5}, true, health, 99.5},
      {"action_set_timeline_speed", {2}, true, tl_speed, 3},
  };
  // Each row starts from an empty room and a fresh state, so no row sees what an earlier one
  // changed.
  for (const Case& c : cases) {
    room_instances().clear();
    variable_state() = RVariableState();
    // A starting value other than 0 tells setting from adding: 2.6 gives 3 when set and 10 when
    // added.
    variable_state().score = 7;
    CInstance& self = place(box, 100, 50);
    self.set_hspeed(3);
    self.friction = 0.5;
    self.set_alarm(2, 10);
    self.path_position = 0.25;
    // act() takes an initializer list, which cannot be built from a vector at run time, so the
    // arguments are copied into an array and the built-in is called directly.
    RValue args[kMaxArguments];
    int argc = 0;
    for (double a : c.args) args[argc++] = a;
    // Set and cleared by hand here, as act() does it.
    argument_relative = c.relative;
    RValue result;
    call_builtin_function(find_builtin_function(c.action), &self, nullptr, argc, args, result);
    argument_relative = false;
    EXPECT_DOUBLE_EQ(c.read(self), c.expected) << c.action << (c.relative ? " relative" : "");
  }
  EXPECT_TRUE(errors.empty());
}

// The nine characters stand for the keypad keys 1 to 9 in order. The sixth is key 6, direction 0;
// the fifth is the middle key, which stops the instance.
TEST_F(ActionTest, MoveTakesTheKeypadDirectionOfTheOnlyChosenPosition) {
  struct Case {
    const char* directions;
    double direction, speed;
  };
  const Case cases[] = {{"100000000", 225, 4}, {"010000000", 270, 4}, {"001000000", 315, 4},
                        {"000100000", 180, 4}, {"000010000", 0, 0},   {"000001000", 0, 4},
                        {"000000100", 135, 4}, {"000000010", 90, 4},  {"000000001", 45, 4}};
  for (const Case& c : cases) {
    CInstance& self = place(box, 0, 0);
    // 10 is none of the expected directions, so an action that left the direction alone would fail
    // in every row.
    self.set_direction(10);
    act(self, "action_move", {c.directions, 4.0});
    EXPECT_DOUBLE_EQ(self.get_direction(), c.direction) << c.directions;
    EXPECT_DOUBLE_EQ(self.get_speed(), c.speed) << c.directions;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionTest, MoveChoosesAmongTheMarkedDirectionsAndAddsSpeedWhenRelative) {
  // A fixed seed makes the 200 choices the same in every run.
  set_random_seed(12345);
  CInstance& self = place(box, 0, 0);
  std::set<double> seen;
  for (int i = 0; i < 200; ++i) {
    // Starting from 1 shows that the absolute form replaces the speed: adding would give 3.
    self.set_speed(1);
    act(self, "action_move", {"101000001", 2.0});
    EXPECT_DOUBLE_EQ(self.get_speed(), 2);
    seen.insert(self.get_direction());
  }
  // The set must match exactly: each of the three marked directions was chosen at least once and
  // no other one appeared.
  EXPECT_EQ(seen, (std::set<double>{225, 315, 45}));
  // The loop left the speed at 2, so adding 2 gives 4. The direction is still replaced, not added
  // to.
  act(self, "action_move", {"000000001", 2.0}, true);
  EXPECT_DOUBLE_EQ(self.get_speed(), 4);
  EXPECT_DOUBLE_EQ(self.get_direction(), 45);
}

TEST_F(ActionTest, MoveRejectsAnythingButNineCharactersAndIgnoresNoChoice) {
  CInstance& self = place(box, 0, 0);
  self.set_hspeed(3);
  // Three wrong arguments in a row: eight characters, ten characters, and a number that has nine
  // digits but is not a string.
  act(self, "action_move", {"00000000", 5.0});
  act(self, "action_move", {"0000000001", 5.0});
  act(self, "action_move", {111111111.0, 5.0});
  EXPECT_EQ(errors, (std::vector<std::string>(3, "Wrong argument to action_move().")));
  act(self, "action_move", {"000000000", 5.0});  // nothing chosen: nothing changes
  EXPECT_DOUBLE_EQ(self.hspeed, 3);
  EXPECT_DOUBLE_EQ(self.get_speed(), 3);
}

TEST_F(ActionTest, MotionAbsoluteOrAddedAsAVector) {
  CInstance& self = place(box, 0, 0);
  // y grows downwards, so moving up at 90 degrees is a negative vspeed.
  act(self, "action_set_motion", {90.0, 3.0});
  EXPECT_DOUBLE_EQ(self.get_direction(), 90);
  EXPECT_NEAR(self.vspeed, -3, 1e-9);
  // Adds the vector (4, 0) to the present (0, -3), which gives (4, -3) with length 5.
  act(self, "action_set_motion", {0.0, 4.0}, true);
  EXPECT_NEAR(self.hspeed, 4, 1e-9);
  EXPECT_NEAR(self.get_speed(), 5, 1e-9);
  // Each call flips the sign of one component, so (4, -3) becomes (-4, 3) and the speed stays 5.
  act(self, "action_reverse_xdir", {});
  act(self, "action_reverse_ydir", {});
  EXPECT_NEAR(self.hspeed, -4, 1e-9);
  EXPECT_NEAR(self.vspeed, 3, 1e-9);
}

TEST_F(ActionTest, ComparisonsAreExact) {
  CInstance& self = place(box, 0, 0);
  struct Case {
    Arg a, b;
    // Operation 1 asks whether a is less than b, 2 whether it is greater; 0 and other numbers ask
    // for equality. The byte E9 sorts after "z" because it counts as 233, not as a negative char.
    double operation, answer;
  };
  const Case cases[] = {
      {0.1 + 0.2, 0.3, 0, 0},  // no tolerance
      {0.3, 0.3, 0, 1},       {1.0, 2.0, 1, 1}, {1.0, 2.0, 2, 0}, {3.0, 2.0, 2, 1},
      {2.0, 2.0, 7, 1},  // any other operation: equal
      {"abc", "abd", 1, 1},   {"b", "abc", 2, 1}, {"x", "x", 0, 1}, {"\xE9", "z", 2, 1},  // ordinal, unsigned
  };
  for (const Case& c : cases)
    EXPECT_EQ(act(self, "action_if_variable", {c.a, c.b, c.operation}).real, c.answer)
        << c.a.value.real << " " << c.b.value.str.str() << " op " << c.operation;
  EXPECT_TRUE(errors.empty());
  // A string and a number cannot be compared, even when they look equal: the answer is 0 and an
  // error is reported. The check above made sure the list was still empty.
  EXPECT_EQ(act(self, "action_if_variable", {"1", 1.0, 0.0}).real, 0);
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot compare arguments."}));
}

TEST_F(ActionTest, ScoreLivesHealthAndNumberTests) {
  CInstance& self = place(box, 0, 0);
  // A second instance of box, so that the number tests below count 2.
  place(box, 20, 0);
  variable_state().score = 10;
  variable_state().lives = 3;
  // The fraction shows that health is compared unrounded: 50 is not equal to it and 51 is greater.
  variable_state().health = 50.5;
  struct Case {
    const char* action;
    double value, operation, answer;
  };
  // The variable stands on the left of the comparison: score 10 against 11 with operation 1 asks
  // whether 10 is less than 11.
  const Case cases[] = {
      {"action_if_score", 10, 0, 1},   {"action_if_score", 11, 1, 1},  {"action_if_score", 10, 2, 0},
      {"action_if_life", 3, 0, 1},     {"action_if_life", 2, 2, 1},    {"action_if_life", 3, 1, 0},
      {"action_if_health", 50, 0, 0},  {"action_if_health", 50.5, 0, 1}, {"action_if_health", 51, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(act(self, c.action, {c.value, c.operation}).real, c.answer) << c.action << " " << c.value << " op " << c.operation;
  // The arguments are the object, the number and the operation. With two instances, "equal to 2"
  // and "less than 3" hold, "greater than 2" does not.
  EXPECT_EQ(act(self, "action_if_number", {static_cast<double>(box), 2.0, 0.0}).real, 1);
  EXPECT_EQ(act(self, "action_if_number", {static_cast<double>(box), 3.0, 1.0}).real, 1);
  EXPECT_EQ(act(self, "action_if_number", {static_cast<double>(box), 2.0, 2.0}).real, 0);
}

TEST_F(ActionTest, LivesAndHealthPerformTheirEventsWhenTheyRunOut) {
  CInstance& self = place(box, 0, 0);
  variable_state().lives = 1;
  // A relative -1 takes the last life, and reaching 0 performs the first of the two events.
  act(self, "action_set_life", {-1.0}, true);
  EXPECT_EQ(variable_state().lives, 0);
  act(self, "action_set_health", {0.0});
  // One entry comes from the lives and one from the health; both are recorded as the same kind of
  // event for the same instance.
  const std::vector<Event> expected = {{self.id, kEventOther}, {self.id, kEventOther}};
  EXPECT_EQ(events, expected);
}

TEST_F(ActionTest, PlacesFreeEmptyOrMeetingAnObject) {
  CInstance& self = place(box, 0, 0);
  CInstance& wall = place_sprite(square, 50, 0);
  // The wall at 50 is solid and the other object at 20 is not, which lets the last argument of the
  // tests make a difference: 0 meets solid instances, 1 meets the others too.
  wall.solid = true;
  const std::int32_t other_object = add_object(square);
  place(other_object, 20, 0);
  struct Case {
    const char* action;
    std::vector<Arg> args;
    bool relative;
    double answer;
  };
  // The test from x = 0, or as offsets from the instance moved to x = 30.
  const Case cases[] = {
      {"action_if_empty", {45.0, 0.0, 0.0}, false, 0},  {"action_if_empty", {25.0, 0.0, 0.0}, false, 1},
      {"action_if_empty", {25.0, 0.0, 1.0}, false, 0},  {"action_if_collision", {25.0, 0.0, 1.0}, false, 1},
      {"action_if_collision", {25.0, 0.0, 0.0}, false, 0}, {"action_if_empty", {15.0, 0.0, 0.0}, true, 0},
      {"action_if_object", {static_cast<double>(other_object), 15.0, 0.0}, false, 1},
      {"action_if_object", {static_cast<double>(other_object), 15.0, 0.0}, true, 0},
      {"action_if_object", {static_cast<double>(other_object), -15.0, 0.0}, true, 1},
  };
  for (const Case& c : cases) {
    // From x = 30 an offset of 15 tests x = 45, clear of the other object, while -15 tests x = 15,
    // where the box reaches into it.
    self.set_position(c.relative ? 30 : 0, 0);
    RValue args[kMaxArguments];
    int argc = 0;
    for (const Arg& a : c.args) args[argc++] = a.value;
    argument_relative = c.relative;
    RValue result;
    call_builtin_function(find_builtin_function(c.action), &self, nullptr, argc, args, result);
    argument_relative = false;
    EXPECT_EQ(result.real, c.answer) << c.action << " " << c.args[0].value.real << (c.relative ? " relative" : "");
  }
}

TEST_F(ActionTest, DiceAndAlwaysTrueQuestions) {
  CInstance& self = place(box, 0, 0);
  set_random_seed(7);
  // A die with one side or less gives a yes on each throw.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(act(self, "action_if_dice", {1.0}).real, 1);
    EXPECT_EQ(act(self, "action_if_dice", {0.5}).real, 1);
  }
  int hits = 0;
  for (int i = 0; i < 4000; ++i) hits += static_cast<int>(act(self, "action_if_dice", {4.0}).real);
  // The limits lie 150 either side of 1000, more than five standard deviations (about 27), so an
  // ordinary change of the random sequence does not fail the test.
  EXPECT_GT(hits, 850);  // 1001 chances in 4000
  EXPECT_LT(hits, 1150);
  // The question hands its argument back unchanged instead of turning it into 0 or 1.
  EXPECT_EQ(act(self, "action_if", {0.7}).real, 0.7);
}

TEST_F(ActionTest, CreatingInstancesAtOffsetsWithMotionOrAtRandom) {
  CInstance& self = place(box, 100, 100);
  // The later calls look the instance up by this id instead of holding the reference across the
  // creation of new instances.
  const std::int32_t self_id = self.id;
  const RValue args[] = {static_cast<double>(box), 5.0, 6.0, 3.0, 90.0};
  // The arguments run object, x, y, speed, direction. Relative shifts just the position: 100 + 5
  // and 100 + 6.
  act(self, "action_create_object_motion", {args[0], args[1], args[2], args[3], args[4]}, true);
  CInstance* made = room_instances().at(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->x, 105);
  EXPECT_EQ(made->y, 106);
  EXPECT_DOUBLE_EQ(made->get_speed(), 3);
  EXPECT_NEAR(made->vspeed, -3, 1e-9);
  // The new instance had its create event, and nothing else was recorded.
  EXPECT_EQ(events, (std::vector<Event>{{made->id, kEventCreate}}));

  // Without the relative flag the 5 is a room coordinate, so the creator's own x of 100 plays no
  // part.
  act(*room_instances().find(self_id), "action_create_object", {static_cast<double>(box), 5.0, 6.0});
  EXPECT_EQ(room_instances().at(2)->x, 5);
  // An object that does not exist is reported once per call and adds nothing, so the room stays at
  // three instances.
  act(*room_instances().find(self_id), "action_create_object", {999.0, 5.0, 6.0});
  act(*room_instances().find(self_id), "action_create_object_motion", {999.0, 5.0, 6.0, 1.0, 0.0});
  EXPECT_EQ(errors, (std::vector<std::string>(2, "Creating instance for non-existing object: 999")));
  EXPECT_EQ(room_instances().count(), 3);

  // Only existing objects are chosen; none existing creates nothing.
  const std::int32_t second = add_object(square);
  // The four candidates are -1, second, 77 and 500, and just second exists. All 20 calls must
  // therefore make an instance of it, which takes the count from 3 to 23.
  set_random_seed(3);
  for (int i = 0; i < 20; ++i)
    act(*room_instances().find(self_id), "action_create_object_random", {-1.0, static_cast<double>(second), 77.0, 500.0, 1.0, 2.0});
  EXPECT_EQ(room_instances().count(), 23);
  for (std::int32_t i = 3; i < 23; ++i) EXPECT_EQ(room_instances().at(i)->object_index, second);
  // With no existing candidate the call quietly makes nothing, and the count stays at 23.
  act(*room_instances().find(self_id), "action_create_object_random", {-1.0, 77.0, 78.0, 500.0, 1.0, 2.0});
  EXPECT_EQ(room_instances().count(), 23);
}

TEST_F(ActionTest, KillingChangingAndKillingAtAPosition) {
  CInstance& self = place(box, 0, 0);
  CInstance& victim = place(box, 40, 40);
  const std::int32_t other_object = add_object(square);
  // The point (42, 42) lies inside the victim, which covers 40 to 49, and outside self at 0 to 9.
  // Killing marks the instance.
  act(self, "action_kill_position", {42.0, 42.0}, false);
  EXPECT_TRUE(victim.marked);
  EXPECT_FALSE(self.marked);
  // Drops what the kill may have recorded, so the next comparison sees the events of the change
  // alone.
  events.clear();
  act(self, "action_change_object", {static_cast<double>(other_object), 0.6});  // rounds to 1: events
  EXPECT_EQ(events, (std::vector<Event>{{self.id, kEventDestroy}, {self.id, kEventCreate}}));
  // The id survives the change of object, so the instance can be found again by it.
  CInstance& changed = *room_instances().find(self.id);
  EXPECT_EQ(changed.object_index, other_object);
  events.clear();
  // 0.4 rounds to 0, which changes the object without performing the destroy and create events.
  act(changed, "action_change_object", {static_cast<double>(box), 0.4});
  EXPECT_TRUE(events.empty());
  CInstance& back = *room_instances().find(changed.id);
  act(back, "action_kill_object", {});
  EXPECT_TRUE(back.marked);
}

TEST_F(ActionTest, SpritesScalesMirrorsAndColour) {
  const std::int32_t wide = add_sprite(3, 20, 10);
  CInstance& self = place(box, 0, 0);
  // The one scale argument goes to both axes.
  act(self, "action_set_sprite", {static_cast<double>(wide), 2.0});
  EXPECT_EQ(self.sprite_index, wide);
  EXPECT_EQ(self.image_yscale, 2);
  act(self, "action_set_sprite", {static_cast<double>(square), 0.0});  // no scale: kept
  EXPECT_EQ(self.image_xscale, 2);
  struct Case {
    double mirror, xscale, yscale;
  };
  // Mirror 1 negates the x scale, 2 the y scale and 3 both. Each pass sets both scales anew, so a
  // mirror does not carry over from the pass before.
  for (const Case& c : {Case{0, 2, 3}, Case{1, -2, 3}, Case{2, 2, -3}, Case{3, -2, -3}}) {
    act(self, "action_sprite_transform", {2.0, 3.0, 45.0, c.mirror});
    EXPECT_EQ(self.image_xscale, c.xscale) << c.mirror;
    EXPECT_EQ(self.image_yscale, c.yscale) << c.mirror;
    EXPECT_EQ(self.image_angle, 45);
  }
  act(self, "action_sprite_set", {static_cast<double>(wide), 2.0, 0.5});
  EXPECT_EQ(self.image_index, 2);
  // A negative subimage keeps the present one, here 2, while the speed is still set.
  act(self, "action_sprite_set", {static_cast<double>(wide), -1.0, 0.25});
  EXPECT_EQ(self.image_index, 2);
  EXPECT_EQ(self.image_speed, 0.25);
  // The colour is rounded to a whole number, the alpha keeps its fraction.
  act(self, "action_sprite_color", {255.4, 0.5});
  EXPECT_EQ(self.image_blend, 255);
  EXPECT_EQ(self.image_alpha, 0.5);
}

TEST_F(ActionTest, TimeLinesAlignmentAndCaption) {
  CInstance& self = place(box, 32, 20);
  // Positions are rounded: 4.6 gives 5, and the relative 2.4 below makes 7.4, which gives 7.
  act(self, "action_set_timeline", {2.0, 4.6});
  EXPECT_EQ(self.timeline_index, 2);
  EXPECT_EQ(self.timeline_position, 5);
  EXPECT_TRUE(self.timeline_running);
  act(self, "action_set_timeline_position", {2.4}, true);
  EXPECT_EQ(self.timeline_position, 7);
  // Stopping also rewinds to the start; it is not a pause.
  act(self, "action_timeline_stop", {});
  EXPECT_EQ(self.timeline_position, 0);
  EXPECT_FALSE(self.timeline_running);
  // With both options at 1 the time line loops but is not started.
  act(self, "action_timeline_set", {1.0, 3.0, 1.0, 1.0});
  EXPECT_FALSE(self.timeline_running);
  EXPECT_TRUE(self.timeline_loop);

  // 32 is a multiple of 16 and 20 one of 10, but 20 is not a multiple of 8.
  EXPECT_EQ(act(self, "action_if_aligned", {16.0, 10.0}).real, 1);
  EXPECT_EQ(act(self, "action_if_aligned", {16.0, 8.0}).real, 0);

  // The arguments come in pairs of a switch and a text for score, lives and health. The text for
  // the lives is stored even though its switch of 0.6 leaves them hidden.
  act(self, "action_set_caption", {1.0, "S:", 0.6, "L:", 1.0, "H:"});
  EXPECT_TRUE(variable_state().show_score);
  EXPECT_FALSE(variable_state().show_lives);  // exactly 1 only
  EXPECT_TRUE(variable_state().show_health);
  EXPECT_EQ(variable_state().caption_lives.str(), "L:");
  EXPECT_TRUE(variable_state().score_asked);
}

// The against option: contact stops at any instance from 0.5, bounce bounces off every
// instance only at exactly 1.
TEST_F(ActionTest, ContactAndBounceChooseWhatTheyMeet) {
  CInstance& self = place(box, 0, 0);
  place(box, 50, 0);  // not solid
  // Moving right, the box of width 10 stops at 40, touching the instance at 50.
  act(self, "action_move_contact", {0.0, 100.0, 0.6});
  EXPECT_EQ(self.x, 40);
  self.set_position(0, 0);
  // Below 0.5 just solid instances stop it, so it covers the full distance of 100.
  act(self, "action_move_contact", {0.0, 100.0, 0.4});
  EXPECT_EQ(self.x, 100);
  struct Case {
    double against, hspeed;
  };
  for (const Case& c : {Case{0.6, 4}, Case{1, -4}, Case{0, 4}}) {
    // One step at speed 4 would bring the box to 42, covering 42 to 51, so there is something to
    // bounce off. The position is set again because each row needs the same start.
    self.set_position(38, 0);
    self.set_hspeed(4);
    act(self, "action_bounce", {0.0, c.against});
    EXPECT_EQ(self.hspeed, c.hspeed) << c.against;
  }
}

TEST_F(ActionTest, MoveTowardsAPointAndSnapDelegate) {
  CInstance& self = place(box, 10, 10);
  act(self, "action_move_point", {10.0, 0.0, 3.0}, true);  // towards (20, 10)
  EXPECT_DOUBLE_EQ(self.get_direction(), 0);
  EXPECT_DOUBLE_EQ(self.get_speed(), 3);
  self.set_position(21, 9);
  // Snapping goes to the nearest grid line and not down: 21 becomes 16, but 9 becomes 16 as well.
  act(self, "action_snap", {16.0, 16.0});
  EXPECT_EQ(self.x, 16);
  EXPECT_EQ(self.y, 16);
}

TEST_F(ActionTest, ActionFunctionsAreRegisteredFirstAndOldOnesDoNothing) {
  // The index 0 makes this the first entry of the function table, so functions registered ahead of
  // the actions would break this check.
  EXPECT_EQ(find_builtin_function("action_path_old"), 0);
  CInstance& self = place(box, 3, 4);
  // These names stay callable, but they return 0 and leave the instance alone.
  for (const char* name : {"action_draw_font", "action_fill_color", "action_line_color"})
    EXPECT_EQ(act(self, name, {1.0}).real, 0) << name;
  EXPECT_EQ(self.x, 3);
}

// Start-up resolves every built-in that the action functions call by name: each one is
// in the function table under exactly that name.
TEST(NamedFunctions, EveryNameTheActionsCallIsARegisteredFunction) {
  register_all_functions();
  std::vector<std::string> names;
  for (const CNamedFunction* function : named_functions()) {
    // Adds the name to the message of a failing check, which otherwise would not tell which entry
    // of the list it was.
    SCOPED_TRACE(function->name());
    names.emplace_back(function->name());
    // ASSERT and not EXPECT, because the next line uses the id to look into the function table.
    ASSERT_GE(function->id(), 0);
    EXPECT_EQ(builtin_function(function->id()).name, function->name());
  }
  // One from each file of actions, so the list holds them all.
  for (const char* name : {"move_towards_point", "instance_number", "string", "draw_sprite"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A name that is not registered stops the program, naming the function, whether it is
// found at start-up or by a call that comes before it.
TEST(NamedFunctionsDeathTest, AnUnregisteredNameIsFatal) {
  register_all_functions();
  // EXPECT_DEATH runs the block in a child process, so the test program survives and the
  // misspelled entry does not stay in its list of named functions. The second argument must match
  // what the child writes to stderr.
  EXPECT_DEATH(
      {
        CNamedFunction missing("draw_sprit");
        resolve_named_functions();
      },
      "\"draw_sprit\", which is not a registered built-in function");
  // Here nothing resolves the names first, so the call itself has to find that the name is missing
  // and stop.
  EXPECT_DEATH(
      {
        CNamedFunction missing("no_such_function");
        missing(nullptr, nullptr, {1.0});
      },
      "\"no_such_function\", which is not a registered built-in function");
}

}  // namespace
}  // namespace vx::test
