// Painting of the runner's own forms into a 32-bit picture: the face, the sunken and
// raised edges of controls, a dialog frame with its caption, push buttons with an
// underlined accelerator, and text in a font's glyph sheet. The picture is then shown
// inside the game window; nothing here touches the device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/bitmap32.h"
#include "graphics/font_class.h"

namespace vx {

struct RFormBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
  bool operator==(const RFormBox&) const = default;
};

// The system colours the forms are painted in (opaque pixels).
namespace form_colour {
constexpr std::uint32_t kFace = 0xFFD4D0C8, kHighlight = 0xFFFFFFFF, kLight = 0xFFD4D0C8, kShadow = 0xFF808080,
                        kDarkShadow = 0xFF404040, kWindow = 0xFFFFFFFF, kText = 0xFF000000,
                        kCaptionFrom = 0xFF0A246A, kCaptionTo = 0xFFA6CAF0, kCaptionText = 0xFFFFFFFF;
}

// The fonts of the forms, rendered once on first use: the dialog font of captions and
// buttons, its bold form for the title bar, and the fixed-pitch font of the error memo
// (Courier New, 12 pixels high). A font that cannot be opened has no glyphs; text in it
// is then not drawn, but everything else is.
const CFont& form_dialog_font();
const CFont& form_caption_font();
const CFont& form_memo_font();

void paint_fill(TBitmap32& out, const RFormBox& box, std::uint32_t colour);
// A two-pixel edge inside the box: sunken (a text box) or raised (a button, a frame).
void paint_edge(TBitmap32& out, const RFormBox& box, bool sunken);
// The whole frame of a dialog of the given outer size: its raised edge, the title bar
// with the caption, and the face of the client area.
void paint_dialog_frame(TBitmap32& out, std::string_view caption);

// Text in the font with its top-left corner at (x, y), clipped to `clip`. Characters
// outside the font's range advance as the font says and draw nothing.
void paint_text(TBitmap32& out, const CFont& font, std::string_view text, int x, int y, std::uint32_t colour,
                const RFormBox& clip);
// A caption with "&" marking the next character as the accelerator (drawn underlined;
// "&&" is a plain "&"): the text as shown and the accelerator letter in upper case,
// 0 when there is none.
struct RAcceleratedText {
  std::string shown;
  int underline = -1;  // index in shown, -1 for none
  char accelerator = 0;
};
RAcceleratedText parse_accelerator(std::string_view caption);
// A push button: raised (or sunken while held down), the default button with an extra
// dark outline, its caption centred with the accelerator underlined.
void paint_button(TBitmap32& out, const RFormBox& box, std::string_view caption, bool pressed, bool is_default);

// Dialog frame sizes: the edge around the form and the title bar under it.
constexpr int kFormEdge = 3;
constexpr int kFormCaptionHeight = 18;

}  // namespace vx
