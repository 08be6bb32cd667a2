// Hands the particle systems to the step cycle and to room drawing, and clears the
// effects whenever a room is entered. (The runner forgets every system and type when the
// device is released: particle_forget_all.)
#include "particles/particle_effect.h"
#include "particles/particle_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"

namespace vx {

void install_particles() {
  RStepHooks& hooks = step_hooks();
  hooks.update_particle_systems = update_automatic_particle_systems;
  hooks.particle_top_depth = particle_top_depth;
  hooks.particle_depth_below = particle_depth_below;
  hooks.draw_particle_systems = draw_particle_systems_at;
  room_hooks().clear_effects = effect_clear;
}

}  // namespace vx
