// The step cycle in process: the phases of a step with real instances and events whose
// one action calls a probe function, the order of a whole step through the step
// hooks, and the main loop's pacing on a fake clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/sprite_class.h"
#include "probe_world.h"
#include "runner/run_main.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "script/variable_builtin.h"
#include "support/scratch_dir.h"
#include "world/event_name.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/room_draw.h"
#include "world/room_main.h"
#include "world/step_events.h"
#include "world/step_hooks.h"
#include "world/variable_builtin_world.h"
#include "world/world_host.h"

using namespace vx;

namespace {

// ---- the pacing arithmetic ----

TEST(StepPacer, WaitsForTheRestOfThePeriod) {
  struct Case {
    const char* what;
    // Times are in microseconds. The expected wait is the period, 1000000 / speed in whole
    // microseconds, less the time the step has used: 33333 - 10000 = 23333 at speed 30, and 1000 -
    // 100 = 900 at speed 1000.
    std::int64_t start, now;
    std::int32_t speed;
    std::int64_t wait;
  };
  const Case cases[] = {
      {"a step that took no time", 0, 0, 30, 33333},
      {"a step of 10 ms", 0, 10000, 30, 23333},
      {"a step longer than the period: no catching up", 0, 50000, 30, 0},
      {"one step per second", 0, 0, 1, 1000000},
      {"the clock went backwards: a whole period", 500000, 400000, 30, 33333},
      {"a fast room", 0, 100, 1000, 900},
  };
  for (const Case& c : cases) {
    // A fresh pacer for each case, so that no start time or frame count carries over to the next
    // one.
    CStepPacer pacer;
    pacer.start(c.start);
    EXPECT_EQ(pacer.wait_after_step(c.now, c.speed), c.wait) << c.what;
  }
}

TEST(StepPacer, FpsCountsTheFramesOfEachWholeSecond) {
  CStepPacer pacer;
  pacer.start(0);
  std::int64_t now = 0;
  std::vector<std::int32_t> seen;
  // The steps themselves take no time, so each one waits the full 33333 us. Step 60 ends at
  // 1999980 and step 61 at 2033313, so the second whole second also counts 30 frames, and the
  // value is still there at index 61.
  for (int step = 0; step < 62; ++step) {
    const std::int64_t wait = pacer.wait_after_step(now, 30);
    // The pacer is told when the step ended and how long the wait was. Without this call the next
    // period would not start at the end of the wait and no frame would be counted.
    pacer.waited(now, wait);
    now += wait;
    seen.push_back(pacer.fps());
  }
  // 30 frames end at 999990 us; the 31st crosses into the next second.
  for (int step = 0; step < 30; ++step) EXPECT_EQ(seen[static_cast<std::size_t>(step)], 0) << step;
  EXPECT_EQ(seen[30], 30);
  EXPECT_EQ(seen[61], 30);
}

TEST(StepPacer, UnpacedStepsAreCountedAsTheyRun) {
  CStepPacer pacer;
  pacer.start(0);
  // Steps of 400 us each without waiting: 2500 in every whole second after the first
  // (the step ending at exactly 1 s already belongs to the next second).
  std::int64_t now = 0;
  // 6000 steps of 400 us cover 2.4 s, so the last completed second runs from 1 s to 2 s. Steps
  // 2500 to 4999 end in it, which makes 2500 frames.
  for (int step = 0; step < 6000; ++step) {
    now += 400;
    // The returned wait is dropped and a wait of 0 is reported instead, so the clock moves by the
    // step time alone.
    pacer.wait_after_step(now, 30);
    pacer.waited(now, 0);
  }
  EXPECT_EQ(pacer.fps(), 2500);
}

// ---- a world of real instances ----

struct Probe {
  // The instance that ran the event, followed by the event type and number that were current when
  // the probe was called.
  std::int32_t id;
  std::int32_t type;
  std::int32_t number;
  // Lets whole vectors of probes be compared, so a missing, extra or misplaced event fails a test.
  bool operator==(const Probe&) const = default;
};
// Used by googletest to print probes readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Probe& p) {
  return out << "{" << p.id << " " << p.type << "," << p.number << "}";
}

