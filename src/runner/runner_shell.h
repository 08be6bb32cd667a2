// The runner's outer shell: finds the game data, reads it behind the loading form,
// prepares the game, hands over to the step cycle and shuts down. Each stage
// reports its failure in a message box; the runner then ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/game_settings.h"
#include "base/run_state.h"
#include "runner/game_file.h"

namespace vx {

// The game read by LoadGame.
CGameData& game_data();

// Options of the command line. The step cycle acts on max_steps, unpaced and
// screenshots (steps are numbered from 0); input reads input_file.
struct RScreenshotRequest {
  std::int64_t step = 0;
  std::string file;
};
struct RRunOptions {
  std::string game_file;  // empty: the runner's own executable
  bool headless = false;
  std::optional<std::int64_t> max_steps;
  bool unpaced = false;
  std::string input_file;
  std::vector<RScreenshotRequest> screenshots;
};

// The options of this run (set by run_runner), for the step cycle, input and drawing.
const RRunOptions& run_options();

// What later stages plug into the shell. A hook left empty means that stage has
// nothing to do in this build; the shell then moves on (it does not pretend the
// work was done: the step is skipped, its progress still shown).
struct RRunnerHooks {
  // Preparation, in the order of the preparation table.
  std::function<bool()> set_priority;
  std::function<bool()> export_included_files;
  std::function<bool()> prepare_extensions;
  std::function<bool()> define_constants;
  std::function<bool()> prepare_triggers;
  std::function<bool()> compile_scripts;
  std::function<bool()> compile_time_lines;
  std::function<bool()> compile_objects;
  std::function<bool()> prepare_sounds;    // opens the sound system, volume 1.0, every sound
  std::function<bool()> prepare_graphics;  // display mode, window, device, textures; shows its own messages
  std::function<bool()> attach_input;
  // Running.
  std::function<void()> show_debug_window;
  std::function<void()> destroy_debug_window;
  std::function<void()> run_game_loop;  // returns when game_running is false or the game is paused
  std::function<void()> process_messages;  // while waiting for the debug window to end the game
  // Shutdown.
  std::function<void()> release_device;
  std::function<void()> close_sound;
  std::function<void()> remove_included_files;
};
RRunnerHooks& runner_hooks();

// One step of PrepareGame. percent < 0: no progress shown. A step that can fail
// ends the preparation with its failure message (nullptr: the work shows its own).
struct RPrepareStep {
  int percent;
  const char* message;
  bool can_fail;
  const char* failure;
  std::function<bool()> RRunnerHooks::*work;  // nullptr: closes the loading form
};
// The preparation sequence, in order.
const std::vector<RPrepareStep>& prepare_steps();

// The first position 798736 + k*10000 holding the magic word entirely inside
// `file`, or nothing.
std::optional<std::size_t> find_game_data(const Bytes& file);
// The same search in a file of `size` bytes whose words read_word(position) gives.
template <class ReadWord>
std::optional<std::size_t> search_game_data(std::size_t size, ReadWord&& read_word) {
  for (std::size_t p = kGameDataStart; p + 4 <= size; p += kGameDataStep)
    if (read_word(p) == kGameMagic) return p;
  return std::nullopt;
}
// The message for a failed load, or nullptr for LoadStatus::ok.
const char* load_status_message(LoadStatus status);
// The D3DX8 library's file name must name a file in the temporary directory.
bool is_plain_file_name(const std::string& name);

// Reads the played file into game_data(); shows its own failure messages.
bool LoadGame(const RRunOptions& options);
bool PrepareGame();
// Load, prepare and run, inside the two exception guards.
bool RunGame(const RRunOptions& options);
void FinishRunner();

// The whole program after the command line is read: temporary directory, secure
// mode, RunGame, the wait for the debug window, FinishRunner, removal of the
// temporary directory. Returns the exit status (0 after a normal end).
int run_runner(const RRunOptions& options);

}  // namespace vx
