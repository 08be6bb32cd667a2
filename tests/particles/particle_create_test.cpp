// Creating particles and bursting emitters: the random draws in their order from the
// shared generator, positions within region and shape, and the chance of negative counts.
#include <cmath>

#include "graphics/bitmap32_color.h"
#include "particles/particle_fixture.h"

using namespace vx;

namespace {

// Checks what creating particles and bursting emitters produce, mainly by replaying the generator.
// A test sets a seed, runs the script functions, sets the same seed again and makes the expected
// draws by hand, so the order and number of draws are part of the tested behaviour. An added,
// dropped or moved draw shifts the values after it. Other tests check distributions, shapes and
// array growth by counting and by geometry.
class ParticleCreate : public vx::test::ParticleTest {};

TEST_F(ParticleCreate, DrawsEachRandomValueInItsOrder) {
  const double s = new_system(), t = new_type();
  fn("part_type_speed", {t, 1, 3, 0, 0});
  fn("part_type_direction", {t, 0, 360, 0, 0});
  fn("part_type_orientation", {t, 10, 20, 0, 0, 0});
  fn("part_type_life", {t, 10, 50});
  fn("part_type_color_rgb", {t, 0, 255, 100, 100, 20, 40});  // green: no draw
  fn("part_type_size", {t, 0.5, 1.5, 0, 0});
  fn("part_type_sprite", {t, -1, 1, 0, 1});  // random start image
  fn("part_type_alpha1", {t, 0.7});
  set_random_seed(99);
  fn("part_particles_create", {s, 12, 34, t, 1});
  const RParticle p = particle(static_cast<std::int32_t>(s), 0);
  // The seed must be read before it is set again below; it shows where creation left the
  // generator.
  const std::int32_t after = random_seed();

  set_random_seed(99);
  // Declarators in one declaration are evaluated from left to right, so speed is drawn before
  // direction. Passing both draws as arguments of one call would not guarantee that order.
  const double speed = 1 + random_fraction() * 2, direction = random_fraction() * 360;
  const double orientation = 10 + random_fraction() * 10;
  const std::int32_t life = round_int32(10 + random_fraction() * 40);
  // Red and blue draw in this order. Green has equal bounds of 100 and takes nothing from the
  // generator.
  const std::int32_t red = round_int32(random_fraction() * 255), blue = round_int32(20 + random_fraction() * 20);
  const double size = 0.5 + random_fraction();
  const std::int32_t start = random_below(10000), phase = random_below(100000);
  EXPECT_EQ(random_seed(), after);  // no more and no fewer draws
  EXPECT_TRUE(p.alive);
  EXPECT_EQ(p.type, t);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.previous_y, 34);
  EXPECT_DOUBLE_EQ(p.speed, speed);
  EXPECT_DOUBLE_EQ(p.direction, direction);
  EXPECT_DOUBLE_EQ(p.orientation, orientation);
  EXPECT_EQ(p.life, life);
  EXPECT_EQ(p.age, 0);
  // Red is in the lowest byte, green in the next and blue in the third.
  EXPECT_EQ(p.colour, red + 100 * 256 + blue * 65536);
  EXPECT_DOUBLE_EQ(p.size, size);
  EXPECT_EQ(p.start_image, start);
  EXPECT_EQ(p.phase, phase);
  EXPECT_EQ(p.alpha, 0.7);
}

TEST_F(ParticleCreate, ColourModes) {
  const double s = new_system(), t = new_type();
  const auto one = [&] {
    // Clearing first makes the new particle number 0, the one read below.
    fn("part_particles_clear", {s});
    fn("part_particles_create", {s, 0, 0, t, 1});
    return particle(static_cast<std::int32_t>(s), 0).colour;
  };
  fn("part_type_color2", {t, 254.6, 65280});
  EXPECT_EQ(one(), 255);  // the first colour, rounded
  fn("part_type_color_hsv", {t, 85, 85, 255, 255, 255, 255});
  EXPECT_EQ(one(), make_color_hsv(85, 255, 255));
  fn("part_type_color_mix", {t, 0, 16777215});
  // The replay takes the color as the very first draw. That holds because speed, direction,
  // orientation and life, which come before it, have nothing random set on this type.
  set_random_seed(7);
  const std::int32_t mixed = one();
  set_random_seed(7);
  EXPECT_EQ(mixed, merge_color(0, 16777215, random_fraction()));
}

TEST_F(ParticleCreate, RandomBetweenTwoValues) {
  // Equal or reversed bounds give the first without a draw.
  set_random_seed(5);
  // With 4 and 2 the result is 4, the first value and not the smaller one. The unchanged seed
  // shows that nothing was drawn.
  EXPECT_EQ(particle_random(3, 3, 0), 3);
  EXPECT_EQ(particle_random(4, 2, 1), 4);
  EXPECT_EQ(random_seed(), 5);
  // The three distributions stay within the bounds; gaussian keeps to the middle,
  // inverse gaussian to the edges.
  double middle[3] = {0, 0, 0};
  for (int d = 0; d < 3; ++d)
    for (int k = 0; k < 2000; ++k) {
      const double v = particle_random(10, 20, d);
      ASSERT_TRUE(v >= 10 && v <= 20) << d << " " << v;
      // A distance below 2.5 from 15 covers 12.5 to 17.5, half of the range, so an even spread
      // puts about 0.5 of the values there.
      if (std::fabs(v - 15) < 2.5) middle[d] += 1;
    }
  // With 2000 values the share varies by about 0.011 (one standard deviation), so 0.05 leaves
  // ample room.
  EXPECT_NEAR(middle[0] / 2000, 0.5, 0.05);
  EXPECT_GT(middle[1] / 2000, 0.75);
  EXPECT_LT(middle[2] / 2000, 0.25);
}

