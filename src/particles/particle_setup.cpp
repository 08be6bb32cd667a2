// Hands the particle systems to the step cycle and to room drawing, clears the effects
// whenever a room is entered, and forgets every system and type when the program ends
// (while the device still exists, for the shapes' textures).
#include "particles/particle_effect.h"
#include "particles/particle_main.h"
#include "runner/runner_form.h"
#include "runner/step_hooks.h"
#include "world/room_main.h"

namespace vx {

void install_particles() {
  RStepHooks& hooks = step_hooks();
  hooks.update_particle_systems = update_automatic_particle_systems;
  hooks.particle_top_depth = particle_top_depth;
  hooks.particle_depth_below = particle_depth_below;
  hooks.draw_particle_systems = draw_particle_systems_at;
  room_hooks().clear_effects = effect_clear;
  RRunnerHooks& runner = runner_hooks();
  runner.release_device = [release = runner.release_device] {
    particle_forget_all();
    if (release) release();
  };
}

}  // namespace vx
