// The drawing state (current colour and alpha, blend mode, circle precision) and the
// untextured primitives drawn with it: points, lines, rectangles, triangles,
// ellipses, arrows, buttons, health bars, and the primitives games build vertex by
// vertex. Everything goes into the current render target with the current view.
#pragma once

#include <cstdint>

namespace vx {

struct RDrawState {
  std::uint32_t colour = 0xFF000000u;  // ARGB
  double alpha = 1;
  int circle_precision = 24;
  double circle_cos[65] = {};  // cos and sin of 2 pi k / precision, k = 0..precision
  double circle_sin[65] = {};
};
const RDrawState& draw_state();
// Back to the start of a run: opaque black, alpha 1, precision 24, normal blending.
void draw_state_reset();

// The z of every vertex drawn now: the drawing depth in 3D mode, else 0.
float drawing_z();

// Drawing state.
void draw_set_color(double c);
void draw_set_alpha(double a);
double draw_get_color();
double draw_get_alpha();
void draw_set_blend_mode(double mode);
void draw_set_blend_mode_ext(double source, double dest);
void draw_set_circle_precision(double precision);
void draw_clear(double c);
void draw_clear_alpha(double c, double a);

// Primitives. Colours are game colours; the current alpha applies to all of them.
void draw_point_color(double x, double y, std::int32_t c);
void draw_line_color(double x1, double y1, double x2, double y2, std::int32_t c1, std::int32_t c2);
void draw_line_width_color(double x1, double y1, double x2, double y2, double w, std::int32_t c1, std::int32_t c2);
// Corners top-left, top-right, bottom-right, bottom-left.
void draw_rectangle_color(double x1, double y1, double x2, double y2, const std::int32_t c[4], bool outline);
void draw_roundrect_color(double x1, double y1, double x2, double y2, std::int32_t centre, std::int32_t edge,
                          bool outline);
void draw_triangle_color(double x1, double y1, double x2, double y2, double x3, double y3, std::int32_t c1,
                         std::int32_t c2, std::int32_t c3, bool outline);
void draw_ellipse_color(double x1, double y1, double x2, double y2, std::int32_t centre, std::int32_t edge,
                        bool outline);
void draw_circle_color(double x, double y, double r, std::int32_t centre, std::int32_t edge, bool outline);
void draw_arrow(double x1, double y1, double x2, double y2, double size);
void draw_button(double x1, double y1, double x2, double y2, bool up);
void draw_healthbar(double x1, double y1, double x2, double y2, double amount, std::int32_t backcol,
                    std::int32_t mincol, std::int32_t maxcol, int direction, bool showback, bool showborder);
// The current colour as a game colour.
std::int32_t current_colour();

// Line strips in the current colour and alpha, without texture, a vertex at a time:
// begin, at most kMaxStripVertices vertices (later ones are ignored), end draws it.
constexpr int kMaxStripVertices = 501;
void draw_strip_begin();
void draw_strip_vertex(double x, double y);
void draw_strip_end();

// The primitive builder.
constexpr int kMaxPrimitiveVertices = 1001;
void draw_primitive_begin(double kind);
void draw_primitive_begin_texture(double kind, double texture);
void draw_vertex(double x, double y);
void draw_vertex_color(double x, double y, double colour, double alpha);
void draw_vertex_texture(double x, double y, double u, double v);
void draw_vertex_texture_color(double x, double y, double u, double v, double colour, double alpha);
void draw_primitive_end();

}  // namespace vx
