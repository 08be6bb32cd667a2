// One update of a system: life and spawning, motion with wiggle, gravity and
// attractors, deflectors, changers, destroyers, looks and streams.
#include <cmath>

#include "graphics/bitmap32_color.h"
#include "particles/particle_fixture.h"

using namespace vx;

namespace {

// Drives the particle functions by name through fn and checks the stored particles after whole
// updates, so the expected numbers also pin the order of the steps inside one update. Each test
// starts with a new system s and a new type t, shapes the type first and creates particles
// afterwards. Ranges are given equal ends, so values that could be random at creation are known
// exactly. Single-particle checks go through one_at, which empties the system first, so the
// particle under test sits in slot 0 and can be read through the returned reference after update.
class ParticleUpdate : public vx::test::ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    s = new_system();
    t = new_type();
  }
  // One call ages a living particle by one, so update(25) on a new particle leaves it at age 25.
  void update(int times = 1) {
    for (int k = 0; k < times; ++k) fn("part_system_update", {s});
  }
  // Names slot 0, not a fixed particle: once the oldest particle dies, the next one takes the
  // slot, as at the end of DeathAndStepSpawning.
  RParticle& first() { return particle(static_cast<std::int32_t>(s), 0); }
  // One particle of type t at (x, y).
  RParticle& one_at(double x, double y) {
    // Without the clear, a survivor of an earlier case would keep slot 0 and first() would return
    // that one.
    fn("part_particles_clear", {s});
    fn("part_particles_create", {s, x, y, t, 1});
    return first();
  }
  double s = 0, t = 0;
};

TEST_F(ParticleUpdate, ParticlesDieAtTheEndOfTheirLifeKeepingTheOrderOfTheRest) {
  fn("part_type_life", {t, 3, 3});
  const double longer = new_type();
  fn("part_type_life", {longer, 10, 10});
  fn("part_particles_create", {s, 1, 0, longer, 1});
  fn("part_particles_create", {s, 2, 0, t, 1});
  fn("part_particles_create", {s, 3, 0, longer, 1});
  // Ages 1 and 2 are below the life of 3, so nothing dies yet; the third update brings the age to
  // 3 and removes the middle particle.
  update(2);
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 3);
  update();
  ASSERT_EQ(count(static_cast<std::int32_t>(s)), 2);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 0).x, 1);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 1).x, 3);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 1).age, 3);
}

TEST_F(ParticleUpdate, DeathAndStepSpawning) {
  const double spark = new_type();
  fn("part_type_life", {spark, 50, 50});
  fn("part_type_life", {t, 2, 2});
  fn("part_type_speed", {t, 5, 5, 0, 0});
  fn("part_type_step", {t, 2, spark});
  fn("part_type_death", {t, 3, spark});
  one_at(10, 20);
  update();  // age 1: alive, two step particles at its position before it moves
  ASSERT_EQ(count(static_cast<std::int32_t>(s)), 3);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 1).x, 10);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 1).age, 0);  // spawned particles are not aged this step
  EXPECT_EQ(first().x, 15);
  update();  // age 2: dies at x 15 with three death particles
  // Two step sparks stay, the old particle goes and three death sparks come: 2 + 3 = 5. A dying
  // particle makes no step particles, or there would be 7.
  ASSERT_EQ(count(static_cast<std::int32_t>(s)), 5);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 0).type, spark);
  // Slots 0 and 1 hold the step sparks, so slot 2 is the first death spark. It appears where the
  // particle stood before this update's motion, at 15 and not 20.
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 2).x, 15);
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 2).age, 0);
}

TEST_F(ParticleUpdate, NegativeDeathNumberSpawnsForAboutOneInFour) {
  const double spark = new_type();
  fn("part_type_life", {t, 1, 1});
  fn("part_type_death", {t, -4, spark});
  // With a life of 1, all 400 die in the first update, so whatever is left afterwards was spawned
  // by a death.
  fn("part_particles_create", {s, 0, 0, t, 400});
  update();
  const int spawned = count(static_cast<std::int32_t>(s));
  // A number of -4 means one spark with a chance of 1 in 4, so 400 / 4 = 100 are expected. The
  // standard deviation is sqrt(400 x 0.25 x 0.75), about 8.7, and the margin of 30 is more than
  // three of those.
  EXPECT_NEAR(spawned, 100, 30);
  for (int k = 0; k < spawned; ++k) EXPECT_EQ(particle(static_cast<std::int32_t>(s), k).type, spark);
}

