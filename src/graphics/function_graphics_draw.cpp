// Colours, the drawing state, primitives, the primitive builder, and the sprite and
// background drawing forms.
#include "graphics/bitmap32_color.h"
#include "graphics/function_graphics.h"
#include "graphics/graphics_draw.h"
#include "graphics/graphics_draw_image.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_window.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx {

namespace {

// Reads the number field directly, with no check of the value's kind or of how many arguments
// there are. The index must stay below the count given for the function in
// register_draw_functions.
double a(const RValue* args, int i) { return args[i].real; }
// Colours become integers through round_even, the same conversion that sprite and background
// numbers get, so a fractional script value still gives one definite colour.
std::int32_t colour(const RValue* args, int i) { return round_even(args[i].real); }
bool flag(const RValue* args, int i) { return args[i].truth(); }

// The three shorthands pick up a parameter called args from the place of use, so they work only
// inside a built-in's body. They differ in what they yield: A a real, C a colour as an integer, B
// a truth value. They are undefined again below because one-letter macros would otherwise rewrite
// any later code that uses these letters.
#define A(i) a(args, i)
#define C(i) colour(args, i)
#define B(i) flag(args, i)

// All three colour channels at 255, that is 255 + 255 * 256 + 255 * 65536. The plain stretched,
// part and tiled forms pass it with an alpha of 1 where their ext forms take both from the script,
// so they hand on neither the current colour nor the current alpha.
constexpr std::int32_t kWhite = 16777215;

// --- colours ---
VX_BUILTIN(f_make_color) { result.set_real(make_color_rgb(A(0), A(1), A(2))); }
VX_BUILTIN(f_make_color_hsv) { result.set_real(make_color_hsv(A(0), A(1), A(2))); }
VX_BUILTIN(f_color_get_red) { result.set_real(color_get_red(A(0))); }
VX_BUILTIN(f_color_get_green) { result.set_real(color_get_green(A(0))); }
VX_BUILTIN(f_color_get_blue) { result.set_real(color_get_blue(A(0))); }
VX_BUILTIN(f_color_get_hue) { result.set_real(color_get_hue(A(0))); }
VX_BUILTIN(f_color_get_saturation) { result.set_real(color_get_saturation(A(0))); }
VX_BUILTIN(f_color_get_value) { result.set_real(color_get_value(A(0))); }
// The two colours are converted to integers, but the third argument stays a real. Rounding it as
// well would lose any fractional amount, such as 0.25.
VX_BUILTIN(f_merge_color) { result.set_real(merge_color(C(0), C(1), A(2))); }

// --- the drawing state ---
VX_BUILTIN(f_draw_set_color) { draw_set_color(A(0)); }
VX_BUILTIN(f_draw_set_alpha) { draw_set_alpha(A(0)); }
VX_BUILTIN(f_draw_get_color) { result.set_real(draw_get_color()); }
VX_BUILTIN(f_draw_get_alpha) { result.set_real(draw_get_alpha()); }
VX_BUILTIN(f_draw_set_blend_mode) { draw_set_blend_mode(A(0)); }
VX_BUILTIN(f_draw_set_blend_mode_ext) { draw_set_blend_mode_ext(A(0), A(1)); }
VX_BUILTIN(f_draw_set_circle_precision) { draw_set_circle_precision(A(0)); }
VX_BUILTIN(f_draw_clear) { draw_clear(A(0)); }
VX_BUILTIN(f_draw_clear_alpha) { draw_clear_alpha(A(0), A(1)); }

// --- primitives ---
VX_BUILTIN(f_draw_point) { draw_point_color(A(0), A(1), current_colour()); }
VX_BUILTIN(f_draw_point_color) { draw_point_color(A(0), A(1), C(2)); }
// The plain form shares the routine of the coloured one and gives it the current colour for both
// ends, so the line has a single colour. The other plain primitives below work the same way, and a
// change to a shared routine therefore affects both forms.
VX_BUILTIN(f_draw_line) { draw_line_color(A(0), A(1), A(2), A(3), current_colour(), current_colour()); }
VX_BUILTIN(f_draw_line_color) { draw_line_color(A(0), A(1), A(2), A(3), C(4), C(5)); }
VX_BUILTIN(f_draw_line_width) {
  draw_line_width_color(A(0), A(1), A(2), A(3), A(4), current_colour(), current_colour());
}
VX_BUILTIN(f_draw_line_width_color) { draw_line_width_color(A(0), A(1), A(2), A(3), A(4), C(5), C(6)); }
VX_BUILTIN(f_draw_rectangle) {
  // The colour is read once and repeated for the four corners, since the shared routine wants an
  // array with one entry for each corner.
  const std::int32_t c = current_colour();
  const std::int32_t corners[4] = {c, c, c, c};
  draw_rectangle_color(A(0), A(1), A(2), A(3), corners, B(4));
}
VX_BUILTIN(f_draw_rectangle_color) {
  // The corners keep the order of the script arguments: 4, 5, 6 and 7 become entries 0 to 3.
  // Reordering them here would move the colours to other corners without any error.
  const std::int32_t corners[4] = {C(4), C(5), C(6), C(7)};
  draw_rectangle_color(A(0), A(1), A(2), A(3), corners, B(8));
}
VX_BUILTIN(f_draw_roundrect) {
  draw_roundrect_color(A(0), A(1), A(2), A(3), current_colour(), current_colour(), B(4));
}
VX_BUILTIN(f_draw_roundrect_color) { draw_roundrect_color(A(0), A(1), A(2), A(3), C(4), C(5), B(6)); }
VX_BUILTIN(f_draw_triangle) {
  const std::int32_t c = current_colour();
  draw_triangle_color(A(0), A(1), A(2), A(3), A(4), A(5), c, c, c, B(6));
}
VX_BUILTIN(f_draw_triangle_color) { draw_triangle_color(A(0), A(1), A(2), A(3), A(4), A(5), C(6), C(7), C(8), B(9)); }
VX_BUILTIN(f_draw_circle) { draw_circle_color(A(0), A(1), A(2), current_colour(), current_colour(), B(3)); }
VX_BUILTIN(f_draw_circle_color) { draw_circle_color(A(0), A(1), A(2), C(3), C(4), B(5)); }
VX_BUILTIN(f_draw_ellipse) {
  draw_ellipse_color(A(0), A(1), A(2), A(3), current_colour(), current_colour(), B(4));
}
VX_BUILTIN(f_draw_ellipse_color) { draw_ellipse_color(A(0), A(1), A(2), A(3), C(4), C(5), B(6)); }
VX_BUILTIN(f_draw_arrow) { draw_arrow(A(0), A(1), A(2), A(3), A(4)); }
VX_BUILTIN(f_draw_button) { draw_button(A(0), A(1), A(2), A(3), B(4)); }
VX_BUILTIN(f_draw_healthbar) {
  // Three kinds of conversion meet here: arguments 5 to 7 are colours, argument 8 is rounded to an
  // integer, and 9 and 10 count only as true or false. The first five stay reals.
  draw_healthbar(A(0), A(1), A(2), A(3), A(4), C(5), C(6), C(7), round_even(A(8)), B(9), B(10));
}

// --- the primitive builder ---
VX_BUILTIN(f_draw_primitive_begin) { draw_primitive_begin(A(0)); }
VX_BUILTIN(f_draw_primitive_begin_texture) { draw_primitive_begin_texture(A(0), A(1)); }
VX_BUILTIN(f_draw_vertex) { draw_vertex(A(0), A(1)); }
// The colour in argument 2 is passed on as a real instead of going through C, so its conversion is
// left to the called routine. The textured and coloured vertex below does the same with argument
// 4.
VX_BUILTIN(f_draw_vertex_color) { draw_vertex_color(A(0), A(1), A(2), A(3)); }
VX_BUILTIN(f_draw_vertex_texture) { draw_vertex_texture(A(0), A(1), A(2), A(3)); }
VX_BUILTIN(f_draw_vertex_texture_color) { draw_vertex_texture_color(A(0), A(1), A(2), A(3), A(4), A(5)); }
VX_BUILTIN(f_draw_primitive_end) { draw_primitive_end(); }

// --- sprites: (sprite, subimg, ...) ---
// The calling instance's image_index (for a subimage of -1), read as game code reads it.
double self_image_index(CInstance* self) {
  // The number of the variable is looked up by name once and then kept for all later calls and
  // instances. A negative value means that it has not been found yet, so a failed lookup is tried
  // again on the next call.
  static std::int32_t image_index = -1;
  // With no calling instance there is nothing to read, and 0 is used as the image index.
  if (!self) return 0;
  const RScriptHost& host = script_host();
  if (image_index < 0) image_index = host.find_builtin_variable("image_index");
  RValue value;
  // Skipped when the name is unknown. The value then keeps what its default constructor gave it,
  // and that is what gets returned.
  if (image_index >= 0) host.get_builtin_variable(self, image_index, 0, value);
  return value.real;
}
// Shared first step of the nine sprite forms. Argument 0 is rounded to a sprite number, while the
// subimage in argument 1 is passed on unrounded together with the instance's own image index. That
// index is read on every call, even when the subimage is not -1. A false result makes the caller
// draw nothing, and no error is reported here. The remaining arguments of each form start at 2.
bool sprite_image(CInstance* self, const RValue* args, RDrawImage* image) {
  return sprite_draw_image(round_even(args[0].real), args[1].real, self_image_index(self), image);
}

VX_BUILTIN(f_draw_sprite) {
  RDrawImage i;
  if (sprite_image(self, args, &i)) image_draw(i, A(2), A(3));
}
VX_BUILTIN(f_draw_sprite_ext) {
  RDrawImage i;
  if (sprite_image(self, args, &i)) image_draw_ext(i, A(2), A(3), A(4), A(5), A(6), C(7), A(8));
}
VX_BUILTIN(f_draw_sprite_stretched) {
  RDrawImage i;
  // Same routine as the ext form, with white and an alpha of 1 in place of arguments 6 and 7.
  if (sprite_image(self, args, &i)) image_draw_stretched_ext(i, A(2), A(3), A(4), A(5), kWhite, 1);
}
VX_BUILTIN(f_draw_sprite_stretched_ext) {
  RDrawImage i;
  if (sprite_image(self, args, &i)) image_draw_stretched_ext(i, A(2), A(3), A(4), A(5), C(6), A(7));
}
VX_BUILTIN(f_draw_sprite_part) {
  RDrawImage i;
  // Arguments 2 to 7 are used as in the ext form. The fixed 1, 1, white and 1 stand where that
  // form passes arguments 8 to 11.
  if (sprite_image(self, args, &i)) image_draw_part_ext(i, A(2), A(3), A(4), A(5), A(6), A(7), 1, 1, kWhite, 1);
}
VX_BUILTIN(f_draw_sprite_part_ext) {
  RDrawImage i;
  if (sprite_image(self, args, &i))
    image_draw_part_ext(i, A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), C(10), A(11));
}
VX_BUILTIN(f_draw_sprite_general) {
  RDrawImage i;
  // The four corner colours sit between arguments 10 and 15 and are gathered into an array first.
  // This happens before the sprite is looked up, which does no harm because reading arguments has
  // no side effects.
  const std::int32_t corners[4] = {C(11), C(12), C(13), C(14)};
  if (sprite_image(self, args, &i))
    image_draw_general(i, A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), A(10), corners, A(15));
}
VX_BUILTIN(f_draw_sprite_tiled) {
  RDrawImage i;
  // The two fixed 1s replace arguments 4 and 5 of the ext form, and white with an alpha of 1
  // replaces its arguments 6 and 7.
  if (sprite_image(self, args, &i)) image_draw_tiled_ext(i, A(2), A(3), 1, 1, kWhite, 1);
}
VX_BUILTIN(f_draw_sprite_tiled_ext) {
  RDrawImage i;
  if (sprite_image(self, args, &i)) image_draw_tiled_ext(i, A(2), A(3), A(4), A(5), C(6), A(7));
}

