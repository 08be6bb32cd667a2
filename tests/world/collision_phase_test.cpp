// The collision phase: pairs in list order, instances in list order, both events per
// meeting, solid instances sent back and moved again, and the grid search giving the
// same events in the same order as trying every pair.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "library/path_main.h"
#include "mask_fixture.h"
#include "runner/runner_builtins.h"
#include "script/function_table.h"
#include "world/event_name.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/run_handle_collision.h"
#include "world/step_events.h"
#include "world/step_hooks.h"
#include "world/world_host.h"

namespace vx::test {
namespace {

// One run of a collision event. The number is event_number at that moment, which is the object of
// the other instance, even when the event was defined against its parent.
struct Hit {
  std::int32_t self, other, number;
  bool operator==(const Hit&) const = default;
};
// Lets GoogleTest print readable hits when two lists differ.
std::ostream& operator<<(std::ostream& out, const Hit& h) {
  return out << "{" << h.self << " with " << h.other << " #" << h.number << "}";
}

// Collision events in these tests hold one function action that calls probe. It appends a Hit and
// then runs on_hit, through which a test can move, destroy or create instances in the middle of
// the phase.
class CollisionPhase : public MaskTest {
 protected:
  void SetUp() override {
    MaskTest::SetUp();
    // The probe is a static function without access to the fixture, so this pointer must be set
    // before the first event runs.
    phase = this;
    reset_world_host();
    // The hooks are reset before the new ones are installed, because a reset afterwards would drop
    // them again.
    reset_step_hooks();
    register_all_functions();
    // The check keeps the probe from being registered twice when an earlier test in the same
    // process has already added it.
    if (find_builtin_function("collision_probe") < 0) register_function("collision_probe", probe, 0);
    install_collision_hooks();
    step_hooks().advance_path = advance_on_path;
    set_object_list(&game_data().resources.objects);
    perform_instance_event = nullptr;
    pending_room = kRoomNone;
  }
  void TearDown() override {
    // The grid comparison switches the search, so the indexed one is put back for the tests that
    // follow.
    set_collision_search(CollisionSearch::indexed);
    reset_step_hooks();
    phase = nullptr;
    MaskTest::TearDown();
  }
  // An object with a collision event against each of `with` that calls the probe.
  std::int32_t add_colliding(std::int32_t sprite, std::vector<std::int32_t> with, std::int32_t parent = -1) {
    const std::int32_t object = add_object(sprite, parent);
    for (std::int32_t other : with) add_collision_event(object, other);
    return object;
  }
  void add_collision_event(std::int32_t object, std::int32_t with) {
    CAction call;
    call.execution_kind = kExecuteFunction;
    // The function number is set directly, so the action needs no lookup by name later. The probe
    // must already be registered, which SetUp takes care of.
    call.function_id = find_builtin_function("collision_probe");
    object_get(object)->event_at(kEventCollision, with).actions.push_back(call);
  }
  void run_phase() {
    // The lists are built from the objects as they are now, so they are rebuilt here after the
    // test has added its objects and events.
    build_event_lists(0);
    step_hooks().collision_events();
  }

  static void probe(CInstance* self, CInstance* other, int, RValue*, RValue&) {
    // The hit is recorded before on_hit runs, so whatever the callback changes cannot alter it.
    phase->hits.push_back({self->id, other->id, event_number});
    if (phase->on_hit) phase->on_hit(*self, *other);
  }

