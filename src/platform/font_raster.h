// The platform's font rasteriser: a named system font at a point size, bold and italic,
// rendered into grey pixels with each character's A, B and C widths. The family is
// found through the font configuration (common family names reach metric-compatible
// faces); a bold or italic style that the family lacks is synthesised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

// One character of 8-bit game text as rendered.
struct RGlyphImage {
  int a = 0;  // from the pen to the left edge of the black box
  int b = 0;  // width of the black box (the bitmap)
  int c = 0;  // from the box's right edge to the next pen position
  int top = 0;  // first bitmap row below the top of the text line
  int height = 0;  // bitmap rows
  std::vector<std::uint8_t> grey;  // b x height coverage bytes, row by row (255 = covered)
};

class FontRaster {
 public:
  // Null when no font can be opened at all.
  static std::unique_ptr<FontRaster> open(const std::string& name, int points, bool bold, bool italic);
  virtual ~FontRaster() = default;

  // Height of a text line (the height of the text "W").
  virtual int line_height() const = 0;
  // The character's widths and its picture; false when it cannot be rendered.
  virtual bool render(char32_t code_point, RGlyphImage& out) = 0;
};

}  // namespace vx
