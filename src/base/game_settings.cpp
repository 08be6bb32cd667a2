/*
 * Converts the settings record between its stored form and RGameSettings, translates its display
 * and priority codes, and holds the global settings state. The record has no field names or tags,
 * so the reader and writer must list the same fields in the same order with the same types. The
 * code tables work apart from the reader, which keeps codes exactly as stored.
 */
#include "base/game_settings.h"

namespace vx {

RGameSettings game_settings;
bool secure_mode = false;
bool debug_mode = false;
std::int32_t game_id = 0;

// After a wrong version, s holds the initial values and only the version word has been consumed.
// If a StreamError is thrown midway, s keeps the fields read so far.
bool read_game_settings(CStream& stream, RGameSettings& s) {
  s = RGameSettings{};
  if (stream.read_int() != kSettingsVersion) return false;
  // The outer stream is already past the whole block here, so bytes left after the last field do
  // not disturb what follows.
  CStream b = stream.read_compressed_block();
  s.fullscreen = b.read_bool();
  s.interpolate = b.read_bool();
  s.no_border = b.read_bool();
  s.show_cursor = b.read_bool();
  s.scaling = b.read_int();
  s.sizeable = b.read_bool();
  s.stay_on_top = b.read_bool();
  s.window_color = b.read_int();
  s.set_resolution = b.read_bool();
  s.color_depth = b.read_int();
  s.resolution = b.read_int();
  s.frequency = b.read_int();
  s.no_buttons = b.read_bool();
  s.vsync = b.read_bool();
  s.no_screensaver = b.read_bool();
  s.key_fullscreen = b.read_bool();
  s.key_help = b.read_bool();
  s.key_end = b.read_bool();
  s.key_save_load = b.read_bool();
  s.key_screenshot = b.read_bool();
  s.close_as_esc = b.read_bool();
  s.priority = b.read_int();
  s.freeze_unfocused = b.read_bool();
  s.show_progress = b.read_bool();
  // The two pictures take no space when the flag is off, not even their presence bools; reading
  // them anyway would shift every later field.
  if (s.show_progress) {
    s.progress_back = b.read_optional_picture();
    s.progress_front = b.read_optional_picture();
  }
  s.load_image = b.read_optional_picture();
  s.load_transparent = b.read_bool();
  s.load_alpha = b.read_int();
  s.scale_progress = b.read_bool();
  s.display_errors = b.read_bool();
  s.write_errors = b.read_bool();
  s.abort_errors = b.read_bool();
  s.uninitialized_zero = b.read_bool();
  return true;
}

void write_game_settings(CWriteStream& out, const RGameSettings& s) {
  // The fields are collected separately because the block is compressed as a whole and its length
  // comes first.
  CWriteStream b;
  b.write_bool(s.fullscreen);
  b.write_bool(s.interpolate);
  b.write_bool(s.no_border);
  b.write_bool(s.show_cursor);
  b.write_int(s.scaling);
  b.write_bool(s.sizeable);
  b.write_bool(s.stay_on_top);
  b.write_int(s.window_color);
  b.write_bool(s.set_resolution);
  b.write_int(s.color_depth);
  b.write_int(s.resolution);
  b.write_int(s.frequency);
  b.write_bool(s.no_buttons);
  b.write_bool(s.vsync);
  b.write_bool(s.no_screensaver);
  b.write_bool(s.key_fullscreen);
  b.write_bool(s.key_help);
  b.write_bool(s.key_end);
  b.write_bool(s.key_save_load);
  b.write_bool(s.key_screenshot);
  b.write_bool(s.close_as_esc);
  b.write_int(s.priority);
  b.write_bool(s.freeze_unfocused);
  b.write_bool(s.show_progress);
  if (s.show_progress) {
    b.write_optional_picture(s.progress_back);
    b.write_optional_picture(s.progress_front);
  }
  b.write_optional_picture(s.load_image);
  b.write_bool(s.load_transparent);
  b.write_int(s.load_alpha);
  b.write_bool(s.scale_progress);
  b.write_bool(s.display_errors);
  b.write_bool(s.write_errors);
  b.write_bool(s.abort_errors);
  b.write_bool(s.uninitialized_zero);
  out.write_int(kSettingsVersion);
  out.write_compressed_block(b);
}

std::int32_t color_depth_bits(std::int32_t code) {
  switch (code) {
    case 1: return 16;
    case 2: return 32;
    default: return 0;
  }
}

// Code 3 gives 800 by 600, while the initial code 0 gives nullopt.
std::optional<RScreenSize> resolution_size(std::int32_t code) {
  switch (code) {
    case 1: return RScreenSize{320, 240};
    case 2: return RScreenSize{640, 480};
    case 3: return RScreenSize{800, 600};
    case 4: return RScreenSize{1024, 768};
    case 5: return RScreenSize{1280, 1024};
    case 6: return RScreenSize{1600, 1200};
    default: return std::nullopt;
  }
}

std::int32_t frequency_hz(std::int32_t code) {
  switch (code) {
    case 1: return 60;
    case 2: return 70;
    case 3: return 85;
    case 4: return 100;
    case 5: return 120;
    default: return 0;
  }
}

// Code 1 raises the thread one level and leaves the class alone; code 2 raises it two levels and
// also asks for the high class.
RPriorityChange priority_change(std::int32_t code) {
  switch (code) {
    case 1: return {false, 1};
    case 2: return {true, 2};
    default: return {};
  }
}

}  // namespace vx