  std::vector<Hit> hits;
  // Empty unless a test sets it. The callbacks capture locals of the test by reference, so they
  // must not run after the test body has ended.
  std::function<void(CInstance&, CInstance&)> on_hit;
  static inline CollisionPhase* phase = nullptr;
};

TEST_F(CollisionPhase, PairsInListOrderAndBothEventsPerMeeting) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t a = add_object(square);  // placeholder so b's number is higher
  const std::int32_t b = add_colliding(square, {a});
  add_collision_event(a, b);
  CInstance& b1 = place(b, 0, 0);
  CInstance& a1 = place(a, 5, 5);
  CInstance& a2 = place(a, 100, 100);
  CInstance& b2 = place(b, 95, 95);
  CInstance& a3 = place(a, 7, 0);
  // The squares are 10 wide: b1 covers 0 to 9 and meets a1 at 5 and a3 at 7, while b2 covers 95 to
  // 104 and meets a2 at 100. Although b1 was placed first, a's event leads, because a has the
  // lower object number.
  run_phase();
  // Pair (a, b): a's instances in order, each against b's in order; a's event first.
  EXPECT_EQ(hits, (std::vector<Hit>{{a1.id, b1.id, b}, {b1.id, a1.id, a},
                                    {a2.id, b2.id, b}, {b2.id, a2.id, a},
                                    {a3.id, b1.id, b}, {b1.id, a3.id, a}}));
}

TEST_F(CollisionPhase, OneObjectAgainstItselfTestsEachPairOnce) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t o = add_object(square);
  add_collision_event(o, o);
  CInstance& i1 = place(o, 0, 0);
  CInstance& i2 = place(o, 5, 0);
  CInstance& i3 = place(o, 8, 0);
  // The squares at 0, 5 and 8 all overlap, which makes three pairs and six events. Trying each
  // pair in both orders would give twelve.
  run_phase();
  EXPECT_EQ(hits, (std::vector<Hit>{{i1.id, i2.id, o}, {i2.id, i1.id, o},
                                    {i1.id, i3.id, o}, {i3.id, i1.id, o},
                                    {i2.id, i3.id, o}, {i3.id, i2.id, o}}));
}

TEST_F(CollisionPhase, AnEventAgainstAParentMeetsItsChildren) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t parent = add_object(square);
  const std::int32_t child = add_object(square, parent);
  const std::int32_t hunter = add_colliding(square, {parent});
  // The parent's own instance stands 200 pixels away, so the single meeting has to come through
  // the child. The child has no collision event of its own, so there is one hit and not two.
  CInstance& h = place(hunter, 0, 0);
  CInstance& c = place(child, 3, 3);
  CInstance& p = place(parent, 200, 0);
  run_phase();
  EXPECT_EQ(hits, (std::vector<Hit>{{h.id, c.id, child}}));  // the event number is the child's object
  (void)p;
}

TEST_F(CollisionPhase, NoMaskNoCollisionAndDestroyedInstancesStopMeeting) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t bare = add_colliding(-1, {});
  // Both instances stand on the same spot, so only the missing sprite can keep them from meeting.
  add_collision_event(bare, bare);
  place(bare, 50, 50);
  place(bare, 50, 50);
  const std::int32_t o = add_colliding(square, {});
  add_collision_event(o, o);
  CInstance& first = place(o, 0, 0);
  CInstance& second = place(o, 2, 0);
  CInstance& third = place(o, 4, 0);
  on_hit = [&](CInstance& self, CInstance&) {
    // Marking takes effect at once for the pairs still to come. Without it (second, third) would
    // overlap as well and add two more hits.
    if (self.id == second.id) self.marked = true;  // destroyed in its own event
  };
  run_phase();
  // (first, second) runs both events, then second is gone: (first, third) and nothing else.
  EXPECT_EQ(hits, (std::vector<Hit>{{first.id, second.id, o}, {second.id, first.id, o},
                                    {first.id, third.id, o}, {third.id, first.id, o}}));
}

TEST_F(CollisionPhase, APendingRoomChangeStopsTheEvents) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t o = add_colliding(square, {});
  add_collision_event(o, o);
  CInstance& first = place(o, 0, 0);
  CInstance& second = place(o, 2, 0);
  place(o, 4, 0);
  // The room change is requested in the first event of the first meeting. Even the other half of
  // that meeting is dropped, so there is one hit instead of two.
  on_hit = [&](CInstance&, CInstance&) { pending_room = kRoomEndGame; };
  run_phase();
  EXPECT_EQ(hits, (std::vector<Hit>{{first.id, second.id, o}}));
  pending_room = kRoomNone;
}

