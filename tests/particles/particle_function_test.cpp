// The particle functions: missing indices, reuse of freed indices, defaults after
// creation and clearing, and what each setter stores.
#include <string>
#include <vector>

#include "particles/particle_fixture.h"

using namespace vx;

namespace {

// Checks what the particle functions return and store, calling them by name and then reading the
// type and system records directly. The fixture empties the module before each test, so small
// fixed indices can stand for missing entries. Tests with calls of one known form use fn, which
// takes a braced list; the tables with argument lists of varying length fill an argument array and
// call call_builtin_function themselves. References to records are held across calls, which is
// only sound while no further record of that kind is created.
class ParticleFunctions : public vx::test::ParticleTest {};

TEST_F(ParticleFunctions, MissingTypesSystemsAndItemsDoNothingAndReturnZero) {
  const std::int32_t s = new_system();
  const std::int32_t t = new_type();
  fn("part_emitter_create", {static_cast<double>(s)});
  fn("part_type_destroy", {static_cast<double>(t)});  // a freed type is missing too
  // A copy, not a reference, so that it keeps the state from before the calls.
  const RParticleSystem before = system(s);
  // Every function that names a missing type, system or item: (name, arguments).
  struct Case {
    const char* name;
    std::vector<double> args;
  };
  // Two ways to be missing: 7 was never handed out, while the index of t was valid until its type
  // was destroyed.
  const double no = 7, freed = t;
  const std::vector<Case> cases = {
      {"part_type_exists", {freed}},
      {"part_type_exists", {-1}},
      {"part_type_shape", {freed, 3}},
      {"part_type_life", {no, 5, 6}},
      {"part_type_color_rgb", {-1, 1, 2, 3, 4, 5, 6}},
      {"part_type_alpha3", {no, 0, 0, 0}},
      {"part_system_exists", {no}},
      {"part_system_exists", {s + 0.6}},  // rounds to a missing index
      {"part_system_depth", {no, 5}},
      {"part_particles_count", {no}},
      {"part_particles_create", {no, 0, 0, 0, 5}},
      {"part_particles_create", {static_cast<double>(s), 0, 0, freed, 5}},  // a missing type creates nothing
      {"part_system_update", {-3}},
      {"part_system_drawit", {no}},
      {"part_emitter_exists", {static_cast<double>(s), 1}},
      {"part_emitter_exists", {no, 0}},
      {"part_emitter_create", {no}},
      {"part_emitter_region", {static_cast<double>(s), 4, 0, 10, 0, 10, 1, 1}},
      {"part_emitter_burst", {static_cast<double>(s), 4, freed, 10}},
      {"part_emitter_burst", {static_cast<double>(s), 0, freed, 10}},  // the emitter exists, the type not
      {"part_attractor_force", {static_cast<double>(s), 0, 1, 1, 1, 1}},
      {"part_destroyer_exists", {static_cast<double>(s), 0}},
      {"part_deflector_kind", {static_cast<double>(s), -1, 1}},
      {"part_changer_types", {no, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    // A new array for each case, so no argument is left over from the case before.
    RValue args[kMaxArguments];
    for (std::size_t k = 0; k < c.args.size(); ++k) args[k] = RValue(c.args[k]);
    // Starts as a string, so a function that leaves its result untouched fails the is_real check
    // below.
    RValue result("not set");
    call_builtin_function(find_builtin_function(c.name), nullptr, nullptr, static_cast<int>(c.args.size()), args,
                          result);
    EXPECT_TRUE(result.is_real() && result.real == 0) << c.name;
  }
  EXPECT_EQ(system(s).particle_count, 0);
  EXPECT_EQ(system(s).emitters.size(), before.emitters.size());
  EXPECT_EQ(system(s).depth, before.depth);
  // A missing index is passed over silently: zero is returned and no error is reported.
  EXPECT_TRUE(vx::test::reported_errors().empty());
}

TEST_F(ParticleFunctions, FreedIndicesAreReusedFirstFreeFirst) {
  struct Kind {
    const char* create;
    const char* destroy;
    const char* exists;
    // Items belong to a system, so their functions take the system's index before their own; the
    // three lambdas below hide this difference.
    bool in_system;
  };
  // Holds the items of the last five kinds. It is made before the loop and is not among the
  // systems destroyed there, so it lasts to the end.
  const std::int32_t s = new_system();
  const double sys = s;
  for (const Kind& k : {Kind{"part_type_create", "part_type_destroy", "part_type_exists", false},
                        Kind{"part_system_create", "part_system_destroy", "part_system_exists", false},
                        Kind{"part_emitter_create", "part_emitter_destroy", "part_emitter_exists", true},
                        Kind{"part_attractor_create", "part_attractor_destroy", "part_attractor_exists", true},
                        Kind{"part_destroyer_create", "part_destroyer_destroy", "part_destroyer_exists", true},
                        Kind{"part_deflector_create", "part_deflector_destroy", "part_deflector_exists", true},
                        Kind{"part_changer_create", "part_changer_destroy", "part_changer_exists", true}}) {
    auto create = [&] { return k.in_system ? fn(k.create, {sys}) : fn(k.create); };
    auto destroy = [&](double i) { k.in_system ? fn(k.destroy, {sys, i}) : fn(k.destroy, {i}); };
    auto exists = [&](double i) { return k.in_system ? fn(k.exists, {sys, i}) : fn(k.exists, {i}); };
    // The initialisers run from left to right, so the three indices are handed out in this order.
    const double first = create(), second = create(), third = create();
    EXPECT_EQ(second, first + 1) << k.create;
    EXPECT_EQ(third, first + 2) << k.create;
    // Freed third before second, so reuse in the order of freeing would hand out third first. For
    // types the indices are 0, 1 and 2; 2 and then 1 are freed, and the next three creations give
    // 1, 2 and 3.
    destroy(third);
    destroy(second);
    EXPECT_EQ(exists(second), 0) << k.create;
    EXPECT_EQ(exists(first), 1) << k.create;
    EXPECT_EQ(create(), second) << k.create;  // the first free entry
    EXPECT_EQ(create(), third) << k.create;
    // No free entry is left, so the list grows by one.
    EXPECT_EQ(create(), third + 1) << k.create;
  }
}

TEST_F(ParticleFunctions, DestroyAllFreesEveryItemOfItsKindOnly) {
  const double s = new_system();
  fn("part_emitter_create", {s});
  fn("part_emitter_create", {s});
  // The changer also has index 0 in this system; it must outlive the emitter with the same number.
  fn("part_changer_create", {s});
  fn("part_emitter_destroy_all", {s});
  EXPECT_EQ(fn("part_emitter_exists", {s, 0.0}), 0);
  EXPECT_EQ(fn("part_emitter_exists", {s, 1.0}), 0);
  EXPECT_EQ(fn("part_changer_exists", {s, 0.0}), 1);
  // Both emitter entries are free again, so numbering restarts at the first.
  EXPECT_EQ(fn("part_emitter_create", {s}), 0);
}

TEST_F(ParticleFunctions, ClearingGivesTheCreationDefaultsAndKeepsTheIndex) {
  const double t = new_type();
  // This call and the ones after it move fields away from their defaults, so that clearing has
  // something to undo.
  fn("part_type_sprite", {t, 0, 0, 1, 1});
  fn("part_type_size", {t, 2, 3, 0.1, 0.2});
  fn("part_type_life", {t, 5, 9});
  fn("part_type_color_hsv", {t, 1, 2, 3, 4, 5, 6});
  fn("part_type_alpha2", {t, 0.2, 0.6});
  fn("part_type_blend", {t, 1});
  fn("part_type_clear", {t});
  RParticleType defaults;
  defaults.exists = true;
  const RParticleType& cleared = particle_types()[static_cast<std::size_t>(t)];
  EXPECT_EQ(cleared.sprite, -1);
  EXPECT_TRUE(cleared.animate);
  EXPECT_FALSE(cleared.stretch || cleared.random_start || cleared.additive);
  EXPECT_EQ(cleared.size_min, 1);
  EXPECT_EQ(cleared.life_min, 100);
  EXPECT_EQ(cleared.life_max, 100);
  EXPECT_EQ(cleared.gravity_direction, 270);
  EXPECT_EQ(cleared.colour_mode, 0);
  EXPECT_EQ(cleared.colour[0], 16777215);
  // Was 4, the fourth of the six HSV numbers above; clearing also resets colour entries that mode
  // 0 does not set.
  EXPECT_EQ(cleared.colour[3], 0);
  // Was 0.4, the mean of 0.2 and 0.6.
  EXPECT_EQ(cleared.alpha2, 1);
  // Unlike destroying, clearing leaves the type in existence under its index.
  EXPECT_EQ(fn("part_type_exists", {t}), 1);

  const double s = new_system();
  fn("part_system_depth", {s, 40});
  fn("part_system_position", {s, 3, 4});
  fn("part_system_draw_order", {s, 0});
  fn("part_system_automatic_draw", {s, 0.4});  // below 0.5: off
  fn("part_system_automatic_update", {s, 0});
  fn("part_emitter_create", {s});
  fn("part_attractor_create", {s});
  fn("part_particles_create", {s, 0, 0, t, 3});
  // Checked before clearing, so that the true value found afterwards must come from the clearing.
  EXPECT_FALSE(system(static_cast<std::int32_t>(s)).automatic_draw);
  fn("part_system_clear", {s});
  const RParticleSystem& c = system(static_cast<std::int32_t>(s));
  EXPECT_TRUE(c.exists);
  EXPECT_EQ(c.particle_count, 0);
  // The item lists become empty instead of keeping entries marked as free, so the emitter created
  // below gets index 0.
  EXPECT_TRUE(c.emitters.empty() && c.attractors.empty());
  EXPECT_EQ(c.depth, 0);
  EXPECT_EQ(c.x, 0);
  EXPECT_TRUE(c.old_to_new && c.automatic_draw && c.automatic_update);

  // An item cleared keeps existing with zero fields.
  fn("part_emitter_create", {s});
  // Region, shape and stream number get values other than zero first; the checks after the
  // clearing expect zero in each.
  fn("part_emitter_region", {s, 0, 1, 2, 3, 4, 1, 2});
  fn("part_emitter_stream", {s, 0, t, 5});
  fn("part_emitter_clear", {s, 0});
  const RParticleEmitter& e = c.emitters[0];
  EXPECT_TRUE(e.exists);
  EXPECT_EQ(e.xmax, 0);
  EXPECT_EQ(e.stream_number, 0);
  EXPECT_EQ(e.shape, 0);
}

TEST_F(ParticleFunctions, SettersStoreRoundedIndicesAndTheirModes) {
  const double t = new_type();
  const RParticleType& r = particle_types()[static_cast<std::size_t>(t)];
  // The sprite index is rounded, while the flags are compared with 0.5: 0.5 counts as on and 0.49
  // as off.
  fn("part_type_sprite", {t, 2.5, 0.5, 0.49, 1});
  EXPECT_EQ(r.sprite, 2);  // ties to even
  EXPECT_TRUE(r.animate);
  EXPECT_FALSE(r.stretch);
  EXPECT_TRUE(r.random_start);
  fn("part_type_shape", {t, 4.4});
  EXPECT_EQ(r.shape, 4);
  EXPECT_EQ(r.sprite, -1);  // a shape replaces the sprite
  fn("part_type_step", {t, 3, 1.6});
  // The number keeps its sign when stored; the type index is rounded like any other, as 1.6 to 2
  // in the step setting above.
  fn("part_type_death", {t, -4, 2});
  EXPECT_EQ(r.step_number, 3);
  EXPECT_EQ(r.step_type, 2);
  EXPECT_EQ(r.death_number, -4);
  EXPECT_EQ(r.death_type, 2);
  fn("part_type_life", {t, 10.5, 11.5});
  // Ties go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
  EXPECT_EQ(r.life_min, 10);
  EXPECT_EQ(r.life_max, 12);

  struct ColourCase {
    const char* name;
    std::vector<double> args;
    int mode;
  };
  // All cases run on the same type one after another, so each setter has to replace the mode left
  // by the one before. The short name part_type_color behaves like part_type_color3.
  for (const ColourCase& c : {ColourCase{"part_type_color1", {t, 255}, 0},
                              ColourCase{"part_type_color2", {t, 255, 65280}, 1},
                              ColourCase{"part_type_color3", {t, 1, 2, 3}, 2},
                              ColourCase{"part_type_color", {t, 1, 2, 3}, 2},
                              ColourCase{"part_type_color_rgb", {t, 1, 2, 3, 4, 5, 6}, 3},
                              ColourCase{"part_type_color_hsv", {t, 1, 2, 3, 4, 5, 6}, 4},
                              ColourCase{"part_type_color_mix", {t, 7, 8}, 5}}) {
    RValue args[kMaxArguments];
    for (std::size_t k = 0; k < c.args.size(); ++k) args[k] = RValue(c.args[k]);
    RValue result;
    call_builtin_function(find_builtin_function(c.name), nullptr, nullptr, static_cast<int>(c.args.size()), args,
                          result);
    EXPECT_EQ(r.colour_mode, c.mode) << c.name;
    // Argument 0 is the type's index, so argument k belongs in colour entry k - 1. The numbers are
    // stored as given: RGB and HSV ranges are not turned into a colour at this point.
    for (std::size_t k = 1; k < c.args.size(); ++k) EXPECT_EQ(r.colour[k - 1], c.args[k]) << c.name;
  }

  struct AlphaCase {
    const char* name;
    std::vector<double> args;
    double a1, a2, a3;
  };
  // One alpha fills all three entries. Two alphas set the ends, and the middle becomes their mean,
  // (0.2 + 0.6) / 2 = 0.4. The short name part_type_alpha behaves like part_type_alpha3.
  for (const AlphaCase& c : {AlphaCase{"part_type_alpha1", {t, 0.3}, 0.3, 0.3, 0.3},
                             AlphaCase{"part_type_alpha2", {t, 0.2, 0.6}, 0.2, 0.4, 0.6},
                             AlphaCase{"part_type_alpha3", {t, 1, 0, 1}, 1, 0, 1},
                             AlphaCase{"part_type_alpha", {t, 0.1, 0.2, 0.3}, 0.1, 0.2, 0.3}}) {
    RValue args[kMaxArguments];
    for (std::size_t k = 0; k < c.args.size(); ++k) args[k] = RValue(c.args[k]);
    RValue result;
    call_builtin_function(find_builtin_function(c.name), nullptr, nullptr, static_cast<int>(c.args.size()), args,
                          result);
    EXPECT_DOUBLE_EQ(r.alpha1, c.a1) << c.name;
    // The middle value may be computed, so the comparison allows for the last bits of rounding.
    EXPECT_DOUBLE_EQ(r.alpha2, c.a2) << c.name;
    EXPECT_DOUBLE_EQ(r.alpha3, c.a3) << c.name;
  }
}

TEST_F(ParticleFunctions, CreateColorRecoloursOnlyTheNewParticles) {
  const double s = new_system(), t = new_type();
  fn("part_type_color1", {t, 255});
  fn("part_particles_create", {s, 1, 2, t, 2});
  // The colour is rounded to 65280 and given to the three new particles only; the two made before
  // keep the 255 of their type.
  fn("part_particles_create_color", {s, 5, 6, t, 65280.4, 3});
  // Guards the reads of particles 0 to 4 below.
  ASSERT_EQ(count(static_cast<std::int32_t>(s)), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(particle(static_cast<std::int32_t>(s), k).colour, k < 2 ? 255 : 65280) << k;
  EXPECT_EQ(particle(static_cast<std::int32_t>(s), 4).x, 5);
  fn("part_particles_create", {s, 0, 0, t, 0.4});  // rounds to none
  fn("part_particles_create", {s, 0, 0, t, -3});   // negative: none, without a chance
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 5);
  fn("part_particles_clear", {s});
  EXPECT_EQ(count(static_cast<std::int32_t>(s)), 0);
}

TEST_F(ParticleFunctions, RegisteredInTheirOrderWithTheirArgumentCounts) {
  const std::int32_t first = find_builtin_function("part_type_create");
  ASSERT_GE(first, 0);
  // Positions are counted from the first particle function, so functions registered ahead of the
  // whole group do not matter. Adding, removing or moving one inside the group shifts the later
  // offsets: the type functions fill 0 to 26, the system functions start at 27, those for
  // particles at 38 and the emitters at 42.
  EXPECT_EQ(find_builtin_function("part_system_create"), first + 27);
  EXPECT_EQ(find_builtin_function("part_particles_create"), first + 38);
  EXPECT_EQ(find_builtin_function("part_emitter_create"), first + 42);
  EXPECT_EQ(find_builtin_function("part_changer_types"), first + 78);
  struct Count {
    const char* name;
    int arguments;
  };
  // The counts include the leading indices: part_attractor_force takes a system, an attractor and
  // four values, which makes 6.
  for (const Count& c : {Count{"part_type_orientation", 6}, Count{"part_type_color_rgb", 7},
                         Count{"part_particles_create_color", 6}, Count{"part_emitter_region", 8},
                         Count{"part_attractor_force", 6}, Count{"part_destroyer_region", 7},
                         Count{"part_deflector_region", 6}, Count{"part_changer_types", 4}})
    EXPECT_EQ(builtin_function(find_builtin_function(c.name)).argument_count, c.arguments) << c.name;
}

}  // namespace
