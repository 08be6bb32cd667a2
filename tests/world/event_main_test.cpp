/*
 * Builds small families of objects with script code in their events and checks which event is
 * found, which lists are built from them and what runs when an event is performed. Lookup climbs
 * the parent chain of the object and, for collisions, that of the other object too, and the lists
 * follow the same inheritance. The scripts report through log, so its lines show the order of the
 * calls and the values of the event globals during each of them.
 */
#include <gtest/gtest.h>

#include "runner/runner_shell.h"
#include "world/event_main.h"
#include "world/object_lists.h"
#include "world_fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

// P has a step event and a collision event with Q; C (child of P) holds an empty step
// event; A has a collision event with P; R is a child of Q; G has nothing.
class EventFind : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // A parent is added before its child, because the child needs its number. The numbers rise in
    // this order, and the expected lists and pairs rely on it.
    P = add_object("P");
    C = add_object("C", P);
    A = add_object("A");
    Q = add_object("Q");
    R = add_object("R", Q);
    G = add_object("G");
    add_code(P, kEventStep, 0, "log('P step')");
    objects.get(C)->event_at(kEventStep, 0);  // present but empty
    add_code(P, kEventCollision, Q, "log('P meets Q')");
    add_code(A, kEventCollision, P, "log('A meets P')");
  }
  std::int32_t P, C, A, Q, R, G;
};

TEST_F(EventFind, InheritanceWithTheNearestOwner) {
  struct Case {
    std::int32_t object;
    int type, sub;
    std::int32_t owner;  // -1: no event
  };
  // For C against R, neither C nor P has an event against R itself, but P has one against Q, the
  // parent of R, so P is the owner. A finds nothing against Q, because its only event is against
  // P.
  const Case cases[] = {
      {C, kEventStep, 0, P},       // an empty event of the child does not hide the parent's
      {P, kEventStep, 0, P},
      {A, kEventCollision, P, A},
      {A, kEventCollision, C, A},  // against a parent of the other object
      {C, kEventCollision, R, P},  // both chains: own parent, other's parent
      {A, kEventCollision, Q, -1},
      {G, kEventStep, 0, -1},
      {99, kEventStep, 0, -1},     // no such object
      {C, 12, 0, -1},
  };
  for (const Case& c : cases) {
    const RFoundEvent found = find_event(c.object, c.type, c.sub);
    EXPECT_EQ(found.event != nullptr, c.owner >= 0) << c.object << " " << c.type << " " << c.sub;
    if (found.event) {
      EXPECT_EQ(found.owner, c.owner) << c.object << " " << c.type << " " << c.sub;
    }
  }
}

TEST_F(EventFind, ListsAndCollisionPairs) {
  build_event_lists(2);
  // C is listed although its own step event is empty, since it inherits the one of P.
  EXPECT_EQ(event_list(kEventStep, 0), (std::vector<std::int32_t>{P, C}));
  EXPECT_TRUE(event_list(kEventStep, 1).empty());
  EXPECT_EQ(event_list(kEventCollision, R), (std::vector<std::int32_t>{P, C}));
  EXPECT_TRUE(event_list(kEventOther, 129).empty());  // above the maximum: no list
  EXPECT_TRUE(event_list(kEventTrigger, 2).empty());
  // A pair names the lower object number first, whoever owns the event: {P, A} and {C, A} come
  // from A's event against P. P's event against Q gives the other four through the children C and
  // R.
  const std::vector<RObjectPair> expected = {{P, A}, {P, Q}, {P, R}, {C, A}, {C, Q}, {C, R}};
  EXPECT_EQ(collision_pairs(), expected);
}

TEST_F(EventFind, ParentCycleInDamagedDataEnds) {
  objects.get(P)->parent = C;  // C's parent is P
  // Neither object has a draw event, so the search has to follow the whole loop from C to P and
  // back, and must still come to an end.
  EXPECT_EQ(find_event(C, kEventDraw, 0).event, nullptr);
  EXPECT_FALSE(object_is_ancestor(C, G));
}

TEST_F(EventFind, InheritedEventRunsForTheChildsInstance) {
  FakeInstance& child = place(C);
  perform_event_for_instance(handle(child), handle(child), kEventStep, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"P step"}));
}

class EventPerform : public WorldFixture {};

