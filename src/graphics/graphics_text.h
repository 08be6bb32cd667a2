// Text: the text drawing state (font, alignments), the default font, splitting text into
// lines ("#" breaks a line, "\#" is a "#", word wrapping), measuring, and drawing text
// plainly, transformed or with colour gradients.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/font_class.h"

namespace vx {

struct RTextState {
  int font = -1;    // -1: the default font
  int halign = 0;   // 0 left, 1 centre, 2 right
  int valign = 0;   // 0 top, 1 middle, 2 bottom
};
RTextState& text_state();

// The default font ("Arial" 12, characters 32 to 127), built on first need; text is
// otherwise drawn with the game's fonts (font_list).
CFont& default_font();
// The selected font when it exists, otherwise the default font.
CFont& text_font();
// Frees the textures of the default font and of the listed fonts (before the device or
// the texture list goes away).
void text_free_textures();

// Text split into lines. The lines are pieces of one buffer that is kept between uses,
// so splitting again allocates nothing once the buffers have grown.
class CTextLines {
 public:
  // width_limit < 0: no word wrapping.
  void split(const CFont& font, std::string_view text, int width_limit);
  int count() const { return static_cast<int>(lines_.size()); }
  std::string_view line(int i) const {
    return std::string_view(text_).substr(lines_[static_cast<std::size_t>(i)].start,
                                          lines_[static_cast<std::size_t>(i)].length);
  }

 private:
  struct RLine {
    std::size_t start, length;
  };
  void wrap(const CFont& font, std::size_t start, std::size_t length, int width_limit);
  std::string text_;
  std::vector<RLine> lines_;
};

// Measuring: the widest line (at least 1); the font height plus sep per further line
// (sep < 0: the font height), 1 without lines.
int text_width(const CFont& font, const CTextLines& lines);
std::int64_t text_height(const CFont& font, const CTextLines& lines, int sep);

// How a text is drawn: plainly (scales 1, angle 0) or transformed, with one colour or a
// gradient of four (top-left, top-right, bottom-right, bottom-left of each line).
struct RTextLook {
  bool transformed = false;
  double xscale = 1, yscale = 1, angle = 0;  // degrees
  int colours[4] = {0, 0, 0, 0};
  double alpha = 1;
};
// Draws text at (x, y) with the current font and alignments; sep < 0 is the font height,
// width_limit < 0 no wrapping.
void draw_text_look(double x, double y, std::string_view text, int sep, int width_limit, const RTextLook& look);

// Registers the text functions in the function table.

}  // namespace vx
