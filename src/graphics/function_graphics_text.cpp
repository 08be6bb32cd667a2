// The text functions of the built-in library: font and alignments, measuring, and the
// eight ways of drawing text.
#include "graphics/graphics_draw.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_text.h"
#include "script/function_table.h"
#include "script/value_text.h"

namespace vx {

namespace {

// Only 0, 1 and 2 are kept. Anything else, such as -1 or 3, falls back to 0, so the text state
// never receives another value from here.
int alignment(const RValue& value) {
  const std::int32_t a = int_argument(value);
  return a >= 0 && a <= 2 ? a : 0;
}

// A real is written as the text that string() gives it.
const CTextLines& lines_of(const RValue& text, int width_limit) {
  // One buffer serves all calls, and the returned reference points to it. The next call overwrites
  // the lines, so a caller must finish measuring one text before it splits another.
  static CTextLines lines;
  lines.split(text_font(), value_to_text(text).view(), width_limit);
  return lines;
}

// Colour and alpha of the plain forms.
RTextLook current_look() {
  RTextLook look;
  const int c = current_colour();
  // Four equal corner colours make the gradient a single flat colour.
  for (int& colour : look.colours) colour = c;
  look.alpha = draw_state().alpha;
  return look;
}

// The caller passes a pointer already moved to the first of the three values, which is args + 3 in
// the forms without a separation and width, and args + 5 in those with them.
void set_transform(RTextLook& look, const RValue* args) {
  look.transformed = true;
  look.xscale = args[0].real;
  look.yscale = args[1].real;
  look.angle = args[2].real;
}

// Reads five values in a row, four colours and then the alpha. After a transform the pointer has
// to be three places further on.
void set_gradient(RTextLook& look, const RValue* args) {
  for (int i = 0; i < 4; ++i) look.colours[i] = int_argument(args[i]);
  look.alpha = args[4].real;
}

// Position and text are arguments 0 to 2 in all eight drawing forms, so only the later ones
// differ.
void draw(const RValue* args, int sep, int width_limit, const RTextLook& look) {
  draw_text_look(args[0].real, args[1].real, value_to_text(args[2]).view(), sep, width_limit, look);
}

VX_BUILTIN(f_draw_set_font) {
  const std::int32_t font = int_argument(args[0]);
  // A number that is not in the font list is stored as -1, so the state never keeps a font that
  // was missing when it was set.
  text_state().font = font_list().exists(font) ? font : -1;
}
VX_BUILTIN(f_draw_set_halign) { text_state().halign = alignment(args[0]); }
VX_BUILTIN(f_draw_set_valign) { text_state().valign = alignment(args[0]); }

VX_BUILTIN(f_string_width) { result.set_real(text_width(text_font(), lines_of(args[0], -1))); }
VX_BUILTIN(f_string_height) { result.set_real(static_cast<double>(text_height(text_font(), lines_of(args[0], -1), -1))); }
VX_BUILTIN(f_string_width_ext) {
  // Argument 1, the line separation, is accepted but not read, since it does not affect the width.
  // The height function below does use it.
  result.set_real(text_width(text_font(), lines_of(args[0], int_argument(args[2]))));
}
VX_BUILTIN(f_string_height_ext) {
  const CTextLines& lines = lines_of(args[0], int_argument(args[2]));
  result.set_real(static_cast<double>(text_height(text_font(), lines, int_argument(args[1]))));
}

VX_BUILTIN(f_draw_text) { draw(args, -1, -1, current_look()); }
VX_BUILTIN(f_draw_text_ext) { draw(args, int_argument(args[3]), int_argument(args[4]), current_look()); }
VX_BUILTIN(f_draw_text_transformed) {
  RTextLook look = current_look();
  set_transform(look, args + 3);
  draw(args, -1, -1, look);
}
VX_BUILTIN(f_draw_text_ext_transformed) {
  RTextLook look = current_look();
  set_transform(look, args + 5);
  draw(args, int_argument(args[3]), int_argument(args[4]), look);
}
VX_BUILTIN(f_draw_text_color) {
  // Starts from a default look, not the current one, because the gradient sets all four colours
  // and the alpha anyway.
  RTextLook look;
  set_gradient(look, args + 3);
  draw(args, -1, -1, look);
}
VX_BUILTIN(f_draw_text_transformed_color) {
  RTextLook look;
  set_transform(look, args + 3);
  set_gradient(look, args + 6);
  draw(args, -1, -1, look);
}
VX_BUILTIN(f_draw_text_ext_color) {
  RTextLook look;
  set_gradient(look, args + 5);
  draw(args, int_argument(args[3]), int_argument(args[4]), look);
}
VX_BUILTIN(f_draw_text_ext_transformed_color) {
  RTextLook look;
  set_transform(look, args + 5);
  set_gradient(look, args + 8);
  draw(args, int_argument(args[3]), int_argument(args[4]), look);
}

}  // namespace

// The counts add up from parts: 3 for position and text, 2 for separation and width, 3 for a
// transform and 5 for a gradient. The fullest form has all of them, 13.
void register_text_functions() {
  register_function("draw_set_font", f_draw_set_font, 1);
  register_function("draw_set_halign", f_draw_set_halign, 1);
  register_function("draw_set_valign", f_draw_set_valign, 1);
  register_function("string_width", f_string_width, 1);
  register_function("string_height", f_string_height, 1);
  register_function("string_width_ext", f_string_width_ext, 3);
  register_function("string_height_ext", f_string_height_ext, 3);
  register_function("draw_text", f_draw_text, 3);
  register_function("draw_text_ext", f_draw_text_ext, 5);
  register_function("draw_text_transformed", f_draw_text_transformed, 6);
  register_function("draw_text_ext_transformed", f_draw_text_ext_transformed, 8);
  register_function("draw_text_color", f_draw_text_color, 8);
  register_function("draw_text_transformed_color", f_draw_text_transformed_color, 11);
  register_function("draw_text_ext_color", f_draw_text_ext_color, 10);
  register_function("draw_text_ext_transformed_color", f_draw_text_ext_transformed_color, 13);
}

}  // namespace vx
