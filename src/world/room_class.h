// A room: a level of the game with its size and speed, background layers, views, the
// instances and tiles placed in the editor, and creation code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_stream.h"

namespace vx {

// A background layer.
struct CBack {
  bool visible = false;
  bool foreground = false;
  std::int32_t background = -1;
  double x = 0;
  double y = 0;
  bool tile_horizontally = true;
  bool tile_vertically = true;
  double hspeed = 0;
  double vspeed = 0;
  double xscale = 1;
  double yscale = 1;
  std::int32_t blend = 0xFFFFFF;
  double alpha = 1;
  bool stretch = false;  // as stored; the scales are derived from it

  bool operator==(const CBack&) const = default;
};

struct CView {
  bool visible = false;
  std::int32_t xview = 0;
  std::int32_t yview = 0;
  std::int32_t wview = 640;
  std::int32_t hview = 480;
  std::int32_t xport = 0;
  std::int32_t yport = 0;
  std::int32_t wport = 640;
  std::int32_t hport = 480;
  double angle = 0;
  std::int32_t hborder = 32;
  std::int32_t vborder = 32;
  std::int32_t hspeed = -1;
  std::int32_t vspeed = -1;
  std::int32_t object_following = -1;

  bool operator==(const CView&) const = default;
};

// An instance as the editor placed it; entering the room makes a live instance of it.
struct RRoomInstance {
  double x = 0;
  double y = 0;
  std::int32_t object_index = -1;
  std::int32_t id = 0;
  std::string creation_code;

  bool operator==(const RRoomInstance&) const = default;
};

struct RTile {
  double x = 0;
  double y = 0;
  std::int32_t background = -1;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double depth = 0;
  std::int32_t id = 0;
  double xscale = 1;
  double yscale = 1;
  std::int32_t blend = 0xFFFFFF;
  double alpha = 1;
  bool visible = true;

  bool operator==(const RTile&) const = default;
};

constexpr int kRoomLayers = 8;
constexpr int kRoomViews = 8;

class CRoom {
 public:
  std::string caption;
  std::int32_t speed = 30;
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool persistent = false;
  std::int32_t background_color = 0xC0C0C0;
  bool show_background_color = true;
  std::array<CBack, kRoomLayers> backgrounds{};
  bool views_enabled = false;
  std::array<CView, kRoomViews> views{};
  std::string creation_code;
  std::vector<RRoomInstance> instances;
  std::vector<RTile> tiles;

  // Layers stored with stretch on are scaled to cover the room: xscale = room width /
  // background width, yscale likewise, each only when the background exists (its size is
  // known) and that dimension is above 0.
  using BackgroundSize = std::function<std::optional<std::pair<int, int>>(int background)>;
  void apply_layer_stretch(const BackgroundSize& background_size);

  // Moves every layer by its speeds (once per step).
  void scroll_backgrounds();

  bool operator==(const CRoom&) const = default;
};

constexpr std::int32_t kRoomVersion = 541;

// False on a wrong version word or more than 8 layers or views.
bool read_room_record(CStream& stream, CRoom& room);
void write_room_record(CWriteStream& out, const CRoom& room);

}  // namespace vx
