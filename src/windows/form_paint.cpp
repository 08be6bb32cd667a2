/*
 * Paints the forms' parts by the processor alone, straight into the pixel array of a TBitmap32.
 * Solid shapes end in paint_fill, since edges, outlines and underlines are fills one pixel thick,
 * and glyphs are mixed in by paint_text. Both cut their area with clipped, so callers may pass
 * boxes that reach outside the picture. Later painting covers earlier painting, so the face comes
 * first, then edges, then text. The three fonts are shared state, built at their first use and
 * kept until the program ends.
 */
#include "windows/form_paint.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace vx {

namespace {

// The name, size and character range must be set before build_glyph_sheet, which gets nothing but
// the font to work from.
std::unique_ptr<CFont> make_font(const char* name, int points, bool bold, int last) {
  auto font = std::make_unique<CFont>();
  font->font_name = name;
  font->size = points;
  font->bold = bold;
  font->first = 32;
  font->last = last;
  build_glyph_sheet(*font);
  return font;
}

// Mixes each channel by coverage, where 0 gives `under` and 255 gives `colour` exactly; adding 127
// rounds the division. Black under white at coverage 128 gives (255 * 128 + 127) / 255 = 128.
// Coverage must not exceed 255, because 255 - coverage is unsigned and would wrap.
std::uint32_t blend(std::uint32_t under, std::uint32_t colour, std::uint32_t coverage) {
  const auto mix = [&](std::uint32_t a, std::uint32_t b) { return (a * (255 - coverage) + b * coverage + 127) / 255; };
  return make_pixel(mix(pixel_red(under), pixel_red(colour)), mix(pixel_green(under), pixel_green(colour)),
                    mix(pixel_blue(under), pixel_blue(colour)), 255);
}

// Cuts a box to the picture. A box from -5 with width 20 on a picture 10 wide becomes left 0,
// width 10. A box wholly outside gets size 0 instead of a negative one, so loops over it do
// nothing.
RFormBox clipped(const TBitmap32& out, const RFormBox& box) {
  const int left = std::max(box.left, 0), top = std::max(box.top, 0);
  const int right = std::min(box.left + box.width, out.width), bottom = std::min(box.top + box.height, out.height);
  return RFormBox{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// Both end points are painted, hence the + 1: a line from 3 to 3 is one pixel.
void line_h(TBitmap32& out, int x1, int x2, int y, std::uint32_t colour) { paint_fill(out, {x1, y, x2 - x1 + 1, 1}, colour); }
void line_v(TBitmap32& out, int x, int y1, int y2, std::uint32_t colour) { paint_fill(out, {x, y1, 1, y2 - y1 + 1}, colour); }

}  // namespace

// Dialogs use an 8-point sans-serif face (11 pixels); the memo Courier New at a height
// of 12 pixels, which is 9 points at 96 pixels per inch.
const CFont& form_dialog_font() {
  static const std::unique_ptr<CFont> font = make_font("Arial", 8, false, 255);
  return *font;
}
const CFont& form_caption_font() {
  static const std::unique_ptr<CFont> font = make_font("Arial", 8, true, 255);
  return *font;
}
const CFont& form_memo_font() {
  static const std::unique_ptr<CFont> font = make_font("Courier New", 9, false, 255);
  return *font;
}

// Stores the colour as it is, alpha byte included, without mixing it with what was there.
void paint_fill(TBitmap32& out, const RFormBox& box, std::uint32_t colour) {
  const RFormBox c = clipped(out, box);
  for (int y = c.top; y < c.top + c.height; ++y)
    std::fill_n(out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width + c.left, c.width, colour);
}

void paint_edge(TBitmap32& out, const RFormBox& box, bool sunken) {
  // Two rings need four pixels each way; in a smaller box the inner lines of opposite sides would
  // meet or cross.
  if (box.width < 4 || box.height < 4) return;
  using namespace form_colour;
  // r and b are the last column and row inside the box, not the ones after it.
  const int l = box.left, t = box.top, r = box.left + box.width - 1, b = box.top + box.height - 1;
  const std::uint32_t outer_lt = sunken ? kShadow : kLight, outer_rb = sunken ? kHighlight : kDarkShadow;
  const std::uint32_t inner_lt = sunken ? kDarkShadow : kHighlight, inner_rb = sunken ? kLight : kShadow;
  // The right and bottom lines are drawn second and so own the corner pixels they share with the
  // top and left lines.
  line_h(out, l, r, t, outer_lt), line_v(out, l, t, b, outer_lt);
  line_h(out, l, r, b, outer_rb), line_v(out, r, t, b, outer_rb);
  line_h(out, l + 1, r - 1, t + 1, inner_lt), line_v(out, l + 1, t + 1, b - 1, inner_lt);
  line_h(out, l + 1, r - 1, b - 1, inner_rb), line_v(out, r - 1, t + 1, b - 1, inner_rb);
}

void paint_dialog_frame(TBitmap32& out, std::string_view caption) {
  using namespace form_colour;
  paint_fill(out, {0, 0, out.width, out.height}, kFace);
  paint_edge(out, {0, 0, out.width, out.height}, false);
  // The title bar: a gradient from left to right, the caption in bold white.
  const RFormBox bar{kFormEdge, kFormEdge, out.width - 2 * kFormEdge, kFormCaptionHeight};
  for (int x = 0; x < bar.width; ++x) {
    // f runs from 0 in the first column to 255 in the last, so both end colours appear unmixed. In
    // a bar 101 wide, column 50 gets 50 * 255 / 100 = 127. A bar of one column would divide by
    // zero without the test.
    const std::uint32_t f = bar.width > 1 ? static_cast<std::uint32_t>(x * 255 / (bar.width - 1)) : 0;
    paint_fill(out, {bar.left + x, bar.top, 1, bar.height}, blend(kCaptionFrom, kCaptionTo, f));
  }
  const CFont& font = form_caption_font();
  paint_text(out, font, caption, bar.left + 3, bar.top + (bar.height - font_height(font)) / 2, kCaptionText, bar);
}

void paint_text(TBitmap32& out, const CFont& font, std::string_view text, int x, int y, std::uint32_t colour,
                const RFormBox& clip) {
  // Only a font with its own coverage sheet of the full size can be drawn; the size test is what
  // keeps the index into alpha below within bounds.
  if (font.sprite >= 0 || font.alpha.size() != static_cast<std::size_t>(font.sheet_width) * font.sheet_height) return;
  const RFormBox c = clipped(out, clip);
  int pen = x;
  // Taken as unsigned, so that characters above 127 index the glyph tables at 128 to 255 and not
  // below zero.
  for (unsigned char code : text) {
    if (font.first <= code && code <= font.last) {
      const int gx = pen + font.left_offset[code];
      for (int row = 0; row < font.cell_height[code]; ++row) {
        const int oy = y + row, sy = font.sheet_y[code] + row;
        if (oy < c.top || oy >= c.top + c.height || sy >= font.sheet_height) continue;
        for (int col = 0; col < font.cell_width[code]; ++col) {
          const int ox = gx + col, sx = font.sheet_x[code] + col;
          if (ox < c.left || ox >= c.left + c.width || sx >= font.sheet_width) continue;
          const std::uint32_t a = font.alpha[static_cast<std::size_t>(sy) * font.sheet_width + sx];
          // Zero coverage leaves the pixel wholly untouched, whereas blend would set its alpha to
          // 255.
          if (a != 0) out.at(ox, oy) = blend(out.at(ox, oy), colour, a);
        }
      }
    }
    // The pen moves even when the glyph was clipped or out of range, which keeps later characters
    // in place.
    pen += font_advance(font, code);
  }
}

// "Save && E&xit" gives "Save & Exit" with underline 8 and accelerator 'X'. Only the first marked
// letter counts; a later single "&" is dropped without effect, and one at the very end is kept as
// text.
RAcceleratedText parse_accelerator(std::string_view caption) {
  RAcceleratedText result;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && result.underline < 0) {
        result.underline = static_cast<int>(result.shown.size());
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        result.accelerator = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i])));
      }
    }
    result.shown += caption[i];
  }
  return result;
}