// Fixture for objects whose events all call one static probe function. The probe reaches the
// running test through `current`, records the event in `probes`, and then runs `on_probe` if the
// test has set one. Tests add their objects first, then call lists_ready(), place instances and
// perform a phase.
class StepWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything can run an event, because the probe goes through this pointer without
    // checking it.
    current = this;
    vx::testing::reset_probe_world(order, "step_probe", probe);
    last_instance_id = 100000;
    game_running = game_paused = false;
    debug_mode = false;
    automatic_draw = true;
    game_settings = RGameSettings{};
    // DoStep looks at the last key, so a key left by an earlier test could end the game here.
    variable_state().keyboard_lastkey = 0;
  }
  void TearDown() override {
    vx::testing::clear_probe_world();
    // Takes out the fake clock that the main loop tests install, so that it doesn't outlive them.
    reset_step_clock();
    game_running = game_paused = false;
    current = nullptr;
  }

  // An object whose events (type, sub) each call the probe.
  std::int32_t add_object(std::vector<std::pair<int, int>> events, std::int32_t sprite = -1) {
    return vx::testing::add_probe_object("step_probe", events, sprite);
  }
  std::int32_t add_sprite(int images, int size) {
    auto sprite = std::make_unique<CSprite>();
    for (int i = 0; i < images; ++i) sprite->images.emplace_back(size, size);
    // The box edges are inclusive: a sprite of size 10 covers the columns 0 to 9.
    sprite->bbox_right = size - 1;
    sprite->bbox_bottom = size - 1;
    return game_data().resources.sprites.add(std::move(sprite));
  }
  // A room of 640 x 480 (at `speed`) entered as the current room.
  void enter_a_room(std::int32_t speed = 30) {
    auto room = std::make_unique<CRoom>();
    room->speed = speed;
    const std::int32_t index = game_data().resources.rooms.add(std::move(room));
    // The index has to be in the room order before the room states are rebuilt from it, and the
    // states have to exist before the room is entered.
    order.push_back(index);
    reset_room_states();
    enter_room(index, false);
  }
  CInstance& place(std::int32_t object, double x = 100, double y = 100) {
    return create_instance_quietly(object, x, y);
  }
  // The argument is the number of triggers, and these tests have none. Call it after the objects
  // are added, since the lists are built from the events the objects have at that time.
  void lists_ready() { build_event_lists(0); }

  static void probe(CInstance* self, CInstance*, int, RValue*, RValue&) {
    // The event is recorded before `on_probe` runs, so it is in the list even if the callback
    // destroys instances or requests a room change.
    current->probes.push_back({self->id, event_type, event_number});
    if (current->on_probe) current->on_probe(*self);
  }

  // The room order handed to reset_probe_world; tests append the indices of the rooms they add.
  std::vector<std::int32_t> order;
  std::vector<Probe> probes;
  std::function<void(CInstance&)> on_probe;
  static inline StepWorld* current = nullptr;
};

TEST_F(StepWorld, StepEventsGoByObjectIndexThenListOrder) {
  const std::int32_t a = add_object({{kEventStep, kMomentStep}});
  const std::int32_t b = add_object({{kEventStep, kMomentStep}, {kEventStep, kMomentBeginStep}});
  lists_ready();
  // An instance of b is placed first on purpose. In the expected list a1 still leads, because a
  // has the lower object index, while b1 and b2 keep the order in which they were placed.
  const std::int32_t b1 = place(b).id, a1 = place(a).id, b2 = place(b).id;
  perform_step_events(kMomentStep);
  EXPECT_EQ(probes, (std::vector<Probe>{{a1, kEventStep, 0}, {b1, kEventStep, 0}, {b2, kEventStep, 0}}));
  probes.clear();
  perform_step_events(kMomentBeginStep);
  EXPECT_EQ(probes, (std::vector<Probe>{{b1, kEventStep, 1}, {b2, kEventStep, 1}}));
}