// A ball moving right into a solid wall whose collision event reverses hspeed.
TEST_F(CollisionPhase, SolidWallSendsTheBallBackAndItMovesAgain) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t wall = add_object(square);
  object_get(wall)->solid = true;
  struct Case {
    const char* what;
    double bounce_speed;  // hspeed after the event
    double x_after;
  };
  // In both cases the ball is sent back from 94 to 90 before the event. With speed -3 it then
  // moves to 87, clear of the wall. With speed 2 it would reach 92 and cover 92 to 101, which
  // meets the wall at 100 again, so it returns to 90.
  const Case cases[] = {
      {"bounces back and moves with its new speed", -3, 87},
      {"a new speed that still meets the wall: stays at its previous place", 2, 90},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty room, so the one hit counted below can come only from this
    // case's ball and wall.
    room_instances().clear();
    hits.clear();
    const std::int32_t ball = add_colliding(square, {wall});
    CInstance& w = place(wall, 100, 0);
    w.set_object(wall);
    CInstance& b = place(ball, 90, 0);
    // This is the place the ball is sent back to, so it must be set before the phase runs.
    b.xprevious = 90;
    b.set_hspeed(4);
    b.set_position(94, 0);  // the motion of this step brought it into the wall
    on_hit = [&](CInstance& self, CInstance& other) {
      EXPECT_EQ(self.x, 90) << c.what << ": the event sees the previous position";
      EXPECT_EQ(other.x, 100) << c.what;
      self.set_hspeed(c.bounce_speed);
    };
    run_phase();
    EXPECT_EQ(hits.size(), 1u) << c.what;
    EXPECT_EQ(b.x, c.x_after) << c.what;
    EXPECT_EQ(w.x, 100) << c.what;
  }
}

TEST_F(CollisionPhase, NeitherSolidNothingMoves) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t o = add_colliding(square, {});
  add_collision_event(o, o);
  CInstance& first = place(o, 0, 0);
  CInstance& second = place(o, 5, 0);
  // The previous positions are far off on purpose: sending the instances back would put them at
  // -50 and 50, where they are expected to stay at 0 and 5.
  first.xprevious = -50;
  first.set_hspeed(5);
  second.xprevious = 50;
  run_phase();
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(second.x, 5);
}

TEST_F(CollisionPhase, SolidCollisionRestoresThePathPosition) {
  const std::int32_t square = add_square_sprite(10);
  const std::int32_t wall = add_object(square);
  object_get(wall)->solid = true;
  const std::int32_t walker = add_colliding(square, {wall});
  place(wall, 100, 0);
  CInstance& w = place(walker, 95, 0);
  // The walker covers 95 to 104 and so meets the wall at 100. It has no speed, so after being sent
  // back it stays at 80. The path position must go back with it, or the path would continue from a
  // point the instance has not reached.
  w.xprevious = 80;
  w.path_position = 0.6;
  w.path_positionprevious = 0.4;
  run_phase();
  EXPECT_EQ(w.x, 80);
  EXPECT_EQ(w.path_position, 0.4);
}

// A busy scene run for several steps by both searches from the same start: the events,
// their order and every position at the end must be the same.
struct SceneResult {
  std::vector<Hit> hits;
  std::vector<std::pair<double, double>> positions;
};

