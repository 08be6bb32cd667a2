// Updating one particle system of about 10000 particles: a stream keeps the count
// steady while the particles age, move with wiggle and gravity, feel an attractor and
// bounce off a deflector. Prints the CPU time per update and per particle.
#include <ctime>
#include <cstdio>

#include "library/random_generator.h"
#include "particles/particle_main.h"

using namespace vx;

namespace {

// CPU time of this thread: time spent preempted by other work on the machine is not counted.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace

int main() {
  set_random_seed(1);
  const std::int32_t t = particle_type_create();
  RParticleType& type = *particle_type(t);
  type.life_min = 80, type.life_max = 120;
  type.speed_min = 1, type.speed_max = 3, type.speed_wiggle = 0.5;
  type.direction_min = 0, type.direction_max = 360, type.direction_wiggle = 10;
  type.gravity_amount = 0.05;
  type.colour_mode = kColourTwo;
  type.colour[1] = 255;
  const std::int32_t index = particle_system_create();
  RParticleSystem& s = *particle_system(index);
  RParticleEmitter& e = s.emitters[static_cast<std::size_t>(add_particle_record(s.emitters))];
  e.xmin = 0, e.xmax = 640, e.ymin = 0, e.ymax = 480, e.shape = kRegionEllipse;
  e.stream_type = t, e.stream_number = 100;
  RParticleAttractor& a = s.attractors[static_cast<std::size_t>(add_particle_record(s.attractors))];
  a.x = 320, a.y = 240, a.force = 0.5, a.distance = 200, a.kind = kForceLinear;
  RParticleDeflector& d = s.deflectors[static_cast<std::size_t>(add_particle_record(s.deflectors))];
  d.xmin = 0, d.xmax = 640, d.ymin = 470, d.ymax = 500, d.friction = 0.1;
  for (int k = 0; k < 200; ++k) update_particle_system(s);  // reach the steady count

  double best = 1e9;
  long particles = 0;
  for (int round = 0; round < 5; ++round) {
    constexpr int kUpdates = 200;
    long counted = 0;
    const double start = cpu_seconds();
    for (int k = 0; k < kUpdates; ++k) {
      update_particle_system(s);
      counted += s.particle_count;
    }
    const double per_update = (cpu_seconds() - start) / kUpdates;
    if (per_update < best) best = per_update, particles = counted / kUpdates;
  }
  std::printf("particle update: %ld particles, %.1f us per update, %.1f ns per particle\n", particles, best * 1e6,
              best * 1e9 / static_cast<double>(particles));
  return 0;
}
