/*
 * Keeps the particle types and systems in two lists and fills systems with particles. Records are
 * named by index, and a destroyed one stays in its list as a free entry, so the loops over systems
 * test the exists flag. A burst picks places in an emitter's region and hands them to
 * create_particles, which builds particles from the type's ranges and appends them. Drawing goes
 * by depth: particle_top_depth gives the first group, particle_depth_below the next one down, and
 * draw_particle_systems_at draws a group.
 */
#include "particles/particle_main.h"

#include <cmath>

#include "graphics/bitmap32_color.h"
#include "library/random_generator.h"
#include "particles/particle_effect.h"
#include "particles/particle_shapes.h"
#include "script/value.h"

namespace vx {

std::vector<RParticleType>& particle_types() {
  static std::vector<RParticleType> types;
  return types;
}

std::vector<RParticleSystem>& particle_systems() {
  static std::vector<RParticleSystem> systems;
  return systems;
}

RParticleType* particle_type(std::int32_t index) { return find_particle_record(particle_types(), index); }
RParticleSystem* particle_system(std::int32_t index) { return find_particle_record(particle_systems(), index); }

std::int32_t particle_type_create() { return add_particle_record(particle_types()); }

// Particles of the type keep its index, so once the index is reused they are drawn with the new
// type's settings.
void particle_type_destroy(std::int32_t index) {
  if (RParticleType* t = particle_type(index)) *t = RParticleType{};
}

std::int32_t particle_system_create() {
  make_particle_shapes();
  return add_particle_record(particle_systems());
}

void particle_system_destroy(std::int32_t index) {
  if (RParticleSystem* s = particle_system(index)) *s = RParticleSystem{};
}

void particle_system_clear(RParticleSystem& system) {
  system = RParticleSystem{};
  system.exists = true;
}

double particle_random(double a, double b, std::int32_t distribution) {
  // Written as a negation so that a NaN bound also returns a.
  if (!(b > a)) return a;
  if (distribution != kDistributionGaussian && distribution != kDistributionInverseGaussian)
    return a + random_fraction() * (b - a);
  double x;
  do {
    // Rejection sampling of a bell curve over -3 to 3: x is kept with the chance exp(-x * x / 2),
    // so a value of 2 passes about 14 times in 100.
    x = (random_fraction() - 0.5) * 6;
  } while (!(std::exp(-x * x * 0.5) > random_fraction()));
  if (distribution == kDistributionGaussian) return a + (b - a) * (x + 3) / 6;
  // Moves the negative half above the positive one, which puts the peak at both ends: 0.3 lands at
  // 0.05 of the range and -0.3 at 0.95.
  if (x < 0) x += 6;
  return a + (b - a) * x / 6;
}

std::int32_t particle_count_of(std::int32_t number) {
  if (number >= 0) return number;
  // -INT32_MIN does not fit: such a chance is taken as the smallest one there is.
  const std::int32_t n = number == INT32_MIN ? INT32_MAX : -number;
  return random_below(n) == 0 ? 1 : 0;
}

namespace {

std::int32_t rounded_colour(double c) { return round_int32(c); }

// What the numbers mean depends on the mode: three low and high pairs for RGB and HSV, two colours
// to blend for a mix, else one colour.
std::int32_t initial_colour(const RParticleType& t) {
  const double* c = t.colour;
  switch (t.colour_mode) {
    case kColourRgb: {
      const std::int32_t r = round_int32(particle_random(c[0], c[1], 0));
      const std::int32_t g = round_int32(particle_random(c[2], c[3], 0));
      const std::int32_t b = round_int32(particle_random(c[4], c[5], 0));
      // Red sits in the lowest byte: 255, 128, 0 gives 255 + 32768 = 33023.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u +
                                       static_cast<std::uint32_t>(b) * 65536u);
    }
    case kColourHsv: {
      const double h = round_int32(particle_random(c[0], c[1], 0));
      const double s = round_int32(particle_random(c[2], c[3], 0));
      const double v = round_int32(particle_random(c[4], c[5], 0));
      return make_color_hsv(h, s, v);
    }
    case kColourMix:
      return merge_color(rounded_colour(c[0]), rounded_colour(c[1]), random_fraction());
    default:
      return rounded_colour(c[0]);
  }
}

}  // namespace

RParticle make_particle(const RParticleType& t, std::int32_t type_index, double x, double y) {
  RParticle p;
  p.alive = true;
  p.type = type_index;
  p.x = p.previous_x = x;
  p.y = p.previous_y = y;
  p.speed = particle_random(t.speed_min, t.speed_max, 0);
  p.direction = particle_random(t.direction_min, t.direction_max, 0);
  p.orientation = particle_random(t.orientation_min, t.orientation_max, 0);
  p.life = round_int32(particle_random(t.life_min, t.life_max, 0));
  p.age = 0;
  p.colour = initial_colour(t);
  p.alpha = t.alpha1;
  p.size = particle_random(t.size_min, t.size_max, 0);
  // Draws from the generator for random_start types alone, so this flag shifts the random values
  // that follow.
  p.start_image = t.random_start ? random_below(10000) : 0;
  p.phase = random_below(100000);
  return p;
}

