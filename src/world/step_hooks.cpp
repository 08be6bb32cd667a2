/*
 * Holds the program's step hooks and step clock as tables of function pointers. Each is built on
 * first use and handed out by reference, so callers replace entries in place. A reset overwrites
 * the whole table: references stay valid, but installed entries must be filled in again.
 */
#include "world/step_hooks.h"

#include "platform/timer.h"

namespace vx {

namespace {

void nothing() {}
void no_scripted_input(std::int64_t) {}
void no_trigger_events(int) {}
// False means no end of path, so motion raises no event for it.
bool no_path(CInstance&) { return false; }
double no_particle_depth() { return -1e9; }
double no_particle_depth_below(double) { return -1e9; }
void no_particle_drawing(double) {}

RStepHooks default_hooks() {
  // Entries start as null, so a hook added to the struct needs a default here too.
  RStepHooks h{};
  h.keyboard_events = nothing;
  h.joystick_events = nothing;
  h.mouse_events = nothing;
  h.clear_input = nothing;
  h.clear_pressed_flags = nothing;
  h.scripted_input = no_scripted_input;
  h.trigger_events = no_trigger_events;
  h.advance_path = no_path;
  h.collision_events = nothing;
  h.update_particle_systems = nothing;
  h.particle_top_depth = no_particle_depth;
  h.particle_depth_below = no_particle_depth_below;
  h.draw_particle_systems = no_particle_drawing;
  h.draw_frame = nothing;
  h.refresh_debug_window = nothing;
  return h;
}

}  // namespace

RStepHooks& step_hooks() {
  static RStepHooks hooks = default_hooks();
  return hooks;
}

void reset_step_hooks() { step_hooks() = default_hooks(); }

namespace {
RStepClock platform_clock() { return RStepClock{timer_start, timer_elapsed_us, timer_wait_us}; }
}  // namespace

RStepClock& step_clock() {
  static RStepClock clock = platform_clock();
  return clock;
}

void reset_step_clock() { step_clock() = platform_clock(); }

}  // namespace vx
