// The game settings: the author's choices for the window, display mode, keys, loading
// form, process priority and error handling, read from the game file's settings record.
#pragma once

#include <cstdint>
#include <optional>

#include "base/byte_stream.h"

namespace vx {

// Fields in the order of the stored record; initial values are those of a fresh record.
struct RGameSettings {
  bool fullscreen = false;
  bool interpolate = false;
  bool no_border = false;
  bool show_cursor = true;
  std::int32_t scaling = 100;  // percent; 0 stretches, negative keeps the aspect ratio
  bool sizeable = false;
  bool stay_on_top = false;
  std::int32_t window_color = 0xFFFFFF;
  bool set_resolution = false;
  std::int32_t color_depth = 0;  // codes: see color_depth_bits and friends
  std::int32_t resolution = 0;
  std::int32_t frequency = 0;
  bool no_buttons = false;
  bool vsync = false;
  bool no_screensaver = true;
  bool key_fullscreen = true;
  bool key_help = true;
  bool key_end = true;
  bool key_save_load = true;
  bool key_screenshot = true;
  bool close_as_esc = true;
  std::int32_t priority = 0;
  bool freeze_unfocused = false;
  bool show_progress = true;
  // Windows bitmap files as stored; the loading form takes them over and frees them.
  std::optional<Bytes> progress_back;   // stored only when show_progress is set
  std::optional<Bytes> progress_front;  // stored only when show_progress is set
  std::optional<Bytes> load_image;
  bool load_transparent = false;
  std::int32_t load_alpha = 255;
  bool scale_progress = true;
  bool display_errors = true;
  bool write_errors = false;
  bool abort_errors = false;
  bool uninitialized_zero = false;

  bool operator==(const RGameSettings&) const = default;
};

constexpr std::int32_t kSettingsVersion = 800;

// The settings of the running game and the machine's secure mode (never changed by games).
extern RGameSettings game_settings;
extern bool secure_mode;
// Set from the game file's header: the game runs in debug mode.
extern bool debug_mode;
// Set once the game data is read: the game's id (registry keys, saved games, game_id).
extern std::int32_t game_id;

// Resets every field to its initial value, then reads the version word and the compressed
// block. False on a wrong version; StreamError on truncated or corrupt data.
bool read_game_settings(CStream& stream, RGameSettings& settings);
void write_game_settings(CWriteStream& out, const RGameSettings& settings);

// The display-mode code tables. 0 means "no change"; so does any code not in a table.
std::int32_t color_depth_bits(std::int32_t code);  // 16 or 32, else 0
struct RScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const RScreenSize&) const = default;
};
std::optional<RScreenSize> resolution_size(std::int32_t code);
std::int32_t frequency_hz(std::int32_t code);  // else 0

// The priority code table: how far the main thread is raised above normal, and whether the
// process priority class becomes high. Every code but 1 and 2 changes nothing.
struct RPriorityChange {
  bool high_class = false;
  int thread_levels = 0;
  bool operator==(const RPriorityChange&) const = default;
};
RPriorityChange priority_change(std::int32_t code);

}  // namespace vx