TEST_F(CollisionPhase, TheGridGivesTheSameEventsInTheSameOrderAsEveryPair) {
  const std::int32_t small = add_mask_sprite({".##.", "####", "####", ".##."}, 2, 2);
  const std::int32_t big = add_mask_sprite({"#....#", ".#..#.", "..##..", "..##..", ".#..#.", "#....#"}, 3, 3);
  // The event of a against b is added further down, because b's number is not known yet.
  const std::int32_t a = add_colliding(small, {});
  const std::int32_t b = add_colliding(big, {a});
  const std::int32_t c = add_colliding(small, {});
  add_collision_event(a, b);
  add_collision_event(c, c);
  add_collision_event(a, a);
  object_get(c)->solid = true;
  ASSERT_GE(b, 0);

  // Seeds, room, hits and ids are reset here, so two runs differ only in the search. The callback
  // draws its random numbers in the order of the events, so one missing or swapped event would
  // change what later events do and spread through the scene.
  auto run_scene = [&](CollisionSearch search) {
    set_collision_search(search);
    room_instances().clear();
    hits.clear();
    // Hits are compared by instance id, so both runs must hand out the same ids.
    last_instance_id = 100000;
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> pos(0, 400), vel(-4, 4);
    std::uniform_int_distribution<int> kind(0, 2), chance(0, 99);
    for (int n = 0; n < 1200; ++n) {
      // The kind is rolled again when the first roll is not 0, so about 400 of the 1200 instances
      // are a, 267 are b and 533 are c.
      CInstance& i = place(kind(rng) == 0 ? a : kind(rng) == 1 ? b : c, pos(rng), pos(rng));
      i.set_hspeed(vel(rng));
      i.set_vspeed(vel(rng));
      // Turned and stretched instances give boxes of different sizes. Every 77th instance is both
      // turned and stretched.
      if (n % 7 == 0) i.set_image_angle(45);
      if (n % 11 == 0) i.set_image_xscale(2);
    }
    // Events that move, turn, destroy and create: the grid must keep up with all of it.
    std::mt19937 event_rng(5);
    on_hit = [&](CInstance& self, CInstance& other) {
      // Of 100 rolls about 30 move self to a random place, 10 push the other instance, 5 destroy
      // self, 5 create an instance next to the other one and 50 turn self by 90 degrees.
      const int roll = chance(event_rng);
      if (roll < 30) self.set_position(pos(event_rng), pos(event_rng));
      else if (roll < 40) other.set_position(other.x - 40, other.y + 40);
      else if (roll < 45) self.marked = true;
      else if (roll < 50) place(self.object_index, other.x + 1, other.y + 1);
      else self.set_direction(self.get_direction() + 90);
    };
    SceneResult result;
    for (int step = 0; step < 20; ++step) {
      CInstanceList& room = room_instances();
      for (std::int32_t k = 0; k < room.count(); ++k) {
        CInstance* i = room.at(k);
        // The old position is saved before the move, since solid meetings of c send instances back
        // to it.
        i->xprevious = i->x, i->yprevious = i->y;
        i->set_position(i->x + i->hspeed, i->y + i->vspeed);
      }
      run_phase();
      // Marked instances leave the list only after the phase has finished with it, so the
      // positions collected at the end belong to survivors.
      room.remove_marked();
    }
    result.hits = hits;
    for (std::int32_t k = 0; k < room_instances().count(); ++k)
      result.positions.emplace_back(room_instances().at(k)->x, room_instances().at(k)->y);
    return result;
  };
  const SceneResult every = run_scene(CollisionSearch::all_pairs);
  const SceneResult indexed = run_scene(CollisionSearch::indexed);
  EXPECT_GT(every.hits.size(), 500u);  // a scene where much happens
  EXPECT_EQ(indexed.hits, every.hits);
  // Positions are compared exactly, without a tolerance, because the same events in the same order
  // must lead to the same arithmetic.
  EXPECT_EQ(indexed.positions, every.positions);
}

TEST_F(CollisionPhase, TheStepCycleAdvancesPathsThroughTheHook) {
  auto path = std::make_unique<CPath>();
  path->points = {{0, 0, 100}, {100, 0, 100}};
  path->closed = false;
  path->recompute();
  game_data().resources.paths.clear();
  const std::int32_t index = game_data().resources.paths.add(std::move(path));
  const std::int32_t o = add_object();
  // The lambda is called on the spot to build the action that reports the event.
  object_get(o)->event_at(kEventOther, 8).actions.push_back([] {
    CAction call;
    call.execution_kind = kExecuteFunction;
    call.function_id = find_builtin_function("collision_probe");
    return call;
  }());
  build_event_lists(0);
  CInstance& i = place(o, 0, 0);
  i.path_index = index;
  // The path is 100 long, so the first step reaches 60 and the second would reach 120 but stops at
  // the end. The event must come with the second step and not before.
  i.path_speed = 60;
  perform_motion();
  EXPECT_EQ(i.x, 60);
  EXPECT_TRUE(hits.empty());
  perform_motion();
  EXPECT_EQ(i.x, 100);
  EXPECT_EQ(hits, (std::vector<Hit>{{i.id, i.id, 8}}));  // End of Path
  game_data().resources.paths.clear();
}

}  // namespace
}  // namespace vx::test