void paint_button(TBitmap32& out, const RFormBox& box, std::string_view caption, bool pressed, bool is_default) {
  using namespace form_colour;
  paint_fill(out, box, kFace);
  RFormBox face = box;
  if (is_default) {
    // The default button's dark outline, with the edge inside it.
    line_h(out, box.left, box.left + box.width - 1, box.top, kText);
    line_h(out, box.left, box.left + box.width - 1, box.top + box.height - 1, kText);
    line_v(out, box.left, box.top, box.top + box.height - 1, kText);
    line_v(out, box.left + box.width - 1, box.top, box.top + box.height - 1, kText);
    // One pixel in on each side, so the edge does not paint over the outline.
    face = {box.left + 1, box.top + 1, box.width - 2, box.height - 2};
  }
  if (pressed) {
    line_h(out, face.left, face.left + face.width - 1, face.top, kShadow);
    line_v(out, face.left, face.top, face.top + face.height - 1, kShadow);
  } else {
    paint_edge(out, face, false);
  }
  const CFont& font = form_dialog_font();
  const RAcceleratedText text = parse_accelerator(caption);
  // A pressed button moves its caption one pixel right and down.
  const int shift = pressed ? 1 : 0;
  // A caption wider than the button starts left of it and is trimmed on both sides by the clip to
  // face.
  const int x = box.left + (box.width - font_string_width(font, text.shown)) / 2 + shift;
  const int y = box.top + (box.height - font_height(font)) / 2 + shift;
  paint_text(out, font, text.shown, x, y, kText, face);
  if (text.underline >= 0) {
    // The underline starts after the width of the text before the letter: for "Exit" with
    // underline 1, after the width of "E".
    const int ux = x + font_string_width(font, std::string_view(text.shown).substr(0, static_cast<std::size_t>(text.underline)));
    const int uw = font_advance(font, static_cast<unsigned char>(text.shown[static_cast<std::size_t>(text.underline)]));
    line_h(out, ux, ux + std::max(uw - 1, 0), y + font_height(font) - 1, kText);
  }
}

}  // namespace vx
