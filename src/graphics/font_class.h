// A font: glyphs pre-rendered into one sheet (an alpha map) with per-character metrics,
// or taken from the images of a sprite.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runner/support_stream.h"

namespace vx {

struct CFont {
  std::string font_name;
  std::int32_t size = 12;  // points
  bool bold = false;
  bool italic = false;
  std::int32_t first = 32;
  std::int32_t last = 128;
  std::int32_t sprite = -1;  // -1: rendered from a system font
  // Per character code: place and size of its cell in the sheet, advance and left offset.
  std::array<std::int32_t, 256> sheet_x{};
  std::array<std::int32_t, 256> sheet_y{};
  std::array<std::int32_t, 256> cell_width{};
  std::array<std::int32_t, 256> cell_height{};
  std::array<std::int32_t, 256> advance{};
  std::array<std::int32_t, 256> left_offset{};
  std::int32_t sheet_width = 0;
  std::int32_t sheet_height = 0;
  Bytes alpha;  // sheet_width * sheet_height bytes, row by row
  std::int32_t texture = -1;

  bool operator==(const CFont&) const = default;
};

constexpr std::int32_t kFontVersion = 800;

bool read_font_record(CStream& stream, CFont& font);
void write_font_record(CWriteStream& out, const CFont& font);

}  // namespace vx