TEST_F(ParticleCreate, BurstsStayInsideTheirRegionAndShape) {
  const double s = new_system(), t = new_type();
  const double e = fn("part_emitter_create", {s});
  constexpr double xmin = 100, xmax = 200, ymin = 50, ymax = 90;
  for (int shape = 0; shape < 4; ++shape)
    for (int distribution = 0; distribution < 3; ++distribution) {
      fn("part_particles_clear", {s});
      fn("part_emitter_region", {s, e, xmin, xmax, ymin, ymax, static_cast<double>(shape),
                                   static_cast<double>(distribution)});
      fn("part_emitter_burst", {s, e, t, 100});
      ASSERT_EQ(count(static_cast<std::int32_t>(s)), 100);
      for (int k = 0; k < 100; ++k) {
        const RParticle& p = particle(static_cast<std::int32_t>(s), k);
        // Mapping the region to the unit square lets one formula per shape serve a region of 100
        // by 40. The point (150, 70) becomes (0.5, 0.5).
        const double u = (p.x - xmin) / (xmax - xmin), v = (p.y - ymin) / (ymax - ymin);
        ASSERT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1) << shape << "/" << distribution;
        if (shape == 1) {
          // The ellipse touches the sides of the region, which makes it a circle of radius 0.5
          // here, and 0.25 is that radius squared.
          ASSERT_LE((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5), 0.25);
        }
        if (shape == 2) {
          // The corners of the diamond are the midpoints of the region's sides.
          ASSERT_LE(std::fabs(u - 0.5) + std::fabs(v - 0.5), 0.5);
        }
        if (shape == 3) {
          // The line runs from (xmin, ymin) to (xmax, ymax), so both fractions must agree.
          ASSERT_DOUBLE_EQ(u, v);
        }
      }
    }
}

TEST_F(ParticleCreate, BurstPositionsFollowTheDrawsInOrder) {
  const double s = new_system(), t = new_type();
  const double e = fn("part_emitter_create", {s});
  fn("part_emitter_region", {s, e, 0, 100, 0, 10, 0, 2});  // rectangle, inverse gaussian
  // Equal bounds keep the life from drawing, so the phase is the one draw left after the position.
  fn("part_type_life", {t, 5, 5});
  set_random_seed(31);
  fn("part_emitter_burst", {s, e, t, 1});
  const std::int32_t burst_seed = random_seed();
  set_random_seed(31);
  double u = particle_random(0, 1, 2), v = particle_random(0, 1, 2);
  // With inverse gaussian on a rectangle both values tend to the edges, which would crowd the
  // corners. A third draw picks one of them to be replaced by an even value: v from 0.5 up,
  // otherwise u. The particles then spread along the sides.
  if (random_fraction() >= 0.5)
    v = random_fraction();
  else
    u = random_fraction();
  random_below(100000);  // the particle's phase
  const std::int32_t after = random_seed();
  const RParticle& p = particle(static_cast<std::int32_t>(s), 0);
  EXPECT_DOUBLE_EQ(p.x, 100 * u);
  EXPECT_DOUBLE_EQ(p.y, 10 * v);
  EXPECT_EQ(burst_seed, after);
}

TEST_F(ParticleCreate, NegativeBurstIsAChanceOfOneParticle) {
  const double s = new_system(), t = new_type();
  const double e = fn("part_emitter_create", {s});
  fn("part_emitter_region", {s, e, 0, 10, 0, 10, 0, 0});
  // Replaying the generator: one particle exactly when the draw in 0..3 is 0.
  set_random_seed(4242);
  int expected = 0;
  for (int k = 0; k < 400; ++k) {
    // A burst that yields nothing uses one draw, and one that yields a particle uses four. The
    // replay has to consume the other three as well, or the next burst would be judged on the
    // wrong draw.
    if (random_below(4) == 0) {
      ++expected;
      random_fraction();  // u
      random_fraction();  // v
      random_below(100000);  // the particle's phase
    }
  }
  set_random_seed(4242);
  for (int k = 0; k < 400; ++k) fn("part_emitter_burst", {s, e, t, -4});
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), expected);
  // One in four of 400 is 100, and the standard deviation is about 8.7, so 30 is more than three
  // of them.
  EXPECT_NEAR(expected, 100, 30);
  // A chance of 1 in 1 always gives one.
  fn("part_particles_clear", {s});
  fn("part_emitter_burst", {s, e, t, -1});
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 1);
}

TEST_F(ParticleCreate, TheArrayGrowsAHundredAtATime) {
  const double s = new_system(), t = new_type();
  fn("part_particles_create", {s, 0, 0, t, 1});
  // The size of the array is its capacity; the particles in use are counted apart. One particle
  // already takes a block of 100, and 1 + 100 = 101 needs a second, so loops must stop at the
  // count and not at the size.
  EXPECT_EQ(system(static_cast<std::int32_t>(s)).particles.size(), 100u);
  fn("part_particles_create", {s, 0, 0, t, 100});
  EXPECT_EQ(system(static_cast<std::int32_t>(s)).particles.size(), 200u);
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 101);
}

}  // namespace
