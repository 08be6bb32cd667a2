// Function_Action: the drawing actions (sprites, backgrounds, text, shapes, gradients,
// the colour and the font) and the snapshot of the screen.
#include "graphics/graphics_draw.h"
#include "graphics/graphics_lists.h"
#include "library/function_action.h"
#include "script/function_table.h"

namespace vx {

namespace {

// The built-ins these actions call.
CNamedFunction call_draw_sprite("draw_sprite");
// Both take the same three arguments, which lets f_action_draw_background pick one by reference
// and share the call.
CNamedFunction call_draw_background("draw_background"), call_draw_background_tiled("draw_background_tiled");
CNamedFunction call_draw_text("draw_text"), call_draw_text_transformed("draw_text_transformed");
// These two are also template arguments of shape_action, which requires objects of static storage
// duration; they could not become local variables.
CNamedFunction call_draw_rectangle("draw_rectangle"), call_draw_ellipse("draw_ellipse");
CNamedFunction call_draw_line("draw_line");
CNamedFunction call_draw_set_font("draw_set_font"), call_draw_set_halign("draw_set_halign");
CNamedFunction call_screen_save("screen_save");

// The four corner arguments (offsets when relative) at args[0..3].
struct RCorners {
  // Kept in the order given: the corners are not sorted, so x1 may be larger than x2.
  double x1, y1, x2, y2;
};
RCorners corners(const CInstance* self, const RValue* args) {
  // When relative, both corners are offset from the instance, not the second from the first. At
  // (100, 50), the arguments 0, 0, 32, 16 give the corners (100, 50) and (132, 66).
  return {action_x(self, args[0].real), action_y(self, args[1].real), action_x(self, args[2].real),
          action_y(self, args[3].real)};
}

VX_BUILTIN(f_action_draw_sprite) {
  // Held as a double because it is later passed as an RValue; the existence check casts it back to
  // an integer index.
  const double sprite = int_argument(args[0]);
  if (!sprite_list().exists(static_cast<int>(sprite))) {
    report_error("Trying to draw a non-existing sprite.", false);
    return;
  }
  // A negative subimage stands for the one the instance is showing now. Without an instance the
  // negative number is passed on unchanged.
  const double subimage = args[3].real < 0 && self ? self->image_index : args[3].real;
  call_draw_sprite(self, other, {sprite, subimage, action_x(self, args[1].real), action_y(self, args[2].real)});
}
VX_BUILTIN(f_action_draw_background) {
  const double background = int_argument(args[0]);
  if (!background_list().exists(static_cast<int>(background))) {
    report_error("Trying to draw a non-existing background.", false);
    return;
  }
  // The fourth argument chooses the tiled version. The reference avoids a copy, which
  // CNamedFunction forbids.
  CNamedFunction& draw = args[3].truth() ? call_draw_background_tiled : call_draw_background;
  draw(self, other, {background, action_x(self, args[1].real), action_y(self, args[2].real)});
}

VX_BUILTIN(f_action_draw_text) {
  // The action takes the text first, while draw_text wants it after the position. It is passed as
  // the original RValue, so a number reaches draw_text as a number.
  call_draw_text(self, other, {action_x(self, args[1].real), action_y(self, args[2].real), args[0]});
}
VX_BUILTIN(f_action_draw_text_transformed) {
  // The text again moves behind the position; the last three arguments keep their order and are
  // not affected by the relative setting.
  call_draw_text_transformed(
      self, other, {action_x(self, args[1].real), action_y(self, args[2].real), args[0], args[3], args[4], args[5]});
}

// draw_rectangle and draw_ellipse: the corners and the outline flag.
template <CNamedFunction& Draw>
void shape_action(CInstance* self, CInstance* other, int, RValue* args, RValue&) {
  // The parameter list has to match that of the VX_BUILTIN functions, because instances of this
  // template are registered in the same table. The outline argument is reduced to exactly 1 or 0.
  const RCorners c = corners(self, args);
  Draw(self, other, {c.x1, c.y1, c.x2, c.y2, args[4].truth() ? 1.0 : 0.0});
}

VX_BUILTIN(f_action_draw_gradient_hor) {
  const RCorners c = corners(self, args);
  const std::int32_t left = int_argument(args[4]), right = int_argument(args[5]);
  // The four colours run round the rectangle from the top left: top right, bottom right, bottom
  // left. Left and right therefore alternate as left, right, right, left, while the vertical
  // gradient below uses top, top, bottom, bottom.
  const std::int32_t colours[4] = {left, right, right, left};
  draw_rectangle_color(c.x1, c.y1, c.x2, c.y2, colours, false);
}
VX_BUILTIN(f_action_draw_gradient_vert) {
  const RCorners c = corners(self, args);
  const std::int32_t top = int_argument(args[4]), bottom = int_argument(args[5]);
  const std::int32_t colours[4] = {top, top, bottom, bottom};
  draw_rectangle_color(c.x1, c.y1, c.x2, c.y2, colours, false);
}
VX_BUILTIN(f_action_draw_ellipse_gradient) {
  const RCorners c = corners(self, args);
  // The two colours are passed in argument order. This goes directly to the graphics function,
  // without a lookup by name.
  draw_ellipse_color(c.x1, c.y1, c.x2, c.y2, int_argument(args[4]), int_argument(args[5]), false);
}
VX_BUILTIN(f_action_draw_line) {
  const RCorners c = corners(self, args);
  call_draw_line(self, other, {c.x1, c.y1, c.x2, c.y2});
}
VX_BUILTIN(f_action_draw_arrow) {
  const RCorners c = corners(self, args);
  // Just the corners follow the relative setting; the fifth argument is passed on as given.
  draw_arrow(c.x1, c.y1, c.x2, c.y2, args[4].real);
}

VX_BUILTIN(f_action_color) { draw_set_color(int_argument(args[0])); }
VX_BUILTIN(f_action_font) {
  // Both arguments are made whole numbers first, then cast to double to form the RValue for the
  // call.
  call_draw_set_font(self, other, {static_cast<double>(int_argument(args[0]))});
  call_draw_set_halign(self, other, {static_cast<double>(int_argument(args[1]))});
}
VX_BUILTIN(f_action_snapshot) {
  call_screen_save(self, other, {args[0]});
}

}  // namespace

// Each shape_action instance is a separate function bound to its own built-in, so one body serves
// both the rectangle and the ellipse. The counts must cover the highest args index used, such as
// args[4] and so 5 for the shapes.
void register_action_draw_functions() {
  register_function("action_draw_sprite", f_action_draw_sprite, 4);
  register_function("action_draw_background", f_action_draw_background, 4);
  register_function("action_draw_text", f_action_draw_text, 3);
  register_function("action_draw_text_transformed", f_action_draw_text_transformed, 6);
  register_function("action_draw_rectangle", shape_action<call_draw_rectangle>, 5);
  register_function("action_draw_gradient_hor", f_action_draw_gradient_hor, 6);
  register_function("action_draw_gradient_vert", f_action_draw_gradient_vert, 6);
  register_function("action_draw_ellipse", shape_action<call_draw_ellipse>, 5);
  register_function("action_draw_ellipse_gradient", f_action_draw_ellipse_gradient, 6);
  register_function("action_draw_line", f_action_draw_line, 4);
  register_function("action_draw_arrow", f_action_draw_arrow, 5);
  register_function("action_color", f_action_color, 1);
  register_function("action_font", f_action_font, 2);
  register_function("action_snapshot", f_action_snapshot, 1);
}

}  // namespace vx