TEST_F(StepWorld, InstancesMadeOrDestroyedDuringAWalk) {
  const std::int32_t a = add_object({{kEventStep, kMomentStep}});
  lists_ready();
  CInstance& first = place(a);
  CInstance& second = place(a);
  // The first destroys the second and makes a new one: neither runs in this walk.
  on_probe = [&](CInstance& self) {
    // Only the first instance acts, so the new instance could not create another one in its turn,
    // and any additional run would show up as just one more probe.
    if (self.id != first.id) return;
    // Destroying means setting the mark; the instance stays in the list, and the walk has to pass
    // over it.
    second.marked = true;
    place(a);
  };
  perform_step_events(kMomentStep);
  EXPECT_EQ(probes, (std::vector<Probe>{{first.id, kEventStep, 0}}));
}

TEST_F(StepWorld, AlarmsCountDownAndFireAtZero) {
  const std::int32_t with_alarm = add_object({{kEventAlarm, 0}, {kEventAlarm, 11}});
  const std::int32_t without = add_object({{kEventStep, 0}});
  lists_ready();
  CInstance& one = place(with_alarm);
  CInstance& zero = place(with_alarm);
  CInstance& two = place(with_alarm);
  CInstance& other = place(without);
  one.alarm[0] = 1;
  zero.alarm[0] = 0;
  two.alarm[11] = 2;
  other.alarm[3] = 5;

  // First pass: `one` goes from 1 to 0 and fires, `zero` from 0 to -1 without firing, `two` from 2
  // to 1. In the second pass `two` reaches 0 and fires, and `one` drops from 0 to -1 and stays
  // silent. Firing therefore happens on arriving at 0, not on being there.
  perform_alarms();
  EXPECT_EQ(probes, (std::vector<Probe>{{one.id, kEventAlarm, 0}}));
  EXPECT_EQ(zero.alarm[0], -1);  // set to 0: goes off without firing
  EXPECT_EQ(two.alarm[11], 1);
  probes.clear();
  perform_alarms();
  EXPECT_EQ(probes, (std::vector<Probe>{{two.id, kEventAlarm, 11}}));
  EXPECT_EQ(one.alarm[0], -1);
  EXPECT_EQ(other.alarm[3], 5);  // no alarm 3 event: never counted down
}

TEST_F(StepWorld, MotionAppliesFrictionGravityThenSpeed) {
  struct Case {
    const char* what;
    double speed, friction, gravity;
    // Every case starts at 100,100. With speed 4 and friction 1 the speed becomes 3 before the
    // move, so x ends at 103 and not 104. Friction of 1 on a speed of 0.5 stops at 0 instead of
    // going to -0.5.
    double x_after, y_after, speed_after;
  };
  const Case cases[] = {
      {"friction slows", 4, 1, 0, 103, 100, 3},
      {"friction never reverses", 0.5, 1, 0, 100, 100, 0},
      {"friction on a negative speed", -4, 1, 0, 97, 100, -3},
      {"no friction without speed", 0, 1, 0, 100, 100, 0},
      {"gravity pulls down before moving", 0, 0, 2, 100, 102, 2},
  };
  const std::int32_t object = add_object({});
  lists_ready();
  for (const Case& c : cases) {
    // Empties the room so that each case moves just its own instance.
    room_instances().clear();
    CInstance& i = place(object);
    i.set_speed(c.speed);
    i.friction = c.friction;
    i.gravity = c.gravity;  // gravity_direction 270: down the screen
    perform_motion();
    EXPECT_DOUBLE_EQ(i.x, c.x_after) << c.what;
    // The tolerance absorbs the rounding that comes from turning a direction and a speed into x
    // and y parts.
    EXPECT_NEAR(i.y, c.y_after, 1e-9) << c.what;
    EXPECT_NEAR(i.get_speed(), c.speed_after, 1e-9) << c.what;
  }
}

