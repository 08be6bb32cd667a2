// What drawing a particle takes (image, scales, angle, position, colour) and in which
// order the particles of a system are drawn; the built-in shape images.
#include <memory>
#include <vector>

#include "graphics/sprite_class.h"
#include "particles/particle_fixture.h"
#include "particles/particle_shapes.h"
#include "runner/runner_shell.h"

using namespace vx;

namespace {

// Checks the draw records that for_each_particle_drawn hands out, without needing a device to draw
// on. Each test starts with an empty sprite table, one system s and one type t, sets them up by
// calling built-in functions by name, and reads the result through drawn(). Where a value would
// depend on chance or on elapsed steps, the test writes the particle's fields directly after
// creating it. A change to a type also shows in particles that already exist, because each call of
// drawn() collects the records afresh.
class ParticleDraw : public vx::test::ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    game_data().resources.sprites.reset(0);
    s = new_system();
    t = new_type();
  }
  void TearDown() override {
    game_data().resources.sprites.reset(0);
    ParticleTest::TearDown();
  }
  // A sprite of `images` 2 x 2 images, as index.
  static double add_sprite(int images) {
    auto sprite = std::make_unique<CSprite>();
    for (int k = 0; k < images; ++k) sprite->images.emplace_back(2, 2);
    return game_data().resources.sprites.add(std::move(sprite));
  }
  // The records are copied in the order of the callback, so the order of the vector is the order
  // of drawing, and a result stays usable after later changes.
  std::vector<RParticleDraw> drawn() {
    std::vector<RParticleDraw> out;
    for_each_particle_drawn(system(static_cast<std::int32_t>(s)), [&](const RParticleDraw& d) { out.push_back(d); });
    return out;
  }
  double s = 0, t = 0;
};

TEST_F(ParticleDraw, StretchedAnimationShowsEachImageForAQuarterOfTheLife) {
  fn("part_type_sprite", {t, add_sprite(4), 1, 1, 0});
  fn("part_type_life", {t, 100, 100});
  fn("part_particles_create", {s, 0, 0, t, 1});
  // -1 marks an image not seen yet, so only the first step of each image is kept. With 4 images
  // over a life of 100, each image lasts 100 / 4 = 25 steps.
  std::vector<int> first_step_of(4, -1);
  for (int step = 0; step < 100; ++step) {
    // Read before the update, so step 0 sees the particle as it was created; the 100th update then
    // removes it.
    const std::vector<RParticleDraw> d = drawn();
    ASSERT_EQ(d.size(), 1u) << step;
    const int image = static_cast<int>(d[0].image);
    ASSERT_TRUE(image >= 0 && image < 4) << step;
    if (first_step_of[static_cast<std::size_t>(image)] < 0) first_step_of[static_cast<std::size_t>(image)] = step;
    fn("part_system_update", {s});
  }
  EXPECT_EQ(first_step_of, (std::vector<int>{0, 25, 50, 75}));
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 0);
}

TEST_F(ParticleDraw, ImageChoice) {
  const double sprite = add_sprite(3);
  struct Case {
    double animate, stretch;
    int age;
    double expected;
  };
  // With start image 5 and age 7, plain animation gives 5 + 7 = 12, which is not wrapped to the 3
  // images. Stretched at age 50 of 100 it adds 3 x 50 / 100 = 1.5, cut to 1. Without animation the
  // start image stays, whatever the stretch setting.
  for (const Case& c : {Case{0, 0, 7, 5}, Case{1, 0, 7, 12}, Case{1, 1, 50, 5 + 1}, Case{0, 1, 50, 5}}) {
    fn("part_type_sprite", {t, sprite, c.animate, c.stretch, 0});
    fn("part_type_life", {t, 100, 100});
    // Without clearing, particle 0 would still be the one from the previous case.
    fn("part_particles_clear", {s});
    fn("part_particles_create", {s, 0, 0, t, 1});
    particle(static_cast<std::int32_t>(s), 0).start_image = 5;
    particle(static_cast<std::int32_t>(s), 0).age = c.age;
    EXPECT_EQ(drawn().at(0).image, c.expected) << c.animate << c.stretch;
    EXPECT_EQ(drawn().at(0).sprite, sprite);
  }
  // A sprite without images, a missing sprite and shapes.
  fn("part_type_sprite", {t, add_sprite(0), 1, 0, 0});
  // No particle is created here: the one left by the last case above is drawn with the changed
  // type.
  EXPECT_TRUE(drawn().empty());
  fn("part_type_sprite", {t, 99, 1, 0, 0});  // missing: the shape is drawn
  fn("part_type_shape", {t, 13});
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].sprite, -1);
  EXPECT_EQ(drawn()[0].shape, 13);
  fn("part_type_shape", {t, 14});
  EXPECT_TRUE(drawn().empty());
  fn("part_type_shape", {t, -1});
  EXPECT_TRUE(drawn().empty());
}