// --- backgrounds: (background, ...) ---
bool background_image(const RValue* args, RDrawImage* image) {
  // A background has no subimage and needs no calling instance. Each argument after the first
  // therefore sits one place lower than in the matching sprite form: the first coordinate is
  // argument 1 here and argument 2 there. Keep this shift in mind when copying a change from one
  // group to the other.
  return background_draw_image(round_even(args[0].real), image);
}

VX_BUILTIN(f_draw_background) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw(i, A(1), A(2));
}
VX_BUILTIN(f_draw_background_ext) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_ext(i, A(1), A(2), A(3), A(4), A(5), C(6), A(7));
}
VX_BUILTIN(f_draw_background_stretched) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_stretched_ext(i, A(1), A(2), A(3), A(4), kWhite, 1);
}
VX_BUILTIN(f_draw_background_stretched_ext) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_stretched_ext(i, A(1), A(2), A(3), A(4), C(5), A(6));
}
VX_BUILTIN(f_draw_background_part) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_part_ext(i, A(1), A(2), A(3), A(4), A(5), A(6), 1, 1, kWhite, 1);
}
VX_BUILTIN(f_draw_background_part_ext) {
  RDrawImage i;
  if (background_image(args, &i))
    image_draw_part_ext(i, A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), C(9), A(10));
}
VX_BUILTIN(f_draw_background_general) {
  RDrawImage i;
  // One place below the sprite form: corners at 10 to 13 instead of 11 to 14, and the last value
  // at 14 instead of 15.
  const std::int32_t corners[4] = {C(10), C(11), C(12), C(13)};
  if (background_image(args, &i))
    image_draw_general(i, A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), corners, A(14));
}
VX_BUILTIN(f_draw_background_tiled) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_tiled_ext(i, A(1), A(2), 1, 1, kWhite, 1);
}
VX_BUILTIN(f_draw_background_tiled_ext) {
  RDrawImage i;
  if (background_image(args, &i)) image_draw_tiled_ext(i, A(1), A(2), A(3), A(4), C(5), A(6));
}

