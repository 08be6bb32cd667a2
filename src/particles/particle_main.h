// Particle types and particle systems: the two lists (a freed index is reused by the
// next creation), creating particles and bursting emitters with the shared random
// generator, updating and drawing systems, and what the step cycle and room drawing
// ask of them.
#pragma once

#include <cstdint>
#include <vector>

#include "particles/particle_types.h"

namespace vx {

std::vector<RParticleType>& particle_types();
std::vector<RParticleSystem>& particle_systems();
// The existing type or system with that index, else null.
RParticleType* particle_type(std::int32_t index);
RParticleSystem* particle_system(std::int32_t index);

// Appends to a list of records with an exists flag, or reuses its first free entry;
// the entry is reset to its defaults and marked as existing.
template <class T>
std::int32_t add_particle_record(std::vector<T>& list) {
  std::size_t i = 0;
  while (i < list.size() && list[i].exists) ++i;
  if (i == list.size()) list.emplace_back();
  list[i] = T{};
  list[i].exists = true;
  return static_cast<std::int32_t>(i);
}
// The existing record with that index, else null.
template <class T>
T* find_particle_record(std::vector<T>& list, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  T& item = list[static_cast<std::size_t>(index)];
  return item.exists ? &item : nullptr;
}

std::int32_t particle_type_create();
void particle_type_destroy(std::int32_t index);
// Creating the first system also makes the built-in shapes.
std::int32_t particle_system_create();
void particle_system_destroy(std::int32_t index);
// Back to the creation defaults: no particles and no items.
void particle_system_clear(RParticleSystem& system);

// Random between a and b with a distribution (a when b <= a, without a draw).
double particle_random(double a, double b, std::int32_t distribution);
// How many particles a count asks for: the count itself, or for a negative count -n
// one particle with a chance of 1 in n.
std::int32_t particle_count_of(std::int32_t number);

// A particle of an existing type at (x, y), with its random draws in their fixed order.
RParticle make_particle(const RParticleType& type, std::int32_t type_index, double x, double y);
// Appends `number` particles of the type (nothing for number < 1 or a missing type).
void create_particles(RParticleSystem& system, double x, double y, std::int32_t type, std::int32_t number);
// The emitter's burst of `number` particles of the type within its region.
void emitter_burst(RParticleSystem& system, std::int32_t emitter, std::int32_t type, std::int32_t number);

// The wiggle of a particle: a triangle wave in -1..1 of its age and phase.
double particle_wiggle(const RParticle& particle, int period, int k);

// One update of a system: life, motion, deflectors, changers, destroyers, looks,
// then the streams of its emitters.
void update_particle_system(RParticleSystem& system);

// What drawing one particle takes; the system's draw order decides the order.
struct RParticleDraw {
  std::int32_t sprite = -1;  // a sprite of the game, or -1 for a built-in shape
  std::int32_t shape = 0;
  double image = 0;  // before taking it modulo the image count
  double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
  std::int32_t colour = 0;
  double alpha = 1;
  bool additive = false;
};
// False when the particle draws nothing (life below 1, no image to draw).
bool particle_draw_of(const RParticleSystem& system, const RParticle& particle, RParticleDraw* out);
// Calls `draw` for every particle that draws, in the system's draw order.
template <class Draw>
void for_each_particle_drawn(const RParticleSystem& system, Draw&& draw) {
  const std::int32_t n = system.particle_count;
  for (std::int32_t k = 0; k < n; ++k) {
    const RParticle& p = system.particles[static_cast<std::size_t>(system.old_to_new ? k : n - 1 - k)];
    RParticleDraw d;
    if (particle_draw_of(system, p, &d)) draw(d);
  }
}
// Draws the system within the current drawing state, interpolating textures meanwhile.
void draw_particle_system(const RParticleSystem& system);

// For the step cycle: every existing system with automatic update, in index order.
void update_automatic_particle_systems();
// For room drawing: the largest depth among systems with automatic draw (-1e9 when
// none); the largest such depth below the group drawn at `depth`; and drawing every
// automatically drawn system within 0.01 of `depth`, in index order.
constexpr double kNoParticleDepth = -1e9;
double particle_top_depth();
double particle_depth_below(double depth);
void draw_particle_systems_at(double depth);

// When the program ends: every system destroyed, every type forgotten, the shapes'
// textures freed.
void particle_forget_all();

// Installs the step and drawing hooks and the clearing of effects at room entry.
void install_particles();

}  // namespace vx