TEST_F(StepWorld, PathEndRunsEndOfPath) {
  const std::int32_t object = add_object({{kEventOther, 8}});
  lists_ready();
  CInstance& on_path = place(object);
  // A path index of 0 is enough to put the instance on a path; no path resource is needed, since
  // the hook below replaces the advancing.
  on_path.path_index = 0;
  CInstance& off_path = place(object);
  // Returning true reports that the end of the path was reached, which makes the motion phase run
  // event 8 of the Other type.
  step_hooks().advance_path = [](CInstance& instance) {
    instance.set_hspeed(5);  // the path sets the speeds the position step then uses
    return true;
  };
  perform_motion();
  EXPECT_EQ(probes, (std::vector<Probe>{{on_path.id, kEventOther, 8}}));
  // 100 + 5: the hook has to run before the position step, or the speed it sets would only count
  // one step later.
  EXPECT_DOUBLE_EQ(on_path.x, 105);
  EXPECT_DOUBLE_EQ(off_path.x, 100);  // without a path the path is not advanced
}

TEST_F(StepWorld, OutsideAndBoundaryConditions) {
  const std::int32_t sprite = add_sprite(1, 10);  // 10 x 10, origin 0,0
  const std::int32_t plain = add_object({});
  const std::int32_t shaped = add_object({}, sprite);
  lists_ready();
  struct Case {
    bool shape;
    double x, y;
    // Outside means wholly beyond an edge, boundary means that some part is beyond it. The edges
    // count as inside: a right side of 640 in a room 640 wide meets nothing, while x = 632 gives
    // 641 and meets the boundary, and only x = 641 puts the left side beyond it too.
    bool outside, boundary;
  };
  const Case cases[] = {
      // without a shape the position counts
      {false, -1, 100, true, true},
      {false, 0, 0, false, false},
      {false, 640, 480, false, false},
      {false, 641, 5, true, true},
      // with one the bounding box (x to x + 9) counts
      {true, -10, 100, true, true},  // bbox_right -1
      {true, -9, 100, false, true},
      {true, 0, 0, false, false},
      {true, 631, 470, false, false},  // bbox_right 640, bbox_bottom 479
      {true, 632, 100, false, true},
      {true, 641, 100, true, true},
      {true, 100, 472, false, true},
  };
  for (const Case& c : cases) {
    CInstance& i = place(c.shape ? shaped : plain, c.x, c.y);
    // Stops the test if the sprite did not give the instance a shape, as the expected values below
    // would then mean nothing.
    ASSERT_EQ(instance_has_shape(i), c.shape);
    EXPECT_EQ(is_outside_room(i, c.shape, 640, 480), c.outside) << c.shape << " " << c.x << "," << c.y;
    EXPECT_EQ(meets_room_boundary(i, c.shape, 640, 480), c.boundary) << c.shape << " " << c.x << "," << c.y;
  }
  const RArea view{100, 100, 200, 150};
  CInstance& inside = place(shaped, 150, 150);
  // Its box runs from 95 to 104 and so straddles the view's left edge at 100: not outside, but on
  // the boundary.
  CInstance& across = place(shaped, 95, 150);
  CInstance& away = place(plain, 50, 150);
  EXPECT_FALSE(is_outside_view(inside, true, view));
  EXPECT_FALSE(meets_view_boundary(inside, true, view));
  EXPECT_FALSE(is_outside_view(across, true, view));
  EXPECT_TRUE(meets_view_boundary(across, true, view));
  EXPECT_TRUE(is_outside_view(away, false, view));
}