TEST_F(EventPerform, GlobalsRestoredAfterNestedPerforms) {
  const std::int32_t parent = add_object("parent");
  const std::int32_t child = add_object("child", parent);
  add_code(parent, kEventOther, 13, "log('user', event_type, event_number, event_object)");
  add_code(parent, kEventStep, 2,
           "log('before', event_type, event_number, event_object); event_user(3);"
           "event_perform(ev_draw, 0); log('after', event_type, event_number, event_object)");
  add_code(child, kEventDraw, 0, "log('draw', event_type, event_number, event_object)");
  FakeInstance& i = place(child);
  // These values stand for an outer event in progress and must be back after the call, whatever
  // the nested events set in between.
  event_type = 7;
  event_number = 7;
  event_object = 7;
  perform_event_for_instance(handle(i), handle(i), kEventStep, 2);
  // User event 3 arrives as type 7, number 13. The event object is the owner of the running code:
  // the parent for the step and user events, the child for its own draw event.
  EXPECT_EQ(log, (std::vector<std::string>{"before 3 2 " + std::to_string(parent), "user 7 13 " + std::to_string(parent),
                                           "draw 8 0 " + std::to_string(child), "after 3 2 " + std::to_string(parent)}));
  EXPECT_EQ(event_type, 7);
  EXPECT_EQ(event_number, 7);
  EXPECT_EQ(event_object, 7);
}

// Each call continues from the parent of the object whose code is running, not from the object of
// the instance. Starting from the instance's object c each time would run p's event again and
// again. The call in g finds no parent and does nothing.
TEST_F(EventPerform, InheritedContinuesWithTheOwnersParent) {
  const std::int32_t g = add_object("g");
  const std::int32_t p = add_object("p", g);
  const std::int32_t c = add_object("c", p);
  add_code(g, kEventStep, 0, "log('g', event_object); event_inherited()");
  add_code(p, kEventStep, 0, "log('p', event_object); event_inherited()");
  add_code(c, kEventStep, 0, "log('c', event_object); event_inherited()");
  FakeInstance& i = place(c);
  perform_event_for_instance(handle(i), handle(i), kEventStep, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"c 2", "p 1", "g 0"}));
}

// The code of b runs with the instance of a as self, so the id is that of i while the event object
// is b.
TEST_F(EventPerform, PerformObjectRunsAnotherObjectsEventForSelf) {
  const std::int32_t a = add_object("a");
  const std::int32_t b = add_object("b");
  add_code(a, kEventStep, 0, "event_perform_object(" + std::to_string(b) + ", ev_alarm, 4)");
  add_code(b, kEventAlarm, 4, "log('alarm of b for', id, event_object)");
  FakeInstance& i = place(a);
  perform_event_for_instance(handle(i), handle(i), kEventStep, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "alarm of b for " + std::to_string(i.id) + " " + std::to_string(b));
}

TEST_F(EventPerform, ForAllSkipsMarkedAndNewInstances) {
  const std::int32_t a = add_object("a");
  // The four instances get the ids 100001 to 100004, and the third is marked. The one made during
  // the walk, 100005, runs its create event at once but gets no start event, as it was not there
  // when the walk began.
  add_code(a, kEventOther, 4, "log('start', id); if id == 100001 { make(0) } if id == 100002 { destroy() }");
  add_code(a, kEventCreate, 0, "log('create', id)");
  place(a);
  place(a);
  place(a).marked = true;
  place(a);
  perform_event_for_all(kEventOther, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"start 100001", "create 100005", "start 100002", "start 100004"}));
}

TEST_F(EventPerform, NothingWhileARoomChangeIsPending) {
  const std::int32_t a = add_object("a");
  add_code(a, kEventStep, 0, "log('step')");
  FakeInstance& i = place(a);
  // Both ways of performing an event are covered: for one instance and for all of them. No room 3
  // is added, so the pending number alone must hold the events back.
  pending_room = 3;
  perform_event_for_instance(handle(i), handle(i), kEventStep, 0);
  perform_event_for_all(kEventStep, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventPerform, ObjectListNumbersStay) {
  add_object("a");
  add_object("b");
  add_object("c");
  // Deleting leaves a gap instead of moving c down, because other data refers to objects by
  // number. The gap is not filled either: the next object gets 3.
  object_delete(1);
  EXPECT_EQ(object_name(1), "<undefined>");
  EXPECT_EQ(object_name(2), "c");
  EXPECT_EQ(object_find("c"), 2);
  EXPECT_EQ(object_add(), 3);
  EXPECT_EQ(object_name(3), "__newobject3");
}

}  // namespace