TEST_F(ParticleUpdate, WiggleIsATriangleWaveOfAgeAndPhase) {
  struct Case {
    std::int32_t age, phase;
    int period, k;
    double expected;
  };
  // With pos = (age + phase x k) mod period, the wave is 4 x pos / period - 1 in the first half
  // and 3 - 4 x pos / period in the second. Age 0, phase 3, period 24, k 3 gives pos 9 and 1.5 - 1
  // = 0.5; phase 99999 with period 16 gives pos 15 and 3 - 3.75 = -0.75.
  for (const Case& c : {Case{0, 0, 20, 4, -1}, Case{5, 0, 20, 4, 0}, Case{10, 0, 20, 4, 1}, Case{15, 0, 20, 4, 0},
                        Case{19, 0, 20, 4, -0.8}, Case{0, 3, 24, 3, 0.5}, Case{4, 1, 16, 2, 0.5},
                        Case{0, 99999, 16, 1, -0.75}}) {
    RParticle p;
    p.age = c.age;
    p.phase = c.phase;
    EXPECT_DOUBLE_EQ(particle_wiggle(p, c.period, c.k), c.expected) << c.age << " " << c.phase << " " << c.period;
  }
}

TEST_F(ParticleUpdate, MotionWithIncrementsAndWiggle) {
  fn("part_type_speed", {t, 3, 3, -1, 0});
  fn("part_type_direction", {t, 90, 90, 10, 0});
  fn("part_type_orientation", {t, 0, 0, 5, 0, 0});
  RParticle& p = one_at(0, 0);
  // The increments come before the motion: speed 3 - 1 = 2 and direction 90 + 10 = 100 already
  // apply to this first step.
  update();
  EXPECT_EQ(p.speed, 2);
  EXPECT_EQ(p.direction, 100);
  EXPECT_EQ(p.orientation, 5);
  EXPECT_NEAR(p.x, 2 * std::cos(100 * M_PI / 180), 1e-12);
  EXPECT_NEAR(p.y, -2 * std::sin(100 * M_PI / 180), 1e-12);
  // The speed goes 2, 1, 0 and then stays at 0 for the third update.
  update(3);
  EXPECT_EQ(p.speed, 0);  // never below 0

  // Wiggled speed and direction move the particle; the stored ones stay.
  fn("part_type_speed", {t, 2, 2, 0, 1});
  fn("part_type_direction", {t, 0, 0, 0, 30});
  RParticle& q = one_at(0, 0);
  // A fixed phase puts the wave at a known point; at age 1 it depends on the phase as well as the
  // age.
  q.phase = 0;
  update();  // age 1: w(20, 4) = -0.8, w(24, 3) = 1/6 * 4 - 1
  // The speed is 2 + 1 x -0.8 = 1.2 and the direction 30 x -5/6 = -25 degrees.
  const double speed = 2 - 0.8, direction = (1.0 / 6 - 1) * 30 * M_PI / 180;
  EXPECT_EQ(q.speed, 2);
  EXPECT_EQ(q.direction, 0);
  EXPECT_NEAR(q.x, speed * std::cos(direction), 1e-12);
  EXPECT_NEAR(q.y, -speed * std::sin(direction), 1e-12);
}

TEST_F(ParticleUpdate, GravityChangesSpeedAndDirection) {
  // Direction 270 points down the screen, where y grows, so falling shows as a positive y.
  fn("part_type_gravity", {t, 1, 270});
  RParticle& p = one_at(0, 0);
  update();
  EXPECT_NEAR(p.speed, 1, 1e-12);
  EXPECT_NEAR(p.direction, 270, 1e-9);
  EXPECT_NEAR(p.y, 1, 1e-12);
  EXPECT_NEAR(p.x, 0, 1e-12);
  // Gravity is added before the motion: the speed becomes 2 and y goes from 1 to 1 + 2 = 3.
  update();
  EXPECT_NEAR(p.speed, 2, 1e-12);
  EXPECT_NEAR(p.y, 3, 1e-12);
}

TEST_F(ParticleUpdate, AttractorKinds) {
  const double a = fn("part_attractor_create", {s});
  fn("part_attractor_position", {s, a, 50, 0});
  struct Case {
    double kind;
    bool additive;
    double distance;
    double moved;  // towards the attractor in the first step
    double speed;  // afterwards
  };
  // The particle starts 50 away from the attractor, half the reach of 100. Linear force gives 2 x
  // 0.5 = 1, quadratic 2 x 0.5 x 0.5 = 0.5. Unless additive, the pull moves the particle but
  // leaves its stored speed at 0.
  for (const Case& c : {Case{1, false, 100, 1, 0},      // force 2 x (100 - 50) / 100
                        Case{0, false, 100, 2, 0},      // constant
                        Case{2, false, 100, 0.5, 0},    // the square
                        Case{1, true, 100, 1, 1},       // additive: the velocity keeps it
                        Case{0, false, 49, 0, 0}}) {    // out of reach
    fn("part_attractor_force", {s, a, 2, c.distance, c.kind, c.additive ? 1.0 : 0.0});
    RParticle& p = one_at(0, 0);
    update();
    EXPECT_NEAR(p.x, c.moved, 1e-12) << c.kind << " " << c.additive;
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_NEAR(p.speed, c.speed, 1e-12) << c.kind << " " << c.additive;
  }
  // A particle on the attractor itself is left alone.
  fn("part_attractor_force", {s, a, 2, 100, 0, 1});
  // At distance zero there is no direction to pull in, so even a constant additive force must not
  // move it.
  RParticle& p = one_at(50, 0);
  update();
  EXPECT_EQ(p.x, 50);
}

