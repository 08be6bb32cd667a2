/*
 * Splits, wraps, measures and draws text. draw_text_look takes the current font, lets the shared
 * g_lines split the text, and places each line by the alignments in text_state; draw_line then
 * moves a pen along the line and hands each character to draw_glyph. A glyph comes from the font's
 * own sheet texture or, for a sprite font, from one image of a sprite. Lines are views into the
 * buffer of g_lines, so they are valid only until its next split.
 */
#include "graphics/graphics_text.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "graphics/bitmap32_color.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "graphics/sprite_class.h"

namespace vx {

namespace {

std::unique_ptr<CFont> g_default_font;
CTextLines g_lines;  // reused by every draw, so drawing text does not allocate

// The code is unsigned, so characters above 127 compare as 128 to 255 and not as negative numbers.
bool in_range(const CFont& font, unsigned char code) { return font.first <= code && code <= font.last; }

// One glyph at (x, y) with the scales, the angle (radians) and four corner colours.
void draw_glyph(CFont& font, unsigned char code, double x, double y, double xscale, double yscale, double angle,
                const int colours[4], double alpha) {
  if (font.sprite < 0) {
    if (font.texture < 0) font_build_texture(font);  // textures come once the device exists
    // If building failed, the glyph is left out, and the next draw tries again.
    if (font.texture < 0) return;
    texture_draw_general(font.texture, colours, alpha, font.sheet_x[code], font.sheet_y[code], font.cell_width[code],
                         font.cell_height[code], x, y, xscale, yscale, angle);
    return;
  }
  const CSprite* sprite = sprite_list().get(font.sprite);
  if (!sprite) return;
  // Images follow the character codes from first: with first 32, "A" (65) uses image 33. A code
  // past the last image draws nothing.
  const std::size_t k = static_cast<std::size_t>(code - font.first);
  if (k >= sprite->images.size() || k >= sprite->textures.size()) return;
  const int texture = sprite->textures[k];
  const RTexture* t = texture_get(texture);
  if (!t) return;
  // The sprite's origin, scaled and turned with the glyph.
  const double ox = -sprite->xorigin * xscale, oy = -sprite->yorigin * yscale;
  // texture_draw_general takes no origin, so the origin's offset is turned here and added to the
  // position.
  const double c = std::cos(angle), s = std::sin(angle);
  texture_draw_general(texture, colours, alpha, 0, 0, t->image_width, t->image_height, x + ox * c + oy * s,
                       y - ox * s + oy * c, xscale, yscale, angle);
}

// One line from (x, y) along the direction of `angle` (radians).
void draw_line(CFont& font, std::string_view line, double x, double y, double angle, const RTextLook& look,
               bool gradient) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Measured only for a gradient, which needs each glyph's share of the line.
  const int width = gradient ? font_string_width(font, line) : 0;
  int colours[4] = {look.colours[0], look.colours[0], look.colours[0], look.colours[0]};
  int pen = 0;  // advance so far, unscaled
  double pen_x = x, pen_y = y;
  for (unsigned char code : line) {
    // A character outside the font's range draws nothing but still moves the pen by its advance.
    const int advance = font_advance(font, code);
    if (in_range(font, code)) {
      if (gradient) {
        // Left and right edge of the glyph as fractions of the line: pen 10 and advance 10 in a
        // width of 40 give 0.25 and 0.5. Neighbouring glyphs share an edge value, so the gradient
        // runs on without a step.
        const double f0 = width != 0 ? static_cast<double>(pen) / width : 0;
        const double f1 = width != 0 ? static_cast<double>(pen + advance) / width : 0;
        colours[0] = merge_color(look.colours[0], look.colours[1], f0);
        colours[1] = merge_color(look.colours[0], look.colours[1], f1);
        colours[2] = merge_color(look.colours[3], look.colours[2], f1);
        colours[3] = merge_color(look.colours[3], look.colours[2], f0);
      }
      // The offset shifts this glyph along the baseline and leaves the pen as it is.
      const double offset = font.left_offset[code] * look.xscale;
      draw_glyph(font, code, pen_x + offset * c, pen_y - offset * s, look.xscale, look.yscale, angle, colours,
                 look.alpha);
    }
    pen += advance;
    pen_x += advance * c * look.xscale;
    // Subtracted because y grows downwards, so a positive angle makes the line climb.
    pen_y -= advance * s * look.xscale;
  }
}

bool word_break(char c) { return c == ' ' || c == '-'; }

}  // namespace

RTextState& text_state() {
  static RTextState state;
  return state;
}

CFont& default_font() {
  if (!g_default_font) {
    g_default_font = std::make_unique<CFont>();
    g_default_font->font_name = "Arial";
    g_default_font->size = 12;
    g_default_font->first = 32;
    g_default_font->last = 127;
    build_glyph_sheet(*g_default_font);
  }
  return *g_default_font;
}

CFont& text_font() {
  if (CFont* font = font_list().get(text_state().font)) return *font;
  return default_font();
}

void text_free_textures() {
  // Tests the pointer and does not call default_font, which would build the font just to free it.
  if (g_default_font) font_free_texture(*g_default_font);
  free_font_textures(font_list());
}