TEST_F(ParticleDraw, PlacementScaleAngleColourAndBlend) {
  fn("part_type_scale", {t, 2, 0.5});
  // The last argument is a wiggle of 1, added to the size in proportion to w.
  fn("part_type_size", {t, 1.5, 1.5, 0, 1});
  fn("part_type_orientation", {t, 30, 30, 0, 10, 1});
  fn("part_type_direction", {t, 90, 90, 0, 0});
  fn("part_type_color1", {t, 255});
  fn("part_type_alpha1", {t, 0.25});
  fn("part_type_blend", {t, 1});
  fn("part_system_position", {s, 100, 200});
  fn("part_particles_create", {s, 3, 4, t, 1});
  RParticle& p = particle(static_cast<std::int32_t>(s), 0);
  // A fixed phase leaves the wiggle depending on the age alone.
  p.phase = 0;
  p.age = 4;  // w(16, 1) = w(16, 2) = 0
  const RParticleDraw d = drawn().at(0);
  EXPECT_EQ(d.x, 103);
  EXPECT_EQ(d.y, 204);
  // Scale times size: 2 x 1.5 = 3 across and 0.5 x 1.5 = 0.75 down.
  EXPECT_EQ(d.xscale, 3);
  EXPECT_EQ(d.yscale, 0.75);
  EXPECT_EQ(d.angle, 120);  // relative: plus the direction
  EXPECT_EQ(d.colour, 255);
  EXPECT_EQ(d.alpha, 0.25);
  EXPECT_TRUE(d.additive);
  p.age = 8;  // w(16, 1) = 1, w(16, 2) = 1
  // With both wiggles at their full value the size is 1.5 + 1 = 2.5 and the angle is 30 + 10 + 90
  // = 130.
  EXPECT_EQ(drawn().at(0).xscale, 2 * 2.5);
  EXPECT_EQ(drawn().at(0).angle, 130);
}

TEST_F(ParticleDraw, DrawOrderFollowsTheSystemsSetting) {
  fn("part_particles_create", {s, 1, 0, t, 1});
  fn("part_particles_create", {s, 2, 0, t, 1});
  fn("part_particles_create", {s, 3, 0, t, 1});
  // Set directly, with no update after it, so the particle is still in the list and drawing has to
  // skip it.
  particle(static_cast<std::int32_t>(s), 1).life = 0;  // a particle without life draws nothing
  std::vector<double> xs;
  for (const RParticleDraw& d : drawn()) xs.push_back(d.x);
  EXPECT_EQ(xs, (std::vector<double>{1, 3}));
  fn("part_system_draw_order", {s, 0});  // new to old: the newest drawn first, below the older
  xs.clear();
  for (const RParticleDraw& d : drawn()) xs.push_back(d.x);
  EXPECT_EQ(xs, (std::vector<double>{3, 1}));
  fn("part_system_drawit", {s});  // without a device it draws nothing and does not fail
}

TEST_F(ParticleDraw, DepthGroupsForRoomDrawing) {
  EXPECT_EQ(particle_top_depth(), 0);  // one system at depth 0
  const double a = s, b = new_system(), c = new_system(), hidden = new_system();
  fn("part_system_depth", {a, 10});
  fn("part_system_depth", {b, 9.995});  // drawn with the group of 10
  fn("part_system_depth", {c, -5});
  // This is the highest depth, yet it must not count, since automatic drawing is switched off for
  // it.
  fn("part_system_depth", {hidden, 50});
  fn("part_system_automatic_draw", {hidden, 0});
  EXPECT_EQ(particle_top_depth(), 10);
  EXPECT_EQ(particle_depth_below(10), -5);
  EXPECT_EQ(particle_depth_below(-5), kNoParticleDepth);
  fn("part_system_destroy", {a});
  fn("part_system_destroy", {b});
  fn("part_system_destroy", {c});
  // Only the hidden system is left, which gives the same answer as having no system.
  EXPECT_EQ(particle_top_depth(), kNoParticleDepth);
}

TEST_F(ParticleDraw, ShapesAreWhiteMasksCentredInTheirImage) {
  ASSERT_TRUE(particle_shapes_made());  // made with the first system
  for (std::int32_t shape = 0; shape < kShapeCount; ++shape) {
    const TBitmap32& image = particle_shape_image(shape);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    int visible = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint32_t p = image.at(x, y);
        // The colour is white even where a pixel is fully transparent; only the alpha carries the
        // shape.
        EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
        const double a = pixel_alpha(p);
        visible += a > 0;
        // Sums of the positions weighted by alpha; divided by the total alpha they give the centre
        // of mass.
        sx += a * x;
        sy += a * y;
      }
    // Stops here for an empty mask, whose total alpha would make the divisions below divide by
    // zero.
    ASSERT_GT(visible, 0) << shape;
    double total = 0;
    for (std::uint32_t p : image.pixels) total += pixel_alpha(p);
    // The weight of each mask lies near the centre (the sphere is lit from one side).
    EXPECT_NEAR(sx / total, 32, 4) << shape;
    EXPECT_NEAR(sy / total, 32, 4) << shape;
    EXPECT_EQ(pixel_alpha(image.at(0, 0)), 0u) << shape;
  }
  EXPECT_EQ(pixel_alpha(particle_shape_image(0).at(32, 32)), 255u);
  EXPECT_EQ(pixel_alpha(particle_shape_image(0).at(33, 32)), 0u);
  EXPECT_TRUE(particle_shape_image(14).empty());
}

}  // namespace