TEST_F(ParticleUpdate, DeflectorsReverseMotionAndTakeFriction) {
  const double d = fn("part_deflector_create", {s});
  fn("part_deflector_region", {s, d, 10, 20, -5, 5});
  fn("part_deflector_kind", {s, d, 1});  // horizontal
  fn("part_deflector_friction", {s, d, 0.5});
  fn("part_type_speed", {t, 4, 4, 0, 0});
  RParticle& p = one_at(8, 0);
  update();  // 8 -> 12: inside, sent back
  // The particle ends one full step back from its start, 8 - 4 = 4. Friction comes off the speed
  // only after that, so the next update moves it by 3.5, to 0.5.
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.direction, 180);
  EXPECT_EQ(p.speed, 3.5);
  update();
  EXPECT_EQ(p.x, 0.5);

  fn("part_deflector_kind", {s, d, 0});  // vertical
  fn("part_type_direction", {t, 300, 300, 0, 0});
  // Direction 300 leads down and right to about (17, -3.5), inside the region, so the deflector
  // acts in the first update.
  RParticle& q = one_at(15, -7);
  update();
  EXPECT_EQ(q.direction, 60);
  // The vertical kind mirrors 300 to 60, and the particle ends one step of 4 from its start in
  // that new direction, at about -10.5.
  EXPECT_NEAR(q.y, -7 - 4 * std::sin(-300 * M_PI / 180), 1e-12);
  EXPECT_EQ(q.speed, 3.5);

  // An empty region deflects nothing.
  fn("part_deflector_region", {s, d, 20, 10, -50, 50});
  // x 15 lies between the swapped limits 20 and 10; if they were put in order, the particle would
  // be deflected and lose 0.5 of its speed.
  RParticle& r = one_at(15, 0);
  update();
  EXPECT_EQ(r.speed, 4);
}

TEST_F(ParticleUpdate, ChangersTurnOneTypeIntoAnother) {
  const double other = new_type();
  fn("part_type_speed", {other, 7, 7, 0, 0});
  fn("part_type_direction", {other, 45, 45, 0, 0});
  fn("part_type_color1", {other, 255});
  fn("part_type_size", {other, 3, 3, 0, 0});
  fn("part_type_life", {other, 9, 9});
  fn("part_type_orientation", {t, 20, 20, 0, 0, 0});
  const double c = fn("part_changer_create", {s});
  fn("part_changer_region", {s, c, 0, 10, 0, 10, 1});  // ellipse
  fn("part_changer_types", {s, c, t, other});
  struct Case {
    double kind;
    double speed, size, orientation;
    std::int32_t colour, life, age;
  };
  // Each kind sets the new type, but the values taken from it differ. Kind 0 also restarts age and
  // life; kind 1 keeps the old motion, and kind 2 keeps size, orientation and colour.
  for (const Case& k : {Case{0, 7, 3, 0, 255, 9, 0},            // all: a new particle
                        Case{1, 0, 3, 0, 255, 100, 1},          // shape: looks only
                        Case{2, 7, 1, 20, 16777215, 100, 1}}) { // motion only
    fn("part_changer_kind", {s, c, k.kind});
    RParticle& p = one_at(5, 5);
    update();
    EXPECT_EQ(p.type, other) << k.kind;
    EXPECT_EQ(p.speed, k.speed) << k.kind;
    EXPECT_EQ(p.size, k.size) << k.kind;
    EXPECT_EQ(p.orientation, k.orientation) << k.kind;
    EXPECT_EQ(p.colour, k.colour) << k.kind;
    EXPECT_EQ(p.life, k.life) << k.kind;
    EXPECT_EQ(p.age, k.age) << k.kind;
    // The change comes after the motion, so the new speed of 7 has not moved the particle yet.
    EXPECT_EQ(p.x, 5) << k.kind;
  }
  // Outside the ellipse, in the corner of the region: unchanged.
  RParticle& corner = one_at(0.5, 0.5);
  // Measured in radii, the offset from the centre is 0.9 on both axes, and 0.81 + 0.81 is above 1.
  update();
  EXPECT_EQ(corner.type, t);
}