TEST_F(StepWorld, OutsideRoomRunsEveryStepWhileOutside) {
  enter_a_room();
  const std::int32_t object = add_object({{kEventOther, 0}, {kEventOther, 1}});
  const std::int32_t view_watcher = add_object({{kEventOther, 40}, {kEventOther, 41}});
  lists_ready();
  CInstance& left = place(object, -1, 10);
  place(object, 10, 10);
  place(view_watcher, 10, 10);
  // Called twice to show that the events depend on the present position and not on the moment of
  // leaving: the instance at x = -1 runs both events in both calls.
  perform_outside_events();
  perform_outside_events();
  EXPECT_EQ(probes, (std::vector<Probe>{{left.id, kEventOther, 0},
                                        {left.id, kEventOther, 1},
                                        {left.id, kEventOther, 0},
                                        {left.id, kEventOther, 1}}));
  // Views count only when the room has them enabled, and only visible views.
  probes.clear();
  CRoom& room = current_room()->room;
  room.views_enabled = true;
  room.views[1].visible = true;
  // View 1 now begins at x = 200, so the watcher at x = 10 lies outside it. The event number is 40
  // plus the view index, hence 41; event 40 does not run for view 0. The first two of the three
  // probes again come from the instance outside the room.
  room.views[1].xview = 200;
  perform_outside_events();
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[2].number, 41);
}

TEST_F(StepWorld, AnimationEndWhenTheIndexPassesTheImageCount) {
  const std::int32_t sprite = add_sprite(3, 4);
  const std::int32_t animated = add_object({{kEventOther, 7}}, sprite);
  const std::int32_t bare = add_object({{kEventOther, 7}});
  lists_ready();
  CInstance& a = place(animated);
  CInstance& none = place(bare);
  CInstance& backwards = place(bare);
  // Its index goes to -0.5 after one step and never reaches the count of 0, so this instance,
  // unlike the other one without a sprite, runs no Animation End.
  backwards.image_speed = -0.5;
  std::vector<std::int32_t> fired_at;
  for (int step = 1; step <= 6; ++step) {
    probes.clear();
    perform_animation();
    for (const Probe& p : probes)
      if (p.id == a.id) fired_at.push_back(step);
    // Without a sprite the count is 0: Animation End every step, whatever the speed.
    EXPECT_TRUE(std::find(probes.begin(), probes.end(), Probe{none.id, kEventOther, 7}) != probes.end());
    EXPECT_TRUE(std::find(probes.begin(), probes.end(), Probe{backwards.id, kEventOther, 7}) == probes.end());
  }
  // The index goes 1, 2, 3; on reaching the image count of 3 the event fires and 3 is taken off,
  // which leaves 0. The same happens again at step 6.
  EXPECT_EQ(fired_at, (std::vector<std::int32_t>{3, 6}));
  EXPECT_DOUBLE_EQ(a.image_index, 0);
  EXPECT_DOUBLE_EQ(backwards.image_index, -3);  // falls below 0 without wrapping
}

// ---- a whole step ----

std::vector<std::string>* phase_log = nullptr;
// The hooks are lambdas without captures, so they reach the test's list through this global
// pointer. It has to be set before any hook runs.
void note(const char* phase) { phase_log->push_back(phase); }

// Replaces the step hooks with ones that only write their name into `phases`, so that DoStep
// leaves a readable trace of its order.
class WholeStep : public StepWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first, since it resets the world on which the hooks and the room are
    // then put.
    StepWorld::SetUp();
    phase_log = &phases;
    RStepHooks& h = step_hooks();
    // Moment 1 is the begin step, 0 the normal step, and any other value is logged as the end
    // step.
    h.trigger_events = [](int moment) { note(moment == 1 ? "triggers begin" : moment == 0 ? "triggers" : "triggers end"); };
    h.keyboard_events = [] { note("keyboard"); };
    h.joystick_events = [] { note("joystick"); };
    h.mouse_events = [] { note("mouse"); };
    h.collision_events = [] { note("collisions"); };
    h.update_particle_systems = [] { note("particles"); };
    h.draw_frame = [] { note("draw"); };
    h.refresh_debug_window = [] { note("debug window"); };
    h.clear_pressed_flags = [] { note("clear pressed"); };
    h.clear_input = [] { note("clear input"); };
    enter_a_room();
  }
  void TearDown() override {
    phase_log = nullptr;
    StepWorld::TearDown();
  }
  std::vector<std::string> phases;
};