// --- the textures of sprites and backgrounds ---
VX_BUILTIN(f_sprite_get_texture) {
  const CSprite* s = sprite_list().get(round_even(A(0)));
  // An unknown number is reported, and the function leaves without setting a result. The drawing
  // forms differ in this, as they simply skip the drawing.
  if (!s) {
    report_error("Trying to get texture from non-existing sprite.", false);
    return;
  }
  // The sprite itself turns the requested subimage into a position in its own list. That position
  // may still lie past the textures that exist, so it is compared with their count. With 3
  // textures, position 2 gives the third one and position 3 gives -1.
  const int image = s->image_index(round_even(A(1)));
  result.set_real(image < static_cast<int>(s->textures.size()) ? s->textures[image] : -1);
}
VX_BUILTIN(f_background_get_texture) {
  const CBackground* b = background_list().get(round_even(A(0)));
  if (!b) {
    report_error("Trying to get texture from non-existing background.", false);
    return;
  }
  result.set_real(b->texture);
}

#undef A
#undef C
#undef B

}  // namespace

// Ties each script name to its function. The number is one more than the highest argument index
// the function reads: draw_healthbar reads up to index 10 and is entered with 11. As the functions
// do no counting of their own, the number has to change together with the body.
void register_draw_functions() {
  register_function("make_color", f_make_color, 3);
  // Two script names for one function, so both always give the same colour.
  register_function("make_color_rgb", f_make_color, 3);
  register_function("make_color_hsv", f_make_color_hsv, 3);
  register_function("color_get_red", f_color_get_red, 1);
  register_function("color_get_green", f_color_get_green, 1);
  register_function("color_get_blue", f_color_get_blue, 1);
  register_function("color_get_hue", f_color_get_hue, 1);
  register_function("color_get_saturation", f_color_get_saturation, 1);
  register_function("color_get_value", f_color_get_value, 1);
  register_function("merge_color", f_merge_color, 3);

  register_function("draw_set_color", f_draw_set_color, 1);
  register_function("draw_set_alpha", f_draw_set_alpha, 1);
  register_function("draw_get_color", f_draw_get_color, 0);
  register_function("draw_get_alpha", f_draw_get_alpha, 0);
  register_function("draw_set_blend_mode", f_draw_set_blend_mode, 1);
  register_function("draw_set_blend_mode_ext", f_draw_set_blend_mode_ext, 2);
  register_function("draw_set_circle_precision", f_draw_set_circle_precision, 1);
  register_function("draw_clear", f_draw_clear, 1);
  register_function("draw_clear_alpha", f_draw_clear_alpha, 2);

  // A coloured form takes the arguments of its plain form plus one for each colour. The rectangle
  // has 5 and adds four corners, which makes 9; the triangle has 7 and adds three, which makes 10.
  register_function("draw_point", f_draw_point, 2);
  register_function("draw_point_color", f_draw_point_color, 3);
  register_function("draw_line", f_draw_line, 4);
  register_function("draw_line_color", f_draw_line_color, 6);
  register_function("draw_line_width", f_draw_line_width, 5);
  register_function("draw_line_width_color", f_draw_line_width_color, 7);
  register_function("draw_rectangle", f_draw_rectangle, 5);
  register_function("draw_rectangle_color", f_draw_rectangle_color, 9);
  register_function("draw_roundrect", f_draw_roundrect, 5);
  register_function("draw_roundrect_color", f_draw_roundrect_color, 7);
  register_function("draw_triangle", f_draw_triangle, 7);
  register_function("draw_triangle_color", f_draw_triangle_color, 10);
  register_function("draw_circle", f_draw_circle, 4);
  register_function("draw_circle_color", f_draw_circle_color, 6);
  register_function("draw_ellipse", f_draw_ellipse, 5);
  register_function("draw_ellipse_color", f_draw_ellipse_color, 7);
  register_function("draw_arrow", f_draw_arrow, 5);
  register_function("draw_button", f_draw_button, 5);
  register_function("draw_healthbar", f_draw_healthbar, 11);

  register_function("draw_primitive_begin", f_draw_primitive_begin, 1);
  register_function("draw_primitive_begin_texture", f_draw_primitive_begin_texture, 2);
  register_function("draw_vertex", f_draw_vertex, 2);
  register_function("draw_vertex_color", f_draw_vertex_color, 4);
  register_function("draw_vertex_texture", f_draw_vertex_texture, 4);
  register_function("draw_vertex_texture_color", f_draw_vertex_texture_color, 6);
  register_function("draw_primitive_end", f_draw_primitive_end, 0);

  register_function("draw_sprite", f_draw_sprite, 4);
  register_function("draw_sprite_ext", f_draw_sprite_ext, 9);
  register_function("draw_sprite_stretched", f_draw_sprite_stretched, 6);
  register_function("draw_sprite_stretched_ext", f_draw_sprite_stretched_ext, 8);
  register_function("draw_sprite_part", f_draw_sprite_part, 8);
  register_function("draw_sprite_part_ext", f_draw_sprite_part_ext, 12);
  register_function("draw_sprite_general", f_draw_sprite_general, 16);
  register_function("draw_sprite_tiled", f_draw_sprite_tiled, 4);
  register_function("draw_sprite_tiled_ext", f_draw_sprite_tiled_ext, 8);

  // Each count is one less than that of the matching sprite form, because there is no subimage: 15
  // against 16 for the general form.
  register_function("draw_background", f_draw_background, 3);
  register_function("draw_background_ext", f_draw_background_ext, 8);
  register_function("draw_background_stretched", f_draw_background_stretched, 5);
  register_function("draw_background_stretched_ext", f_draw_background_stretched_ext, 7);
  register_function("draw_background_part", f_draw_background_part, 7);
  register_function("draw_background_part_ext", f_draw_background_part_ext, 11);
  register_function("draw_background_general", f_draw_background_general, 15);
  register_function("draw_background_tiled", f_draw_background_tiled, 3);
  register_function("draw_background_tiled_ext", f_draw_background_tiled_ext, 7);

  register_function("sprite_get_texture", f_sprite_get_texture, 2);
  register_function("background_get_texture", f_background_get_texture, 1);
}

}  // namespace vx