TEST_F(ParticleUpdate, DestroyersRemoveParticlesInsideTheirShape) {
  const double d = fn("part_destroyer_create", {s});
  struct Case {
    double shape, x, y;
    bool destroyed;
  };
  // The rectangle includes its edges. For the ellipse, (1, 1) gives 0.64 + 0.64 = 1.28, outside.
  // For shape 2 the offsets are added unsquared: (2, 2) gives 0.6 + 0.6 = 1.2, outside, though an
  // ellipse would take it.
  for (const Case& c : {Case{0, 0, 0, true}, Case{0, 10, 10, true}, Case{0, 10.5, 5, false},
                        Case{1, 5, 5, true}, Case{1, 1, 1, false}, Case{2, 5, 0.5, true}, Case{2, 2, 2, false},
                        Case{3, 0, 0, true}}) {
    fn("part_destroyer_region", {s, d, 0, 10, 0, 10, c.shape});
    one_at(c.x, c.y);
    update();
    EXPECT_EQ(count(static_cast<std::int32_t>(s)), c.destroyed ? 0 : 1) << c.shape << " " << c.x << "," << c.y;
  }
}

TEST_F(ParticleUpdate, AlphaAndColourOverTheLife) {
  fn("part_type_life", {t, 100, 100});
  fn("part_type_alpha3", {t, 1, 0, 1});
  fn("part_type_color3", {t, 0, 255, 65280});
  fn("part_type_size", {t, 1, 1, -0.3, 0});
  RParticle& p = one_at(0, 0);
  EXPECT_EQ(p.alpha, 1);
  // Age 25 of 100 is halfway through the first half, so alpha and colour are midway between their
  // first two values.
  update(25);
  EXPECT_DOUBLE_EQ(p.alpha, 0.5);
  EXPECT_EQ(p.colour, merge_color(0, 255, 0.5));
  EXPECT_EQ(p.size, 0);  // never below 0
  update(25);
  EXPECT_DOUBLE_EQ(p.alpha, 0);
  EXPECT_EQ(p.colour, 255);
  update(25);
  EXPECT_DOUBLE_EQ(p.alpha, 0.5);
  EXPECT_EQ(p.colour, merge_color(255, 65280, 0.5));
  // Stops at age 99, one short of death: (99 - 50) / 50 = 0.98.
  update(24);
  EXPECT_DOUBLE_EQ(p.alpha, 0.98);

  // Two colours span the whole life, so the midpoint falls at age 50 instead of 25.
  fn("part_type_color2", {t, 0, 255});
  RParticle& q = one_at(0, 0);
  update(50);
  EXPECT_EQ(q.colour, merge_color(0, 255, 0.5));
}

TEST_F(ParticleUpdate, StreamsEmitEveryUpdateAfterTheRest) {
  const double e = fn("part_emitter_create", {s});
  fn("part_emitter_region", {s, e, 0, 0, 0, 0, 0, 0});
  fn("part_emitter_stream", {s, e, t, 3});
  fn("part_type_speed", {t, 1, 1, 0, 0});
  update();
  ASSERT_EQ(count(static_cast<std::int32_t>(s)), 3);
  EXPECT_EQ(first().x, 0);  // emitted after this update's motion
  update();
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 6);
  EXPECT_EQ(first().x, 1);
  // A number of 0 stops the stream; the six particles already emitted live on.
  fn("part_emitter_stream", {s, e, t, 0});
  update();
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 6);
}

TEST_F(ParticleUpdate, AutomaticUpdateTakesOnlyTheSystemsThatAskForIt) {
  const double manual = new_system();
  // Only this system opts out; s keeps the setting it was created with and is expected to update.
  fn("part_system_automatic_update", {manual, 0});
  fn("part_particles_create", {s, 0, 0, t, 1});
  fn("part_particles_create", {manual, 0, 0, t, 1});
  update_automatic_particle_systems();
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 0).age, 1);
  EXPECT_EQ(particle(static_cast<std::int32_t>(manual), 0).age, 0);
}

TEST_F(ParticleUpdate, ParticlesOfADestroyedTypeLiveOn) {
  fn("part_type_life", {t, 5, 5});
  one_at(0, 0);
  fn("part_type_destroy", {t});
  // The particle carries its own life of 5, so it survives four updates and dies on the fifth
  // without its type.
  update(4);
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 1);
  update();
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 0);
}

}  // namespace