TEST_F(WholeStep, PhasesInTheirOrder) {
  const std::int32_t object =
      add_object({{kEventStep, 1}, {kEventAlarm, 0}, {kEventStep, 0}, {kEventStep, 2}, {kEventOther, 7}});
  lists_ready();
  CInstance& i = place(object);
  // Counts down to 0 in this very step, so the alarm event shows its place between Begin Step and
  // the keyboard.
  i.alarm[0] = 1;
  i.set_hspeed(3);
  // Object events go into the same list as the hooks, which puts both kinds into one sequence.
  on_probe = [&](CInstance&) { phases.push_back("event " + std::to_string(event_type) + "," + std::to_string(event_number)); };
  DoStep();
  const std::vector<std::string> expected = {
      "triggers begin", "event 3,1",  "event 2,0", "keyboard",   "joystick",  "mouse",
      "triggers",       "event 3,0",  "collisions", "triggers end", "event 3,2", "particles",
      "draw",           "event 7,7",  "clear pressed"};
  // The whole list is compared, so an extra phase fails as well. The object has no sprite, so
  // Animation End runs in this first step, after drawing.
  EXPECT_EQ(phases, expected);
  // The old position is stored before the motion phase moves the instance by 3.
  EXPECT_DOUBLE_EQ(i.xprevious, 100);
  EXPECT_DOUBLE_EQ(i.x, 103);
  EXPECT_EQ(cursor_frame, 1);
}

TEST_F(WholeStep, GameEndInABeginStepSkipsTheRest) {
  const std::int32_t first = add_object({{kEventStep, 1}, {kEventStep, 0}});
  const std::int32_t second = add_object({{kEventStep, 1}});
  lists_ready();
  const std::int32_t ender = place(first).id;
  place(second);
  // Stands for a game end requested in the middle of an event walk. The object `first` has the
  // lower index and runs first; the Begin Step of `second` must then be left out, along with every
  // later phase.
  on_probe = [](CInstance&) { pending_room = kRoomEndGame; };
  DoStep();
  EXPECT_EQ(probes, (std::vector<Probe>{{ender, kEventStep, 1}}));
  EXPECT_EQ(phases, (std::vector<std::string>{"triggers begin"}));
}

TEST_F(WholeStep, RoomChangeInTheCollisionsSkipsEndStepAndDrawing) {
  step_hooks().collision_events = [] {
    note("collisions");
    // Any pending room breaks off the step, so neither the end step triggers nor the End Step
    // events nor drawing follow.
    pending_room = 0;
  };
  DoStep();
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.back(), "collisions");
}

TEST_F(WholeStep, MarkedInstancesAreRemovedBeforeDrawing) {
  const std::int32_t object = add_object({});
  lists_ready();
  place(object).marked = true;
  std::int32_t count_at_draw = -1;
  // The hook cannot capture a local variable, so it writes through a static pointer that is set
  // anew on each run.
  static std::int32_t* seen = nullptr;
  seen = &count_at_draw;
  step_hooks().draw_frame = [] { *seen = room_instances().count(); };
  DoStep();
  EXPECT_EQ(count_at_draw, 0);
}

TEST_F(WholeStep, AutomaticDrawOffDrawsNothing) {
  automatic_draw = false;
  DoStep();
  EXPECT_TRUE(std::find(phases.begin(), phases.end(), "draw") == phases.end());
}

TEST_F(WholeStep, DebugModeRefreshesTheDebugWindow) {
  debug_mode = true;
  // With debug mode on, the step also calls the debug window hook, which is missing from the
  // normal sequence tested above.
  DoStep();
  debug_mode = false;
  EXPECT_TRUE(std::find(phases.begin(), phases.end(), "debug window") != phases.end());
}

