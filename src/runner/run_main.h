// The step cycle: starting and ending a game, the main loop that paces the steps at
// the room's speed on the microsecond clock, one step in its fixed order, and the
// requests (room changes, restart, end) carried out after each step. The debug
// window's run, stop, pause and single step enter here too.
#pragma once

#include <cstdint>

namespace vx {

// Draw each step's frame and present it (set_automatic_draw). Set once when the
// program starts; a new game keeps it.
extern bool automatic_draw;
// Steps run by this program so far (all games and restarts); the number of the next
// step for the scripted input and the screenshots of test runs.
extern std::int64_t steps_run;

// The main loop's timing after each step: how long to wait for the step's period,
// and the frames per second counted per whole second of the clock.
class CStepPacer {
 public:
  // At the start of the loop: the clock reads `now`; fps and the frame count are 0.
  void start(std::int64_t now);
  // After a step ending at `now` in a room of `room_speed` (above 0) steps per second:
  // the wait until the step's period has passed, 0 to 1000000 microseconds.
  std::int64_t wait_after_step(std::int64_t now, std::int32_t room_speed);
  // After waiting `wait` microseconds from `now`: counts the frame.
  void waited(std::int64_t now, std::int64_t wait);
  std::int32_t fps() const { return fps_; }

 private:
  std::int64_t last_ = 0;
  std::int64_t second_start_ = 0;
  std::int32_t frames_ = 0;
  std::int32_t fps_ = 0;
};

// Game control (the runner shell and the debug window).
// Starts the game unless it is running, then loops until it ends or is paused; ends
// the game when the loop stopped because the game ended.
void RunGameLoop();
void StopGame();
void PauseGame();
// One step while paused.
void SingleStep();

void StartGame();
void EndGame();
void MainLoop();
void DoStep();
// Carries out pending_room; false when the game has ended.
bool HandlePending();

// Lets the window system deliver its pending messages (input, close, focus).
void process_pending_messages();
// The game window is the active window (always in headless runs).
bool game_window_is_active();

// game_end, game_restart and set_automatic_draw.

// Hands the game loop and the message processing to the runner shell.
void install_step_cycle();

}  // namespace vx
