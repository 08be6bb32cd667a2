#include "runner/run_main.h"

#include "world/room_draw.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "base/game_settings.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_window.h"
#include "graphics/image_write.h"
#include "library/random_generator.h"
#include "platform/timer.h"
#include "platform/window_events.h"
#include "platform/window_system.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "script/variable_main.h"
#include "world/event_action.h"
#include "world/instance_list.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_events.h"
#include "world/step_hooks.h"
#include "world/timeline_main.h"
#include "world/variable_builtin_world.h"

namespace vx {

bool automatic_draw = true;
std::int64_t steps_run = 0;

namespace {

constexpr std::int64_t kSecond = 1000000;
constexpr std::int32_t kCursorDefault = 0, kCursorNone = -1;
// Pacing when no room is entered (a game without rooms).
constexpr std::int32_t kNoRoomSpeed = 30;

// The room speed of this step, corrected in the room itself when it is not above 0.
std::int32_t current_room_speed() {
  CRoomState* state = current_room();
  if (state == nullptr) return kNoRoomSpeed;
  if (state->room.speed <= 0) state->room.speed = 1;
  return state->room.speed;
}

void present_frame() {
  d3d_present();
  d3d_begin_scene();
}

// Test runs: the region as drawn by this step, for every --screenshot of it.
void save_requested_screenshots(std::int64_t step) {
  for (const RScreenshotRequest& request : run_options().screenshots) {
    if (request.step != step) continue;
    const RWindowState& w = window_state();
    const auto image = d3d_capture(0, 0, w.region_width, w.region_height);
    if (!image || !save_png(request.file, *image))
      std::fprintf(stderr, "vexlor-runner: could not save the screenshot of step %lld to %s\n",
                   static_cast<long long>(step), request.file.c_str());
  }
}

// Test runs: after --max-steps steps the game ends as if game_end had been called.
void end_when_step_limit_reached() {
  if (run_options().max_steps && steps_run >= *run_options().max_steps) pending_room = kRoomEndGame;
}

// One numbered step with the scripted input before it and the screenshots after it.
void run_numbered_step() {
  const std::int64_t step = steps_run++;
  step_hooks().scripted_input(step);
  DoStep();
  save_requested_screenshots(step);
}

// One pass of the main loop; false when the game has ended.
bool run_pass(CStepPacer& pacer) {
  run_numbered_step();
  RStepClock& clock = step_clock();
  const std::int64_t now = clock.elapsed_us();
  std::int64_t wait = pacer.wait_after_step(now, current_room_speed());
  if (run_options().unpaced) wait = 0;
  clock.wait_us(wait);
  pacer.waited(now, wait);
  variable_state().fps = pacer.fps();
  end_when_step_limit_reached();
  if (pending_room == kRoomNone && automatic_draw) present_frame();
  if (!HandlePending()) return false;
  process_pending_messages();
  return true;
}

void report_escaped(const char* what) {
  std::fprintf(stderr, "vexlor-runner: a step was ended by an unexpected error: %s\n", what);
}

// Entering a room shows its first frame at once: drawn, presented (a transition into
// the room would play in place of the plain present) and a new scene begun. True when
// it was drawn.
bool draw_entered_room() {
  if (!automatic_draw) return false;
  step_hooks().draw_frame();
  present_frame();
  return true;
}

}  // namespace

void CStepPacer::start(std::int64_t now) {
  last_ = now;
  second_start_ = now;
  frames_ = 0;
  fps_ = 0;
}

std::int64_t CStepPacer::wait_after_step(std::int64_t now, std::int32_t room_speed) {
  if (now < last_) last_ = now;
  const std::int64_t wait = kSecond / std::max<std::int32_t>(room_speed, 1) - (now - last_);
  return std::clamp<std::int64_t>(wait, 0, kSecond);
}

void CStepPacer::waited(std::int64_t now, std::int64_t wait) {
  last_ = now + wait;
  if (last_ < second_start_) second_start_ = last_;
  if (last_ / kSecond > second_start_ / kSecond) {
    fps_ = frames_;
    frames_ = 0;
    second_start_ = last_;
  }
  ++frames_;
}

void process_pending_messages() { process_window_messages(); }

bool game_window_is_active() { return window_is_active(); }

void StartGame() {
  build_event_lists(game_data().resources.triggers.count());
  init_globals();
  RVariableState& state = variable_state();
  state.score = 0;
  state.lives = -1;
  state.cursor_sprite = -1;
  cursor_frame = 0;
  transition_kind = 0;
  randomize_seed();
  run_library_init_code(game_data().resources.library_init_code);
  window_set_cursor(game_settings.show_cursor ? kCursorDefault : kCursorNone);
  reset_room_states();
  enter_room(room_first(), true);
}

void EndGame() {
  leave_room(true);
  free_room_states();
  window_set_cursor(kCursorDefault);
}

void RunGameLoop() {
  if (!game_running) {
    game_running = true;
    StartGame();
  }
  game_running = true;
  game_paused = false;
  MainLoop();
  if (!game_running) EndGame();
}

void StopGame() {
  if (game_paused) EndGame();
  game_running = false;
  game_paused = false;
}

void PauseGame() { game_paused = true; }

void SingleStep() {
  if (!game_running || !game_paused) return;
  process_pending_messages();
  run_numbered_step();
  end_when_step_limit_reached();
  if (pending_room == kRoomNone && automatic_draw) present_frame();
  HandlePending();
  process_pending_messages();
}

bool HandlePending() {
  switch (pending_room) {
    case kRoomNone:
      return true;
    case kRoomEndGame:
    case kRoomFatalError:
      game_running = false;
      return false;
    case kRoomRestart:
      EndGame();
      StartGame();
      return true;
    case kRoomLoadGame:
      // Saved games are not part of this runner yet: the request only clears input.
      pending_room = kRoomNone;
      step_hooks().clear_input();
      return true;
    default: {
      const std::int32_t room = pending_room;
      leave_room(false);
      enter_room(room, false);
      return true;
    }
  }
}

void MainLoop() {
  end_when_step_limit_reached();
  if (!HandlePending()) return;
  RStepClock& clock = step_clock();
  clock.start();
  CStepPacer pacer;
  pacer.start(clock.elapsed_us());
  variable_state().fps = 0;
  process_pending_messages();
  while (game_running && !game_paused) {
    // What a pass had done before an error escaped it stays; the game goes on.
    try {
      if (!run_pass(pacer)) break;
    } catch (const std::exception& error) {
      report_escaped(error.what());
    } catch (...) {
      report_escaped("unknown");
    }
  }
}

void DoStep() {
  const RStepHooks& hooks = step_hooks();
  // No action list runs between steps: the lists that events changed can go.
  free_retired_action_lists();
  auto pending = [] { return pending_room != kRoomNone; };
  // The game information window and splash screens are not part of this runner yet.
  const bool active = game_window_is_active();
  if (game_settings.freeze_unfocused && !active) return;
  handle_function_keys();
  if (!active) hooks.clear_input();
  remember_previous_positions();
  perform_step_events(kMomentBeginStep);
  if (pending()) return;
  advance_timelines();
  if (pending()) return;
  perform_alarms();
  if (pending()) return;
  hooks.keyboard_events();
  if (pending()) return;
  hooks.joystick_events();
  if (pending()) return;
  hooks.mouse_events();
  if (pending()) return;
  perform_step_events(kMomentStep);
  if (pending()) return;
  perform_motion();
  perform_outside_events();
  if (pending()) return;
  hooks.collision_events();
  if (pending()) return;
  perform_step_events(kMomentEndStep);
  if (pending()) return;
  hooks.update_particle_systems();
  room_instances().remove_marked();
  if (automatic_draw) hooks.draw_frame();
  if (CRoomState* state = current_room()) state->room.scroll_backgrounds();
  perform_animation();
  ++cursor_frame;
  if (debug_mode) hooks.refresh_debug_window();
  hooks.clear_pressed_flags();
}

void install_step_cycle() {
  RRunnerHooks& hooks = runner_hooks();
  hooks.run_game_loop = RunGameLoop;
  hooks.process_messages = process_pending_messages;
  set_timer_message_handler(process_pending_messages);
  room_hooks().draw_entered_room = draw_entered_room;
}

}  // namespace vx
