// What the step cycle asks of the subsystems that generate events or draw inside a
// step. Each subsystem fills its entries at start-up (from install_runner_modules);
// every entry starts as a function that does nothing, so an unset one is never a
// null call and a build without that subsystem still steps.
#pragma once

#include <cstdint>

namespace vx {

class CInstance;

struct RStepHooks {
  // --- input (keyboard, mouse, joystick) ---
  void (*keyboard_events)();       // keyboard, key press and key release events
  void (*joystick_events)();       // joystick events
  void (*mouse_events)();          // global and per-instance mouse events
  void (*clear_input)();           // all input state, keyboard_string included
  void (*clear_pressed_flags)();   // pressed/released flags of keys and buttons, wheel flags
  // Scripted input of test runs, applied before step number `step` (0 = first step).
  void (*scripted_input)(std::int64_t step);

  // --- triggers: condition walk and trigger events of one moment (0 step, 1 begin, 2 end)
  void (*trigger_events)(int moment);

  // --- motion and collisions ---
  // Advances the instance on its path; true when it reached the end of the path.
  bool (*advance_path)(CInstance& instance);
  void (*collision_events)();      // the collision phase over the collision pair list

  // --- particles ---
  void (*update_particle_systems)();  // systems with automatic update on
  // For room drawing: the largest depth among automatically drawn systems (-1e9 when
  // none), the next such depth below the group drawn at a depth, and drawing that group.
  double (*particle_top_depth)();
  double (*particle_depth_below)(double depth);
  void (*draw_particle_systems)(double depth);

  // --- drawing ---
  void (*draw_frame)();            // one frame of the current room into the back buffer

  // --- debug window ---
  void (*refresh_debug_window)();
};

// The clock the main loop paces with and sleep waits on (the platform's timer); tests
// put a fake here.
struct RStepClock {
  void (*start)();
  std::int64_t (*elapsed_us)();
  void (*wait_us)(std::int64_t us);
};
RStepClock& step_clock();
void reset_step_clock();

// The hooks of this program; starts with the do-nothing defaults.
RStepHooks& step_hooks();
void reset_step_hooks();

}  // namespace vx
