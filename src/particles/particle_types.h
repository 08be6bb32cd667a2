// The records of the particle module: particle types, particles, particle systems and
// the items a system holds (emitters, attractors, destroyers, deflectors, changers).
// The member initialisers are the values that creation and clearing give.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

constexpr std::int32_t kShapeCount = 14;  // the built-in shapes pt_shape_pixel .. pt_shape_snow

// Emitter, destroyer and changer shapes, distributions and the kinds of the other items.
enum : std::int32_t { kRegionRectangle = 0, kRegionEllipse = 1, kRegionDiamond = 2, kRegionLine = 3 };
enum : std::int32_t { kDistributionLinear = 0, kDistributionGaussian = 1, kDistributionInverseGaussian = 2 };
enum : std::int32_t { kForceConstant = 0, kForceLinear = 1, kForceQuadratic = 2 };
enum : std::int32_t { kDeflectVertical = 0, kDeflectHorizontal = 1 };
enum : std::int32_t { kChangeAll = 0, kChangeShape = 1, kChangeMotion = 2 };
// Colour modes of a type.
enum : std::int32_t {
  kColourOne = 0,
  kColourTwo = 1,
  kColourThree = 2,
  kColourRgb = 3,
  kColourHsv = 4,
  kColourMix = 5
};

struct RParticleType {
  bool exists = false;
  std::int32_t sprite = -1;
  bool animate = true, stretch = false, random_start = false;
  std::int32_t shape = 0;
  double size_min = 1, size_max = 1, size_increment = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  std::int32_t life_min = 100, life_max = 100;
  std::int32_t death_type = 0, death_number = 0;
  std::int32_t step_type = 0, step_number = 0;
  double speed_min = 0, speed_max = 0, speed_increment = 0, speed_wiggle = 0;
  double direction_min = 0, direction_max = 0, direction_increment = 0, direction_wiggle = 0;
  double gravity_amount = 0, gravity_direction = 270;
  double orientation_min = 0, orientation_max = 0, orientation_increment = 0, orientation_wiggle = 0;
  bool orientation_relative = false;
  std::int32_t colour_mode = kColourOne;
  double colour[6] = {16777215, 16777215, 16777215, 0, 0, 0};
  double alpha1 = 1, alpha2 = 1, alpha3 = 1;
  bool additive = false;
};

struct RParticle {
  bool alive = false;
  std::int32_t type = 0;
  std::int32_t age = 0, life = 0;
  double x = 0, y = 0;
  double previous_x = 0, previous_y = 0;
  double speed = 0, direction = 0, orientation = 0;
  std::int32_t colour = 0;
  double alpha = 0;
  double size = 0;
  std::int32_t start_image = 0;
  std::int32_t phase = 0;  // 0..99999, shifts the particle's wiggles
};

struct RParticleEmitter {
  bool exists = false;
  std::int32_t stream_number = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t distribution = kDistributionLinear;
  std::int32_t shape = kRegionRectangle;
  std::int32_t stream_type = 0;
};

struct RParticleAttractor {
  bool exists = false;
  double x = 0, y = 0, force = 0, distance = 0;
  std::int32_t kind = kForceConstant;
  bool additive = false;
};

struct RParticleDestroyer {
  bool exists = false;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t shape = kRegionRectangle;
};

struct RParticleDeflector {
  bool exists = false;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t kind = kDeflectVertical;
  double friction = 0;
};

struct RParticleChanger {
  bool exists = false;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t shape = kRegionRectangle;
  std::int32_t type1 = 0, type2 = 0;
  std::int32_t kind = kChangeAll;
};

struct RParticleSystem {
  bool exists = false;
  // Only the first particle_count entries are particles; the array grows 100 at a time.
  std::vector<RParticle> particles;
  std::int32_t particle_count = 0;
  std::vector<RParticleEmitter> emitters;
  std::vector<RParticleAttractor> attractors;
  std::vector<RParticleDestroyer> destroyers;
  std::vector<RParticleDeflector> deflectors;
  std::vector<RParticleChanger> changers;
  bool old_to_new = true;
  double depth = 0;
  double x = 0, y = 0;
  bool automatic_update = true;
  bool automatic_draw = true;
};

}  // namespace vx