TEST_F(WholeStep, EscEndsTheGameWhenItsSettingIsOn) {
  // 27 is the key code of Esc. With the setting off the step leaves the key in place; with it on
  // the step requests the game end and sets the last key to 0, so the same key press is not used
  // twice.
  variable_state().keyboard_lastkey = 27;
  game_settings.key_end = false;
  DoStep();
  EXPECT_EQ(pending_room, kRoomNone);
  EXPECT_EQ(variable_state().keyboard_lastkey, 27);
  game_settings.key_end = true;
  DoStep();
  EXPECT_EQ(pending_room, kRoomEndGame);
  EXPECT_EQ(variable_state().keyboard_lastkey, 0);
}

// ---- the main loop on a fake clock ----

struct FakeClock {
  // The members are static because the step clock is given plain functions. Time moves only when a
  // test's step adds to it or when a wait is made, so the results are exact.
  static inline std::int64_t now = 0;
  static inline std::vector<std::int64_t> waits;
  static void start() { now = 0; }
  static std::int64_t elapsed() { return now; }
  static void wait(std::int64_t us) {
    // Waits of 0 are recorded as well, so the list holds one entry for each wait the loop makes.
    waits.push_back(us);
    if (us > 0) now += us;
  }
};

// Runs the real main loop on the fake clock. The draw hook plays the part of a step's work: it
// moves the clock by `step_time`, notes the fps and counts down the steps until it requests the
// game end.
class MainLoopTest : public StepWorld {
 protected:
  void SetUp() override {
    StepWorld::SetUp();
    FakeClock::waits.clear();
    step_clock() = RStepClock{FakeClock::start, FakeClock::elapsed, FakeClock::wait};
    step_time = 0;
    steps_to_run = 0;
    fps_seen.clear();
    step_hooks().draw_frame = [] {
      FakeClock::now += step_time;
      fps_seen.push_back(static_cast<std::int32_t>(variable_state().fps));
      // Only steps that reach drawing are counted. Tests that replace this hook must end or pause
      // the game themselves, or the loop would not return.
      if (--steps_to_run == 0) pending_room = kRoomEndGame;
    };
  }
  // A game of one room at `speed`, run for `steps` steps.
  void run_game(std::int32_t speed, int steps) {
    auto room = std::make_unique<CRoom>();
    room->speed = speed;
    // Only the room order is filled here; the loop itself builds the room states and enters the
    // first room.
    order.push_back(game_data().resources.rooms.add(std::move(room)));
    steps_to_run = steps;
    RunGameLoop();
  }
  static inline std::int64_t step_time = 0;
  static inline int steps_to_run = 0;
  static inline std::vector<std::int32_t> fps_seen;
};

TEST_F(MainLoopTest, PacesAtTheRoomSpeedAndEndsTheGame) {
  step_time = 10000;
  run_game(30, 5);
  EXPECT_FALSE(game_running);
  // The last step ended the game: its wait still happened, then the loop stopped.
  EXPECT_EQ(FakeClock::waits, (std::vector<std::int64_t>(5, 23333)));
  EXPECT_EQ(current_room(), nullptr);  // EndGame freed the room states
}

TEST_F(MainLoopTest, SlowStepsAreNotCaughtUp) {
  step_time = 50000;
  run_game(30, 3);
  // A step of 50000 us overruns the period of 33333 by 16667, and the excess is not taken from
  // later waits.
  EXPECT_EQ(FakeClock::waits, (std::vector<std::int64_t>(3, 0)));
}

TEST_F(MainLoopTest, RoomSpeedZeroBecomesOne) {
  run_game(0, 2);
  // The loop paces a speed of 0 as one step per second, which also keeps the period from being a
  // division by zero.
  EXPECT_EQ(FakeClock::waits, (std::vector<std::int64_t>{1000000, 1000000}));
  EXPECT_EQ(game_data().resources.rooms.get(0)->speed, 0);  // the resource is untouched
}

