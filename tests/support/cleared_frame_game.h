// A tiny game whose one room (200 by 150) is cleared to one colour: after its first
// step it writes its window's size and style to stderr ("window W H region W H border
// B top T"), after its second it saves the screen to shot.png. Built with the pack
// tool for the real runner.
#pragma once

#include <filesystem>

#ifndef STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#endif
#include <stb/stb_image.h>

#include "game_builder.h"
#include "world/object_main.h"

namespace vx::testing {

struct RClearedFrameGame {
  int scaling = 100;
  bool no_border = false;
  bool stay_on_top = false;
  int room_speed = 30;
};

// The room's colour: red C0, green 80, blue 20.
constexpr int kClearedFrameColour = 0x2080C0;

inline void write_cleared_frame_game(const RClearedFrameGame& settings, const std::filesystem::path& file) {
  constexpr int kBeginStep = 1;
  GameBuilder game;
  game.data().debug_mode = true;  // show_debug_message writes to stderr
  game.settings().scaling = settings.scaling;
  game.settings().no_border = settings.no_border;
  game.settings().stay_on_top = settings.stay_on_top;
  ObjectBuilder o = game.add_object("obj");
  o.event(kEventCreate).code("global.t = -1;");
  o.event(kEventStep, kBeginStep).code("global.t += 1;");
  o.event(kEventStep).code(
      "if (global.t == 1) show_debug_message('window ' + string(window_get_width()) + ' ' +"
      " string(window_get_height()) + ' region ' + string(window_get_region_width()) + ' ' +"
      " string(window_get_region_height()) + ' border ' + string(window_get_showborder()) + ' top ' +"
      " string(window_get_stayontop()));"
      "if (global.t == 2) screen_save('shot.png');");
  RoomBuilder room = game.add_room("rm");
  room.size(200, 150);
  room.record().speed = settings.room_speed;
  room.record().background_color = kClearedFrameColour;
  room.record().show_background_color = true;
  room.instance("obj", 0, 0);
  game.write_game(file, VEXLOR_RUNNER_PATH);
}

// The pixels of the saved 200 by 150 shot that are not the room's opaque colour;
// -1 when the file is missing, unreadable or of another size.
inline int wrong_cleared_frame_pixels(const std::filesystem::path& shot) {
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(shot.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) return -1;
  int wrong = -1;
  if (width == 200 && height == 150) {
    wrong = 0;
    for (int i = 0; i < width * height; ++i) {
      const unsigned char* p = data + i * 4;
      wrong += !(p[0] == 0xC0 && p[1] == 0x80 && p[2] == 0x20 && p[3] == 255);
    }
  }
  stbi_image_free(data);
  return wrong;
}

}  // namespace vx::testing
