// The particle actions: their own system, the 16 type and 16 emitter slots, and the
// message for an emitter slot that was never filled.
#include "particles/particle_fixture.h"
#include "script/script_main.h"
#include "world/event_action.h"

using namespace vx;

namespace {

// Exercises the particle actions through their script functions and reads the results straight
// from the particle tables. The actions address types and emitters by slot numbers, which are
// separate from the table indexes, and share one system that they make when they need it. Slots
// and system outlive a test, so SetUp resets them. Bursts and streams depend on a filled emitter
// slot, and errors are counted to show which calls were refused.
class ParticleActions : public vx::test::ParticleTest {
 protected:
  // The order matters: creating the system is what empties the slots, and destroying it afterwards
  // leaves none, so each test starts without an action system.
  void SetUp() override {
    ParticleTest::SetUp();
    // Empty slots and no action system, whatever an earlier test left.
    fn("action_partsyst_create", {0});
    fn("action_partsyst_destroy");
  }
  // The one system the actions made (the only one in these tests).
  static RParticleSystem* action_system() {
    RParticleSystem* found = nullptr;
    // Destroyed systems can remain in the table with exists false, so the entries have to be
    // filtered; with no live one the result is null.
    for (RParticleSystem& s : particle_systems())
      if (s.exists) {
        EXPECT_EQ(found, nullptr) << "more than one system";
        found = &s;
      }
    return found;
  }
};

TEST_F(ParticleActions, BurstOnAnEmptyEmitterSlotReportsAndCreatesNothing) {
  fn("action_parttype_create", {0, 2, -1, 1, 1, 0});
  fn("action_partemit_burst", {3, 0, 10});
  ASSERT_EQ(vx::test::reported_errors().size(), 1u);
  EXPECT_EQ(vx::test::reported_errors()[0], "The particle emitter must first be created.");
  ASSERT_NE(action_system(), nullptr);
  EXPECT_EQ(action_system()->particle_count, 0);
  // The valid slots are 0 to 15, so 16 is the first number past them.
  fn("action_partemit_stream", {16, 0, 10});  // outside the table: as empty
  EXPECT_EQ(vx::test::reported_errors().size(), 2u);
}

TEST_F(ParticleActions, TypesEmittersAndBursts) {
  fn("action_partsyst_create", {7});
  ASSERT_NE(action_system(), nullptr);
  EXPECT_EQ(action_system()->depth, 7);
  fn("action_parttype_create", {0, 2, -1, 0.5, 0.75, 0.01});
  fn("action_parttype_life", {0, 30, 40});
  fn("action_parttype_speed", {0, 2, 3, 10, 20, 0.25});
  fn("action_parttype_gravity", {0, 0.5, 180});
  fn("action_parttype_color", {0, 0, 255, 65280, 1, 0.5});
  // The reference goes into the type table, so it shows the later color change too. It must not be
  // kept across an action that adds a type, since the table may then move.
  const RParticleType& t = particle_types().at(0);
  EXPECT_EQ(t.shape, 2);
  EXPECT_EQ(t.size_max, 0.75);
  EXPECT_EQ(t.size_increment, 0.01);
  EXPECT_EQ(t.life_max, 40);
  EXPECT_EQ(t.speed_min, 2);
  EXPECT_EQ(t.speed_increment, -0.25);  // the friction
  EXPECT_EQ(t.direction_max, 20);
  EXPECT_EQ(t.gravity_direction, 180);
  EXPECT_EQ(t.colour_mode, kColourMix);
  // The mix takes its opacity from the middle of the two values given: (1 + 0.5) / 2 = 0.75.
  EXPECT_EQ(t.alpha2, 0.75);
  fn("action_parttype_color", {0, 1, 255, 65280, 1, 0.5});
  EXPECT_EQ(t.colour_mode, kColourTwo);

  vx::argument_relative = true;  // emitter regions are not offset
  fn("action_partemit_create", {2, 1, 100, 120, 50, 60});
  // The flag is global and would also affect the actions after this one, so it is put back at
  // once.
  vx::argument_relative = false;
  fn("action_partemit_burst", {2, 0, 25});
  RParticleSystem& s = *action_system();
  ASSERT_EQ(s.particle_count, 25);
  for (int k = 0; k < 25; ++k) {
    const RParticle& p = s.particles[static_cast<std::size_t>(k)];
    EXPECT_TRUE(p.x >= 100 && p.x <= 120 && p.y >= 50 && p.y <= 60) << p.x << "," << p.y;
  }
  fn("action_partemit_stream", {2, 0, 4});
  // The script function wants the system's index, which is its distance from the start of the
  // table. One update adds the streamed 4 to the 25, none of which can expire yet with a life of
  // at least 30.
  fn("part_system_update", {static_cast<double>(&s - particle_systems().data())});
  EXPECT_EQ(s.particle_count, 29);
  EXPECT_TRUE(vx::test::reported_errors().empty());
}

TEST_F(ParticleActions, AnEmitterSlotDestroyedAndCreatedAgainWorks) {
  fn("action_parttype_create", {0, 0, -1, 1, 1, 0});
  fn("action_partemit_create", {0, 0, 0, 10, 0, 10});
  fn("action_partemit_destroy", {0});
  // The destroyed emitter may be gone from the list or remain as an entry marked not existing;
  // either is accepted.
  EXPECT_TRUE(action_system()->emitters.empty() || !action_system()->emitters[0].exists);
  fn("action_partemit_burst", {0, 0, 5});
  EXPECT_EQ(vx::test::reported_errors().size(), 1u);
  fn("action_partemit_create", {0, 0, 0, 10, 0, 10});
  fn("action_partemit_burst", {0, 0, 5});
  EXPECT_EQ(action_system()->particle_count, 5);
  // The count is still 1, so the burst after the second creation added no message.
  EXPECT_EQ(vx::test::reported_errors().size(), 1u);
}

TEST_F(ParticleActions, SecondaryTypesComeFromTheirSlots) {
  fn("action_parttype_create", {1, 4, -1, 1, 1, 0});
  fn("action_parttype_create", {2, 5, -1, 1, 1, 0});
  fn("action_parttype_secondary", {0, 1, 3, 2, -4});  // slot 0 is made by this action
  const auto& types = particle_types();
  ASSERT_EQ(types.size(), 3u);
  // Slots 1 and 2 were filled first and hold table entries 0 and 1, so slot 0 gets entry 2. The
  // secondary action must therefore turn slot numbers into table indexes: step_type refers to
  // entry 0, whose shape is 4.
  const RParticleType& t = types[2];
  EXPECT_EQ(types[t.step_type].shape, 4);
  EXPECT_EQ(t.step_number, 3);
  EXPECT_EQ(types[t.death_type].shape, 5);
  EXPECT_EQ(t.death_number, -4);
}

TEST_F(ParticleActions, CreatingTheSystemAgainEmptiesTheSlotsAndClears) {
  fn("action_parttype_create", {0, 1, -1, 1, 1, 0});
  fn("action_partemit_create", {0, 0, 0, 10, 0, 10});
  fn("action_partemit_burst", {0, 0, 3});
  // An existing system is reused: it loses its particles and emitters and takes the new depth, and
  // action_system still finds just one.
  fn("action_partsyst_create", {-20});
  EXPECT_EQ(action_system()->particle_count, 0);
  EXPECT_TRUE(action_system()->emitters.empty());
  EXPECT_EQ(action_system()->depth, -20);
  fn("action_parttype_life", {0, 5, 5});  // a new type: the old one is not destroyed
  ASSERT_EQ(particle_types().size(), 2u);
  EXPECT_TRUE(particle_types()[0].exists);
  // The old type keeps the life it was created with, as its slot no longer refers to it.
  EXPECT_EQ(particle_types()[0].life_max, 100);
  EXPECT_EQ(particle_types()[1].life_max, 5);
  fn("action_partemit_burst", {0, 0, 3});
  EXPECT_EQ(vx::test::reported_errors().size(), 1u);

  fn("action_partsyst_clear");
  fn("action_partsyst_destroy");
  EXPECT_EQ(action_system(), nullptr);
  fn("action_partsyst_clear");  // neither clear nor destroy makes a system
  fn("action_partsyst_destroy");
  EXPECT_EQ(action_system(), nullptr);
}

}  // namespace