TEST_F(MainLoopTest, FpsIsZeroDuringTheFirstSecond) {
  run_game(30, 33);
  ASSERT_EQ(fps_seen.size(), 33u);
  // Drawn in step k, fps shows what the loop counted up to the step before.
  EXPECT_EQ(fps_seen[30], 0);
  // The first 30 steps end at 999990 us. The wait of step 31, index 30, crosses into the next
  // second, so the new count is first visible while index 31 is drawn.
  EXPECT_EQ(fps_seen[31], 30);
}

TEST_F(MainLoopTest, AnErrorEscapingAStepIsDiscarded) {
  static int thrown = 0;
  thrown = 0;
  step_hooks().collision_events = [] {
    // Only the second call throws. That step never counts down in the draw hook, so three drawn
    // steps need four calls.
    if (thrown++ == 1) throw std::runtime_error("broken step");
  };
  ::testing::internal::CaptureStderr();
  run_game(30, 3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("broken step"), std::string::npos);
  // The broken step never reached drawing; the loop went on until three steps drew.
  EXPECT_EQ(thrown, 4);
  EXPECT_FALSE(game_running);
}

TEST_F(MainLoopTest, GameEndRequestedByTheFunction) {
  auto room = std::make_unique<CRoom>();
  order.push_back(game_data().resources.rooms.add(std::move(room)));
  static std::int32_t game_end_id = -1;
  game_end_id = find_builtin_function("game_end");
  ASSERT_GE(game_end_id, 0);
  // Replaces the counting hook, so the game can end only through the built-in function, called by
  // the id looked up above.
  step_hooks().draw_frame = [] {
    RValue args[16], result;
    call_builtin_function(game_end_id, nullptr, nullptr, 0, args, result);
  };
  RunGameLoop();
  EXPECT_FALSE(game_running);
  // The step that ends the game still gets its wait, so there is exactly one.
  EXPECT_EQ(FakeClock::waits.size(), 1u);
}

TEST_F(MainLoopTest, PausedGameStaysStartedAndStopEndsIt) {
  // Pauses in the first step that draws, so the loop returns long before 100 steps; the room stays
  // current and the game still counts as running.
  step_hooks().draw_frame = [] { PauseGame(); };
  run_game(30, 100);
  EXPECT_TRUE(game_running);
  EXPECT_TRUE(game_paused);
  ASSERT_NE(current_room(), nullptr);
  const std::int64_t before = steps_run;
  // Runs exactly one step outside the loop while the game is paused.
  SingleStep();
  EXPECT_EQ(steps_run, before + 1);
  StopGame();
  EXPECT_FALSE(game_running);
  EXPECT_FALSE(game_paused);
  EXPECT_EQ(current_room(), nullptr);
}

TEST_F(MainLoopTest, PendingRoomChangesTheRoom) {
  for (int k = 0; k < 2; ++k) order.push_back(game_data().resources.rooms.add(std::make_unique<CRoom>()));
  step_hooks().draw_frame = [] {
    // The first room's drawing requests room 1, and drawing in room 1 then ends the game. Without
    // the change the loop would keep requesting it and not stop.
    if (room_current == 0) room_goto(1);
    else pending_room = kRoomEndGame;
  };
  RunGameLoop();
  EXPECT_EQ(room_current, 1);
}

TEST(FunctionKeys, ScreenshotNamesTakeTheFirstFreeNumberFrom100) {
  vx::testing::ScratchDir scratch("vx_shots");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  const std::string first = next_screenshot_name();
  // Creating the file takes the name, so the next search has to move on to 101.
  std::ofstream(first).put('x');
  const std::string second = next_screenshot_name();
  std::ofstream("screenshot102.png").put('x');
  // Frees 100 while 102 exists: the search takes the lowest free number rather than one above the
  // highest.
  std::filesystem::remove(first);
  const std::string gap = next_screenshot_name();
  // Put back before the checks, so that later tests don't run in the scratch directory.
  std::filesystem::current_path(before);
  EXPECT_EQ(first, "screenshot100.png");
  EXPECT_EQ(second, "screenshot101.png");
  EXPECT_EQ(gap, "screenshot100.png");
}

}  // namespace