namespace {

void append_particle(RParticleSystem& s, const RParticle& p) {
  // The count, not the vector's size, says how many entries are in use; room is added 100 at a
  // time.
  if (static_cast<std::size_t>(s.particle_count) == s.particles.size()) s.particles.resize(s.particles.size() + 100);
  s.particles[static_cast<std::size_t>(s.particle_count++)] = p;
}

}  // namespace

void create_particles(RParticleSystem& system, double x, double y, std::int32_t type, std::int32_t number) {
  const RParticleType* t = particle_type(type);
  if (!t) return;
  for (std::int32_t k = 0; k < number; ++k) append_particle(system, make_particle(*t, type, x, y));
}

void emitter_burst(RParticleSystem& system, std::int32_t emitter, std::int32_t type, std::int32_t number) {
  const RParticleEmitter* e = find_particle_record(system.emitters, emitter);
  // Both checks come before the first draw, so a failed burst leaves the generator untouched.
  if (!e || !particle_type(type)) return;
  const std::int32_t count = particle_count_of(number);
  for (std::int32_t k = 0; k < count; ++k) {
    double u, v;
    for (;;) {
      u = particle_random(0, 1, e->distribution);
      v = particle_random(0, 1, e->distribution);
      if (e->distribution == kDistributionInverseGaussian && e->shape != kRegionLine) {
        // Both near the edges would pile the particles up in the corners.
        if (random_fraction() >= 0.5)
          v = random_fraction();
        else
          u = random_fraction();
      }
      const double du = u - 0.5, dv = v - 0.5;
      // Points are taken in the unit square and drawn again until they fall inside. (0.9, 0.9)
      // fails both tests: 0.16 + 0.16 = 0.32 is over 0.25, and 0.4 + 0.4 = 0.8 is over 0.5.
      if (e->shape == kRegionEllipse && du * du + dv * dv > 0.25) continue;
      if (e->shape == kRegionDiamond && std::fabs(du) + std::fabs(dv) > 0.5) continue;
      break;
    }
    // One fraction for both axes puts the particle on the line from (xmin, ymin) to (xmax, ymax).
    if (e->shape == kRegionLine) v = u;
    create_particles(system, e->xmin + u * (e->xmax - e->xmin), e->ymin + v * (e->ymax - e->ymin), type, 1);
  }
}

double particle_wiggle(const RParticle& p, int period, int k) {
  // For period 16, the steps 0, 4, 8 and 12 give -1, 0, 1 and 0.
  const std::int64_t step = (static_cast<std::int64_t>(p.age) + static_cast<std::int64_t>(p.phase) * k) % period;
  double w = static_cast<double>(step < 0 ? step + period : step) / (period / 4.0);
  if (w > 2) w = 4 - w;
  return w - 1;
}

void update_automatic_particle_systems() {
  auto& systems = particle_systems();
  for (std::size_t i = 0; i < systems.size(); ++i)
    if (systems[i].exists && systems[i].automatic_update) update_particle_system(systems[i]);
}

double particle_top_depth() {
  double top = kNoParticleDepth;
  bool any = false;
  for (const RParticleSystem& s : particle_systems())
    if (s.exists && s.automatic_draw && !std::isnan(s.depth) && (!any || s.depth > top)) top = s.depth, any = true;
  return top;
}

double particle_depth_below(double depth) {
  // Systems within 0.01 below `depth` were drawn with it; they are not a group of their own.
  double below = kNoParticleDepth;
  bool any = false;
  // With depths 10, 9.995 and 5, going down from 10 gives 5. The 0.01 must match
  // draw_particle_systems_at, or a system could be drawn twice or left out.
  for (const RParticleSystem& s : particle_systems())
    if (s.exists && s.automatic_draw && s.depth < depth && !(std::fabs(s.depth - depth) < 0.01) &&
        (!any || s.depth > below))
      below = s.depth, any = true;
  return below;
}

void draw_particle_systems_at(double depth) {
  const auto& systems = particle_systems();
  for (std::size_t i = 0; i < systems.size(); ++i)
    if (systems[i].exists && systems[i].automatic_draw && std::fabs(systems[i].depth - depth) < 0.01)
      draw_particle_system(systems[i]);
}

void particle_forget_all() {
  particle_systems().clear();
  particle_types().clear();
  // The effect code holds indices into both lists just emptied, so it has to forget them as well.
  effect_forget();
  free_particle_shape_textures();
}

}  // namespace vx
