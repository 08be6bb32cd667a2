// A font: glyphs pre-rendered into one sheet (an alpha map) with per-character metrics,
// or taken from the images of a sprite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_stream.h"
#include "base/resource_list.h"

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

class CSprite;
using CFontList = CResourceList<CFont>;

// Renders the system font that the font names (name, size, bold, italic, first, last)
// into its glyph sheet and metrics; the texture is not touched. False when no font can
// be opened; the font keeps its name, size, style and range but has no sheet.
bool build_glyph_sheet(CFont& font);
// A font whose glyphs are the images of sprite `sprite_index`: from character `first`
// on, one per image; proportional spacing takes each image's visible columns.
CFont font_from_sprite(const CSprite& sprite, int sprite_index, int first, bool proportional, int separation);

// The glyph sheet's texture (white with the sheet's alpha); the old one is freed first.
// Sprite fonts and fonts without a sheet get none.
void font_build_texture(CFont& font);
void font_free_texture(CFont& font);
void build_font_textures(CFontList& list);
void free_font_textures(CFontList& list);

// The advance of a character; one outside the range advances as the first character
// or the space.
int font_advance(const CFont& font, unsigned char code);
// The width of one line: the sum of its characters' advances.
int font_string_width(const CFont& font, std::string_view line);
// The cell height of the first character.
int font_height(const CFont& font);

bool read_font_record(CStream& stream, CFont& font);
void write_font_record(CWriteStream& out, const CFont& font);

}  // namespace vx
