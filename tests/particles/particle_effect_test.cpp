// Effects: the two systems and 35 types made on the first call, the speed factor, sizes,
// the settings of the kinds, rain and snow along the top of the room, and clearing.
#include <cmath>

#include "particles/particle_effect.h"
#include "particles/particle_fixture.h"
#include "world/event_action.h"

using namespace vx;

namespace {

// Checks the ready-made effects by creating them and reading the particles and types they leave
// behind. The first effect call makes two systems, one below and one above, and the types they
// share; until then effect_system returns -1, so below() and above() may only be used after such a
// call. Most tests go through create(), which passes the speed factor and room size itself, so the
// results do not depend on a running room. Particles pile up in both systems until effect_clear,
// which is why tests clear between cases.
class Effects : public vx::test::ParticleTest {
 protected:
  static RParticleSystem& below() { return *particle_system(effect_system(false)); }
  static RParticleSystem& above() { return *particle_system(effect_system(true)); }
  // Every effect is placed at (100, 200) with colour 255 in a room of 640 x 480; the tests below
  // rely on these numbers.
  static void create(std::int32_t kind, std::int32_t size, double f = 1, bool on_top = false) {
    REffectPlace place;
    place.factor = f;
    place.room_width = 640;
    place.room_height = 480;
    effect_create_in(place, on_top, kind, 100, 200, size, 255);
  }
  static const RParticleType& type_of(const RParticle& p) { return particle_types()[static_cast<std::size_t>(p.type)]; }
};

TEST_F(Effects, SpeedFactor) {
  struct Case {
    double room_speed, fps, factor;
  };
  // A rate well under the room speed counts itself: 30 / 40 = 0.75 and 30 / 50 = 0.6. At 55 of 60
  // the result is 30 / 60 = 0.5, not 30 / 55. The factor stays at 1 for 25 frames and for a room
  // speed of 20.
  for (const Case& c : {Case{30, 30, 1}, Case{60, 60, 0.5}, Case{60, 40, 0.75}, Case{60, 55, 0.5},
                        Case{60, 25, 1}, Case{20, 60, 1}, Case{100, 50, 0.6}})
    EXPECT_DOUBLE_EQ(effect_speed_factor(c.room_speed, c.fps), c.factor) << c.room_speed << " " << c.fps;
}

TEST_F(Effects, AnUnknownKindStillMakesTheSystemsAndTypes) {
  fn("effect_clear");  // before any effect: nothing
  EXPECT_EQ(effect_system(false), -1);
  // Kind 12 matches no effect, so both systems stay empty, but the call still prepares them and
  // the types.
  fn("effect_create_below", {12, 0, 0, 1, 255});
  ASSERT_GE(effect_system(false), 0);
  ASSERT_GE(effect_system(true), 0);
  EXPECT_EQ(below().depth, 100000);
  EXPECT_EQ(above().depth, -100000);
  EXPECT_EQ(below().particle_count + above().particle_count, 0);
  EXPECT_EQ(particle_types().size(), 35u);
  fn("effect_create_above", {-1, 0, 0, 1, 255});
  EXPECT_EQ(particle_types().size(), 35u);  // made once
  // A system the game destroyed is made again on the next call.
  fn("part_system_destroy", {static_cast<double>(effect_system(true))});
  fn("effect_create_above", {0, 10, 10, 0, 255});
  EXPECT_TRUE(particle_system(effect_system(true)) != nullptr);
  // above() looks the system up again on each call, so it finds the new one. A small explosion has
  // 21 particles.
  EXPECT_EQ(above().particle_count, 21);
  EXPECT_EQ(above().depth, -100000);
}

TEST_F(Effects, SizesOtherThanSmallAndLargeAreMedium) {
  struct Case {
    std::int32_t size;
    int count;
  };
  for (const Case& c : {Case{0, 75}, Case{1, 150}, Case{3, 150}, Case{7, 150}, Case{-2, 150}, Case{2, 250}}) {
    create(3, c.size);  // firework
    EXPECT_EQ(below().particle_count, c.count) << c.size;
    fn("effect_clear");
  }
}

TEST_F(Effects, ExplosionWithTheSpeedFactor) {
  create(0, 0, 0.5);
  // Guards the reads of particles 0 and 20 below.
  ASSERT_EQ(below().particle_count, 21);
  const RParticle& a = below().particles[0];
  const RParticleType& ta = type_of(a);
  EXPECT_EQ(ta.life_min, 20);
  EXPECT_EQ(ta.life_max, 30);
  EXPECT_EQ(a.speed, 1);
  EXPECT_EQ(ta.speed_increment, -0.05);
  EXPECT_EQ(ta.size_increment, 0.025);
  EXPECT_EQ(ta.shape, 10);
  EXPECT_EQ(a.colour, 255);
  EXPECT_EQ(a.alpha, 0.6);
  // The last of the 21 particles is of the second type: it stands still and is black, so the
  // colour passed in reaches only the first type.
  const RParticle& b = below().particles[20];
  EXPECT_NE(b.type, a.type);
  EXPECT_EQ(b.colour, 0);
  EXPECT_EQ(b.life, 30);
  EXPECT_EQ(b.speed, 0);
  EXPECT_EQ(b.alpha, 0.8);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(b.y, 200);
}

TEST_F(Effects, KindsUseTheirShapeAndPlace) {
  struct Case {
    std::int32_t kind;
    std::int32_t shape;
    int count;
    double spread;  // how far from (100, 200) a particle may start
  };
  for (const Case& c : {Case{1, 6, 1, 0}, Case{2, 6, 1, 0}, Case{4, 10, 6, 5}, Case{5, 10, 6, 5}, Case{6, 4, 1, 0},
                        Case{7, 9, 1, 0}, Case{8, 8, 1, 0}, Case{9, 10, 1, 0}}) {
    fn("effect_clear");
    create(c.kind, 0);
    ASSERT_EQ(below().particle_count, c.count) << c.kind;
    for (int k = 0; k < c.count; ++k) {
      const RParticle& p = below().particles[static_cast<std::size_t>(k)];
      EXPECT_EQ(type_of(p).shape, c.shape) << c.kind;
      // The range is half open: a spread of 5 allows 95 up to but not including 105. For a spread
      // of 0 the comparison adds 1 to the upper bound, as 100 <= x < 100 could never hold.
      EXPECT_TRUE(p.x >= 100 - c.spread && p.x < 100 + c.spread + (c.spread == 0) && p.y >= 200 - c.spread &&
                  p.y < 200 + c.spread + (c.spread == 0))
          << c.kind << ": " << p.x << "," << p.y;
    }
  }
  // The ellipse is squashed, the rising smoke goes up, the small star shrinks from 0.4.
  fn("effect_clear");
  create(2, 2);
  EXPECT_EQ(type_of(below().particles[0]).yscale, 0.5);
  EXPECT_EQ(type_of(below().particles[0]).size_increment, 0.6);
  fn("effect_clear");
  create(5, 1);
  EXPECT_EQ(below().particles[0].direction, 90);
  EXPECT_TRUE(below().particles[0].speed >= 5 && below().particles[0].speed <= 6);
  fn("effect_clear");
  create(6, 0);
  EXPECT_EQ(below().particles[0].size, 0.4);
  fn("effect_clear");
  create(9, 2);
  EXPECT_EQ(below().particles[0].size, 8);
  EXPECT_EQ(type_of(below().particles[0]).alpha2, 0.3);
}

TEST_F(Effects, RainAndSnowStartAlongTheTopOfTheRoom) {
  // Many calls, because the start positions are random; each large rain makes 9 particles.
  for (int k = 0; k < 30; ++k) create(10, 2, 1, true);
  ASSERT_EQ(above().particle_count, 30 * 9);
  for (int k = 0; k < above().particle_count; ++k) {
    const RParticle& p = above().particles[static_cast<std::size_t>(k)];
    // The strip is 640 x 1.2 = 768 wide, so it reaches past the right edge. Direction 260 points
    // slightly left, which carries such drops towards the room.
    ASSERT_TRUE(p.x >= 0 && p.x < 768 && p.y >= 0 && p.y < 20 && p.y == std::floor(p.y)) << p.x << "," << p.y;
    ASSERT_EQ(p.life, 96);
    ASSERT_EQ(p.direction, 260);
  }
  fn("effect_clear");
  EXPECT_EQ(above().particle_count, 0);
  for (int k = 0; k < 30; ++k) create(11, 0, 0.5, true);
  ASSERT_EQ(above().particle_count, 30);
  for (int k = 0; k < 30; ++k) {
    const RParticle& p = above().particles[static_cast<std::size_t>(k)];
    // The same width of 768 as for rain, moved 60 to the left: -60 to 708.
    ASSERT_TRUE(p.x >= -60 && p.x < 708) << p.x;
    ASSERT_EQ(p.life, 480);  // 480 x 0.5 / 0.5
  }
}

TEST_F(Effects, TheEffectActionChoosesBelowOrAbove) {
  // The last argument chooses the system: 0.4 goes below, while 0.5 and 1 go above.
  fn("action_effect", {7, 10, 10, 1, 255, 0.4});
  fn("action_effect", {7, 10, 10, 1, 255, 0.5});
  fn("action_effect", {7, 10, 10, 1, 255, 1});
  EXPECT_EQ(below().particle_count, 1);
  EXPECT_EQ(above().particle_count, 2);
}

}  // namespace