void CTextLines::split(const CFont& font, std::string_view text, int width_limit) {
  text_.clear();
  lines_.clear();
  // "#" breaks a line and "\#" is a "#"; then CR LF and a lone LF become one CR.
  char previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      c = '#';
      ++i;
      text_ += c;
    } else if (c == '#') {
      c = '\r';
      text_ += c;
    } else if (c == '\n') {
      // A "#" was stored as CR in previous, so "a#" followed by LF and "b" breaks once. Two LFs in
      // a row break twice and leave an empty line between.
      if (previous != '\r') text_ += '\r';
    } else {
      text_ += c;
    }
    previous = c;
  }
  std::size_t start = 0;
  // A break at the very end adds no further line, and empty text gives no lines at all.
  while (start < text_.size()) {
    std::size_t end = text_.find('\r', start);
    if (end == std::string::npos) end = text_.size();
    wrap(font, start, end - start, width_limit);
    start = end + 1;
  }
}

// Adds one or more lines for the piece of text_ at start, filling each with whole words. An empty
// piece still adds one line, so blank lines keep their height.
void CTextLines::wrap(const CFont& font, std::size_t start, std::size_t length, int width_limit) {
  if (width_limit < 0 || length == 0) {
    lines_.push_back({start, length});
    return;
  }
  const std::size_t end = start + length;
  const auto word_end = [&](std::size_t p) {
    while (p < end && !word_break(text_[p])) ++p;
    // The space or hyphen stays with the word before it and counts towards its width.
    return p < end ? p + 1 : end;
  };
  const auto width_of = [&](std::size_t from, std::size_t to) {
    return font_string_width(font, std::string_view(text_).substr(from, to - from));
  };
  std::size_t pos = start;
  while (pos < end) {
    const std::size_t line_start = pos;
    // The first word is taken whatever its width. A word wider than the limit therefore gets a
    // line of its own, and the loop moves forward each time.
    std::size_t next = word_end(pos);
    std::int64_t width = width_of(pos, next);
    pos = next;
    while (pos < end && width < width_limit) {
      next = word_end(pos);
      const int word = width_of(pos, next);
      // With a limit of 100 and words of 60, 40 and 30, the first two fill the line exactly and
      // the third starts the next.
      if (width + word > width_limit) break;
      width += word;
      pos = next;
    }
    lines_.push_back({line_start, pos - line_start});
  }
}

int text_width(const CFont& font, const CTextLines& lines) {
  int widest = 1;
  for (int i = 0; i < lines.count(); ++i) widest = std::max(widest, font_string_width(font, lines.line(i)));
  return widest;
}

std::int64_t text_height(const CFont& font, const CTextLines& lines, int sep) {
  if (lines.count() == 0) return 1;
  const int height = font_height(font);
  // For height 20, sep 15 and three lines this is 20 + 2 * 15 = 50. The 64-bit product keeps a
  // large sep from overflowing.
  return height + static_cast<std::int64_t>(sep < 0 ? height : sep) * (lines.count() - 1);
}

void draw_text_look(double x, double y, std::string_view text, int sep, int width_limit, const RTextLook& look) {
  CFont& font = text_font();
  g_lines.split(font, text, width_limit);
  const std::int64_t n = g_lines.count();
  if (n == 0) return;
  if (sep < 0) sep = font_height(font);
  const RTextState& state = text_state();
  const bool gradient = !(look.colours[0] == look.colours[1] && look.colours[1] == look.colours[2] &&
                          look.colours[2] == look.colours[3]);
  // This path positions lines by unscaled widths, so it relies on look keeping scales of 1 and
  // angle 0.
  if (!look.transformed) {
    // Counts sep for the last line too, unlike text_height: three lines with sep 20 make 60, and
    // middle alignment moves up by 30.
    const std::int64_t block = n * sep;
    const double top = y - (state.valign == 1 ? block / 2 : state.valign == 2 ? block : 0);
    for (int i = 0; i < n; ++i) {
      const std::string_view line = g_lines.line(i);
      const int w = font_string_width(font, line);
      const double left = x - (state.halign == 1 ? w / 2 : state.halign == 2 ? w : 0);
      draw_line(font, line, left, top + static_cast<double>(i) * sep, 0, look, gradient);
    }
    return;
  }
  const double angle = look.angle * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  // The step from line to line is at right angles to the text: straight down at angle 0, to the
  // right at 90 degrees, where the text runs upwards.
  const double step_x = s * look.yscale * sep, step_y = c * look.yscale * sep;
  double base_x = x, base_y = y;
  if (state.valign == 1) {
    base_x -= round_even(n * step_x / 2);
    base_y -= round_even(n * step_y / 2);
  } else if (state.valign == 2) {
    base_x -= round_even(n * step_x);
    base_y -= round_even(n * step_y);
  }
  for (int i = 0; i < n; ++i) {
    const std::string_view line = g_lines.line(i);
    const int w = font_string_width(font, line);
    // The shift for centre or right is applied along the turned line: width 50 at xscale 2,
    // centred, gives -50.
    const int d = state.halign == 1 ? -round_even(look.xscale * w / 2) : state.halign == 2 ? -round_even(look.xscale * w) : 0;
    draw_line(font, line, base_x + i * step_x + c * d, base_y + i * step_y - s * d, angle, look, gradient);
  }
}

}  // namespace vx
