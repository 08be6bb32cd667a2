/*
 * Loads and saves a font as a binary record and measures text from its advance table. The reader
 * and the writer go through the fields in the same order, so a change to one needs the matching
 * change in the other. The measuring functions only read the font, and they check a fallback code
 * against the 256-entry tables before using it as an index.
 */
#include "graphics/font_class.h"

namespace vx {

bool read_font_record(CStream& stream, CFont& font) {
  // Resetting first leaves a default font when the version does not match, and sets sprite and
  // texture, which the record does not hold, to -1.
  font = CFont{};
  if (stream.read_int() != kFontVersion) return false;
  font.font_name = stream.read_string();
  font.size = stream.read_int();
  font.bold = stream.read_bool();
  font.italic = stream.read_bool();
  font.first = stream.read_int();
  font.last = stream.read_int();
  for (int c = 0; c < 256; ++c) {
    font.sheet_x[c] = stream.read_int();
    font.sheet_y[c] = stream.read_int();
    font.cell_width[c] = stream.read_int();
    font.cell_height[c] = stream.read_int();
    font.advance[c] = stream.read_int();
    font.left_offset[c] = stream.read_int();
  }
  font.sheet_width = stream.read_int();
  font.sheet_height = stream.read_int();
  stream.read_int();  // the map's byte length; the sheet size says how many bytes follow
  // The product is taken in 64 bits because two 32-bit sizes can overflow 32; a size of zero or
  // less means an empty map.
  const std::int64_t bytes = font.sheet_width > 0 && font.sheet_height > 0
                                 ? static_cast<std::int64_t>(font.sheet_width) * font.sheet_height
                                 : 0;
  // Checked before the read, so a damaged size raises an error instead of asking for a huge
  // buffer.
  if (static_cast<std::uint64_t>(bytes) > stream.remaining()) throw StreamError("font alpha map truncated");
  font.alpha = stream.read_byte_vector(static_cast<std::size_t>(bytes));
  return true;
}

void write_font_record(CWriteStream& out, const CFont& font) {
  out.write_int(kFontVersion);
  out.write_string(font.font_name);
  out.write_int(font.size);
  out.write_bool(font.bold);
  out.write_bool(font.italic);
  out.write_int(font.first);
  out.write_int(font.last);
  for (int c = 0; c < 256; ++c) {
    out.write_int(font.sheet_x[c]);
    out.write_int(font.sheet_y[c]);
    out.write_int(font.cell_width[c]);
    out.write_int(font.cell_height[c]);
    out.write_int(font.advance[c]);
    out.write_int(font.left_offset[c]);
  }
  out.write_int(font.sheet_width);
  out.write_int(font.sheet_height);
  out.write_raw_block(font.alpha);
}

namespace {

bool in_table(std::int32_t code) { return code >= 0 && code <= 255; }

}  // namespace

int font_advance(const CFont& font, unsigned char code) {
  if (font.first <= code && code <= font.last) return font.advance[code];
  // The space stands in when the range contains it, otherwise the first character does: a font of
  // 48..57 gives any other code the advance of 48.
  const std::int32_t stand_in = font.first >= 33 || font.last < 32 ? font.first : 32;
  // first can hold any integer read from a record, so a code outside the tables counts as width 0.
  return in_table(stand_in) ? font.advance[static_cast<std::size_t>(stand_in)] : 0;
}

int font_string_width(const CFont& font, std::string_view line) {
  int width = 0;
  // Reading as unsigned char keeps codes 128 to 255 positive, as the table index needs.
  for (unsigned char c : line) width += font_advance(font, c);
  return width;
}

int font_height(const CFont& font) {
  return in_table(font.first) ? font.cell_height[static_cast<std::size_t>(font.first)] : 0;
}

}  // namespace vx
