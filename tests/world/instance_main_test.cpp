/*
 * Exercises the life of an instance from creation through change, copy, lookup, deactivation and
 * depth sorting to its removal. The tests share the global room list, which the fixture empties,
 * and the id counter, which it sets to 100000, so the first instance of a test is 100001. Events
 * are not executed: the fixture's hook records id and type, and reported errors are collected the
 * same way. Destroying and deactivating only set flags; the lists change when remove_marked or
 * apply_deactivation is called, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "instance_fixture.h"

namespace vx::test {
namespace {

using InstanceLifeTest = InstanceTest;

// Returns the ids in list order, not sorted, so the comparisons below also check the order in
// which instances joined the family.
std::vector<std::int32_t> ids_of_family(std::int32_t object) {
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 0; i < room_instances().family_count(object); ++i)
    ids.push_back(room_instances().family_at(object, i)->id);
  return ids;
}

TEST_F(InstanceLifeTest, CreateAppendsToEveryListAndRunsTheCreateEvent) {
  const std::int32_t parent = add_object();
  const std::int32_t child = add_object(-1, parent);
  const std::int32_t grandchild = add_object(-1, child);
  // An instance of the grandchild joins the family lists of its object and of both ancestors, but
  // only the exact list of its own object. The parent's family therefore holds two instances while
  // its exact count is 1.
  CInstance* a = instance_create(grandchild, 5, 6);
  CInstance* b = instance_create(parent, 0, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, 100001);
  EXPECT_EQ(b->id, 100002);
  EXPECT_EQ(a->xstart, 5.0);
  EXPECT_EQ(a->yprevious, 6.0);
  EXPECT_EQ(events, (std::vector<Event>{{100001, kEventCreate}, {100002, kEventCreate}}));
  EXPECT_EQ(ids_of_family(parent), (std::vector<std::int32_t>{100001, 100002}));
  EXPECT_EQ(ids_of_family(child), (std::vector<std::int32_t>{100001}));
  EXPECT_EQ(room_instances().exact_count(parent), 1);
  EXPECT_EQ(room_instances().exact_count(child), 0);
  EXPECT_EQ(room_instances().exact_at(grandchild, 0), a);

  // A failed creation reports one error and returns null. It neither adds to the room nor uses up
  // an id, so the counter stays at 100002.
  EXPECT_EQ(instance_create(42, 0, 0), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Creating instance for non-existing object: 42");
  EXPECT_EQ(room_instances().count(), 2);
  EXPECT_EQ(last_instance_id, 100002);
}

TEST_F(InstanceLifeTest, DestroyRunsTheEventMarksAndIsRemovedAtTheEnd) {
  const std::int32_t object = add_object();
  CInstance* a = instance_create(object, 0, 0);
  instance_create(object, 0, 0);
  // The destroy event runs at once, but the instance stays in the lists, and `a` stays readable,
  // until remove_marked.
  instance_destroy(*a);
  EXPECT_TRUE(a->marked);
  EXPECT_EQ(events.back(), (Event{100001, kEventDestroy}));
  EXPECT_EQ(room_instances().count(), 2);  // only marked until the removal
  room_instances().remove_marked();
  EXPECT_EQ(room_instances().count(), 1);
  EXPECT_EQ(ids_of_family(object), (std::vector<std::int32_t>{100002}));
  EXPECT_EQ(room_instances().find(100001), nullptr);
}

TEST_F(InstanceLifeTest, ChangeKeepsTheIdAndVariablesCopyDoesNot) {
  const std::int32_t sprite = add_sprite(1, 8, 8);
  const std::int32_t first = add_object();
  const std::int32_t second = add_object(sprite, -1, 3);
  CInstance* a = instance_create(first, 10, 20);
  // A variable and a speed belong to the instance and must survive the change, while sprite and
  // depth are taken from the new object.
  a->locals.set(100000, 0, RValue(7.0));
  a->set_hspeed(2);
  // Drops the create event of the first object, so only the events of the change are compared.
  events.clear();

  CInstance* changed = instance_change(*a, second, true);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->id, 100001);
  EXPECT_TRUE(a->marked);
  EXPECT_EQ(changed->object_index, second);
  EXPECT_EQ(changed->sprite_index, sprite);
  EXPECT_EQ(changed->depth, 3.0);
  EXPECT_EQ(changed->hspeed, 2.0);
  // x is 10, the origin 0 and the sprite's last column 7, so the right edge is 10 + 7 = 17.
  EXPECT_EQ(changed->bbox_right, 17);
  RValue value;
  EXPECT_TRUE(changed->locals.get(100000, 0, value));
  EXPECT_EQ(value.real, 7.0);
  // The flag `true` runs both events: destroy for the old self, then create for the new one, under
  // the same id.
  EXPECT_EQ(events, (std::vector<Event>{{100001, kEventDestroy}, {100001, kEventCreate}}));
  EXPECT_EQ(room_instances().at(room_instances().count() - 1), changed);  // moved to the end
  EXPECT_EQ(room_instances().find(100001), changed);  // not the marked old self
  EXPECT_EQ(ids_of_family(second), (std::vector<std::int32_t>{100001}));

  events.clear();
  CInstance& copy = instance_copy(*changed, false);
  EXPECT_NE(copy.id, changed->id);
  EXPECT_EQ(copy.object_index, second);
  EXPECT_EQ(copy.x, 10.0);
  EXPECT_TRUE(events.empty());
  instance_copy(*changed, true);
  EXPECT_EQ(events.size(), 1u);

  // The target object is looked up before anything is touched: on failure the instance stays
  // unmarked and usable.
  EXPECT_EQ(instance_change(*changed, 77, true), nullptr);
  EXPECT_EQ(errors.back(), "Asking to change into non-existing object: 77");
  EXPECT_FALSE(changed->marked);
}

TEST_F(InstanceLifeTest, FindRemembersRecentPositionsAndSurvivesRemoval) {
  const std::int32_t object = add_object();
  // Each x equals the creation index, so ids 100001 to 100005 have x 0 to 4 and a lookup that
  // lands on the wrong instance shows in x.
  for (int i = 0; i < 5; ++i) instance_create(object, i, 0);
  CInstanceList& list = room_instances();
  EXPECT_EQ(list.find(100002)->x, 1.0);
  EXPECT_EQ(list.find(100004)->x, 3.0);
  EXPECT_EQ(list.find(100002)->x, 1.0);
  list.at(0)->marked = true;
  // Instance 100002 moves from position 1 to 0 and 100004 from 3 to 2. A remembered position used
  // without comparing the id would give the neighbour.
  list.remove_marked();  // positions shift under the remembered ones
  EXPECT_EQ(list.find(100002)->x, 1.0);
  EXPECT_EQ(list.find(100004)->x, 3.0);
  EXPECT_EQ(list.find(100001), nullptr);
  EXPECT_EQ(list.find(999999), nullptr);
}

TEST_F(InstanceLifeTest, DeactivationMovesBetweenListsInOrder) {
  const std::int32_t object = add_object();
  for (int i = 0; i < 4; ++i) instance_create(object, i, 0);
  CInstanceList& list = room_instances();
  list.at(1)->deactivated = true;
  list.at(2)->deactivated = true;
  list.apply_deactivation();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.deactivated_count(), 2);
  EXPECT_EQ(ids_of_family(object), (std::vector<std::int32_t>{100001, 100004}));
  EXPECT_EQ(list.find(100002), nullptr);
  // The first deactivated instance is 100002. Once active again it is appended after 100004
  // instead of returning to its old place, and 100003 moves up to the front of the deactivated
  // list.
  list.deactivated_at(0)->deactivated = false;
  list.apply_deactivation();
  EXPECT_EQ(ids_of_family(object), (std::vector<std::int32_t>{100001, 100004, 100002}));
  EXPECT_EQ(list.deactivated_at(0)->id, 100003);
}

TEST_F(InstanceLifeTest, DepthSortIsStableAndLargestFirst) {
  const std::int32_t object = add_object();
  // Ids 100001 to 100005 get these depths in turn. Depth 10 puts 100004 first, the two fives keep
  // their order 100002, 100005, and the zeros follow as 100001, 100003.
  const double depths[] = {0, 5, 0, 10, 5};
  for (double depth : depths) instance_create(object, 0, 0)->depth = depth;
  room_instances().sort_by_depth();
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < room_instances().count(); ++i) order.push_back(room_instances().at(i)->id);
  EXPECT_EQ(order, (std::vector<std::int32_t>{100004, 100002, 100005, 100001, 100003}));
}

TEST_F(InstanceLifeTest, PositionDestroyHitsOnlyInstancesUnderThePoint) {
  const std::int32_t sprite = add_sprite(1, 10, 10);
  CSprite& s = *game_data().resources.sprites.get(sprite);
  // The pixels are filled before build_masks, because the masks are made from the images.
  for (auto& image : s.images)
    for (auto& pixel : image.pixels) pixel = 0xFFFFFFFF;
  RMaskSettings settings;
  s.build_masks(false, settings);
  const std::int32_t object = add_object(sprite);
  CInstance* near = instance_create(object, 0, 0);
  CInstance* far = instance_create(object, 100, 100);
  // The first instance covers 0 to 9 in both directions and contains the point; the second begins
  // at 100.
  position_destroy(5, 5);
  EXPECT_TRUE(near->marked);
  EXPECT_FALSE(far->marked);
}

}  // namespace
}  // namespace vx::test
