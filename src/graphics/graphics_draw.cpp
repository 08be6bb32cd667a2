/*
 * Turns drawing calls into vertices and hands them to the 3D device. The shapes combine game
 * colours with the current alpha and end in draw_untextured, while round ones take their points
 * from a cos and sin table that is rebuilt when the precision changes. The strip and the primitive
 * builder collect vertices between their begin and end calls, and each vertex fixes its colour and
 * depth when it is added. Blend factors live in the mirrored render states of the device, so that
 * they can be applied again after a reset.
 */
#include "graphics/graphics_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/bitmap32_color.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"

namespace vx {

namespace {

constexpr std::int32_t kWhite = 16777215, kGrey = 8421504, kBlack = 0;

// Entry p repeats the angle of entry 0, so loops over 0..p close a circle without wrapping the
// index. At precision 24, entry 6 is a quarter turn. A precision above 64 would run past the 65
// entries.
void build_circle_table(RDrawState& s) {
  const int p = s.circle_precision;
  for (int k = 0; k <= p; ++k) {
    const double a = 2 * std::numbers::pi * k / p;
    s.circle_cos[k] = std::cos(a);
    s.circle_sin[k] = std::sin(a);
  }
}

// A plain RDrawState has tables full of zeros, which would collapse every circle onto its centre,
// so the table is built before the state is used.
RDrawState fresh_state() {
  RDrawState s;
  build_circle_table(s);
  return s;
}

RDrawState g_state = fresh_state();

// Kind 0 means that nothing has been begun; draw_primitive_end draws kinds 1 to 6 only.
struct RBuilder {
  int kind = 0;
  int texture = -1;
  int count = 0;
  VertexTex vertices[kMaxPrimitiveVertices];
};
RBuilder g_builder;

std::uint32_t with_alpha(std::int32_t colour) { return vertex_colour(colour, g_state.alpha); }

VertexColor vertex(double x, double y, std::uint32_t argb) {
  return VertexColor{static_cast<float>(x), static_cast<float>(y), drawing_z(), argb};
}

// Untextured primitives: stage 0 emptied, the vertices drawn as they are.
void draw_untextured(PrimitiveKind kind, int count, const VertexColor* vertices) {
  Device3D* device = d3d_device();
  // The count is of primitives, not vertices: a strip of 5 vertices has a count of 4.
  if (!device || count < 1) return;
  device->set_texture(0);
  device->draw(kind, count, vertices);
}

// The right and bottom edge pixels are covered when the far side is a whole number.
double widen(double v) { return v == std::floor(v) ? v + 0.01 : v; }

// Sorting comes before widening, because the larger side is the one to widen: (10, 10) to (4, 4)
// becomes (4, 4) to (10.01, 10.01). A far side of 10.5 stays as it is.
void ordered_box(double& x1, double& y1, double& x2, double& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x2 = widen(x2);
  y2 = widen(y2);
}

// The four corners are already ordered and widened.
void rectangle_corners(double x1, double y1, double x2, double y2, const std::uint32_t argb[4], bool outline) {
  // The fifth vertex repeats the first to close the outline's four lines; the filled fan needs
  // just the first four.
  const VertexColor v[5] = {vertex(x1, y1, argb[0]), vertex(x2, y1, argb[1]), vertex(x2, y2, argb[2]),
                            vertex(x1, y2, argb[3]), vertex(x1, y1, argb[0])};
  if (outline)
    draw_untextured(PrimitiveKind::LineStrip, 4, v);
  else
    draw_untextured(PrimitiveKind::TriangleFan, 2, v);
}

void filled_rectangle(double x1, double y1, double x2, double y2, std::int32_t colour, bool outline) {
  ordered_box(x1, y1, x2, y2);
  const std::uint32_t c = with_alpha(colour);
  const std::uint32_t argb[4] = {c, c, c, c};
  rectangle_corners(x1, y1, x2, y2, argb, outline);
}

void filled_triangle(double x1, double y1, double x2, double y2, double x3, double y3, std::int32_t colour) {
  const std::uint32_t c = with_alpha(colour);
  const VertexColor v[3] = {vertex(x1, y1, c), vertex(x2, y2, c), vertex(x3, y3, c)};
  draw_untextured(PrimitiveKind::TriangleList, 1, v);
}

// A fan from the centre through the ring, or the ring as a line strip. The ring's
// first point comes last again, so the outline is closed.
void centre_and_ring(VertexColor* v, int ring_points, bool outline) {
  // Skipping v[0] leaves the centre out of the outline. The same number of ring points gives as
  // many lines as fan triangles, one fewer than the points.
  if (outline)
    draw_untextured(PrimitiveKind::LineStrip, ring_points - 1, v + 1);
  else
    draw_untextured(PrimitiveKind::TriangleFan, ring_points - 1, v);
}

// Shared by the round shapes and overwritten by each. The largest user is a rounded rectangle at
// precision 64: the centre, four arcs of 17 points and the closing point make 70.
VertexColor g_ring[64 + 6];

struct RStrip {
  int count = 0;
  VertexColor vertices[kMaxStripVertices];
};
RStrip g_strip;  // the centre, then up to precision + 5 ring points

}  // namespace

const RDrawState& draw_state() { return g_state; }

void draw_state_reset() {
  g_state = fresh_state();
  // Drops a primitive that was begun but not ended: with kind 0, draw_primitive_end returns
  // without drawing.
  g_builder.kind = 0;
  g_builder.texture = -1;
  g_builder.count = 0;
  RRenderStates& s = d3d_state().states;
  s.blend_source = 5;
  s.blend_dest = 6;
  d3d_apply_blend();
}

float drawing_z() {
  const RDeviceState& d = d3d_state();
  return d.mode_3d ? static_cast<float>(d.drawing_depth) : 0.0f;
}

// The state holds ARGB with the alpha built in; this gives back the game colour without it.
std::int32_t current_colour() { return argb_to_colour(g_state.colour); }

void draw_set_color(double c) { g_state.colour = with_alpha(round_even(c)); }

void draw_set_alpha(double a) {
  g_state.alpha = std::clamp(a, 0.0, 1.0);
  // The stored colour contains the alpha, so it is rebuilt here. Strips and draw_vertex use it
  // directly and would otherwise keep the old alpha.
  g_state.colour = with_alpha(current_colour());
}

double draw_get_color() { return current_colour(); }
double draw_get_alpha() { return g_state.alpha; }

void draw_set_blend_mode(double mode) {
  // Source and destination factor for each mode. Row 0 is the normal blending that
  // draw_state_reset also sets.
  static const int factors[4][2] = {{5, 6}, {5, 2}, {5, 4}, {1, 4}};
  int m = round_even(mode);
  // Unknown modes fall back to normal blending.
  if (m < 0 || m > 3) m = 0;
  draw_set_blend_mode_ext(factors[m][0], factors[m][1]);
}

void draw_set_blend_mode_ext(double source, double dest) {
  RRenderStates& s = d3d_state().states;
  s.blend_source = round_even(source);
  s.blend_dest = round_even(dest);
  d3d_apply_blend();
}

void draw_set_circle_precision(double precision) {
  int p = std::clamp(round_even(precision), 4, 64);
  // A multiple of 4 lets draw_roundrect_color split the table into four equal arcs: 30 becomes 28.
  // The table must then be rebuilt, since its entries depend on the precision.
  p -= p % 4;
  g_state.circle_precision = p;
  build_circle_table(g_state);
}

void draw_clear(double c) { draw_clear_alpha(c, 1); }

void draw_clear_alpha(double c, double a) {
  // The alpha is the argument given here, not the current drawing alpha.
  if (Device3D* device = d3d_device()) device->clear(true, false, vertex_colour(round_even(c), a), 1);
}

void draw_point_color(double x, double y, std::int32_t c) {
  const VertexColor v = vertex(x, y, with_alpha(c));
  draw_untextured(PrimitiveKind::PointList, 1, &v);
}

void draw_strip_begin() { g_strip.count = 0; }

void draw_strip_vertex(double x, double y) {
  // The colour is taken now, so changing it between vertices gives a strip whose colour varies
  // along its length.
  if (g_strip.count < kMaxStripVertices) g_strip.vertices[g_strip.count++] = vertex(x, y, g_state.colour);
}

void draw_strip_end() {
  // Joining n vertices takes n - 1 lines, so a single vertex draws nothing.
  if (g_strip.count >= 2) draw_untextured(PrimitiveKind::LineStrip, g_strip.count - 1, g_strip.vertices);
  g_strip.count = 0;
}

void draw_line_color(double x1, double y1, double x2, double y2, std::int32_t c1, std::int32_t c2) {
  const VertexColor v[2] = {vertex(x1, y1, with_alpha(c1)), vertex(x2, y2, with_alpha(c2))};
  draw_untextured(PrimitiveKind::LineList, 1, v);
}

void draw_line_width_color(double x1, double y1, double x2, double y2, double w, std::int32_t c1,
                           std::int32_t c2) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  // A line without length has no direction, and the next step divides by the length.
  if (length == 0) return;
  const double ax = (y1 - y2) * (w / 2) / length, ay = (x2 - x1) * (w / 2) / length;
  const std::uint32_t a = with_alpha(c1), b = with_alpha(c2);
  const VertexColor v[4] = {vertex(x1 - ax, y1 + ay, a), vertex(x2 - ax, y2 + ay, b), vertex(x2 + ax, y2 - ay, b),
                            vertex(x1 + ax, y1 - ay, a)};
  draw_untextured(PrimitiveKind::TriangleFan, 2, v);
}

void draw_rectangle_color(double x1, double y1, double x2, double y2, const std::int32_t c[4], bool outline) {
  // c1 is the top-left corner of the ordered box, whichever way the box was given.
  ordered_box(x1, y1, x2, y2);
  std::uint32_t argb[4];
  for (int i = 0; i < 4; ++i) argb[i] = with_alpha(c[i]);
  rectangle_corners(x1, y1, x2, y2, argb, outline);
}

void draw_roundrect_color(double x1, double y1, double x2, double y2, std::int32_t centre, std::int32_t edge,
                          bool outline) {
  ordered_box(x1, y1, x2, y2);
  // The corner radius is 5 for sides of 10 or more and half the side for shorter ones, so opposite
  // arcs never overlap.
  const double rx = std::min(10.0, x2 - x1) / 2, ry = std::min(10.0, y2 - y1) / 2;
  const int p = g_state.circle_precision, quarter = p / 4;
  // bottom-right, bottom-left, top-left, top-right
  const double cx[4] = {x2 - rx, x1 + rx, x1 + rx, x2 - rx}, cy[4] = {y2 - ry, y2 - ry, y1 + ry, y1 + ry};
  const std::uint32_t edge_argb = with_alpha(edge);
  g_ring[0] = vertex((x1 + x2) / 2, (y1 + y2) / 2, with_alpha(centre));
  int n = 1;
  // Arc q covers a quarter of the table, both ends included. At precision 24 that is entries 0..6,
  // 6..12 and so on, 28 points in all. Neighbouring arcs share an angle but have different
  // centres, and the line between their end points forms the straight side.
  for (int q = 0; q < 4; ++q)
    for (int k = q * quarter; k <= (q + 1) * quarter; ++k)
      g_ring[n++] = vertex(cx[q] + rx * g_state.circle_cos[k], cy[q] + ry * g_state.circle_sin[k], edge_argb);
  // Repeats the first arc point, which closes the side between the last arc and the first.
  g_ring[n++] = g_ring[1];
  centre_and_ring(g_ring, n - 1, outline);
}

void draw_triangle_color(double x1, double y1, double x2, double y2, double x3, double y3, std::int32_t c1,
                         std::int32_t c2, std::int32_t c3, bool outline) {
  // The fourth vertex repeats the first for the outline's third line; the filled triangle ignores
  // it.
  const VertexColor v[4] = {vertex(x1, y1, with_alpha(c1)), vertex(x2, y2, with_alpha(c2)),
                            vertex(x3, y3, with_alpha(c3)), vertex(x1, y1, with_alpha(c1))};
  if (outline)
    draw_untextured(PrimitiveKind::LineStrip, 3, v);
  else
    draw_untextured(PrimitiveKind::TriangleList, 1, v);
}

void draw_ellipse_color(double x1, double y1, double x2, double y2, std::int32_t centre, std::int32_t edge,
                        bool outline) {
  // Taking absolute values lets the corners come in any order. Unlike rectangles, the box is not
  // widened.
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
  const int p = g_state.circle_precision;
  const std::uint32_t edge_argb = with_alpha(edge);
  g_ring[0] = vertex(cx, cy, with_alpha(centre));
  // Precision p gives p + 1 ring points, the last at the angle of the first, and so p segments.
  for (int k = 0; k <= p; ++k)
    g_ring[k + 1] = vertex(cx + rx * g_state.circle_cos[k], cy + ry * g_state.circle_sin[k], edge_argb);
  centre_and_ring(g_ring, p + 1, outline);
}

void draw_circle_color(double x, double y, double r, std::int32_t centre, std::int32_t edge, bool outline) {
  draw_ellipse_color(x - r, y - r, x + r, y + r, centre, edge, outline);
}

void draw_arrow(double x1, double y1, double x2, double y2, double size) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length == 0) return;
  // The head is never longer than the arrow itself.
  size = std::min(size, length);
  // (dx, dy) runs along the arrow with the head's length. The head's base lies that far behind the
  // tip and reaches a third of it to each side: from (0, 0) to (30, 0) with size 12, the base
  // corners are (18, 4) and (18, -4).
  const double dx = (x2 - x1) * size / length, dy = (y2 - y1) * size / length;
  const std::int32_t c = current_colour();
  draw_line_color(x1, y1, x2, y2, c, c);
  filled_triangle(x2, y2, x2 - dx - dy / 3, y2 - dy + dx / 3, x2 - dx + dy / 3, y2 - dy - dx / 3, c);
}

void draw_button(double x1, double y1, double x2, double y2, bool up) {
  // Two triangles split the box from top-right to bottom-left, giving light and dark edges that
  // swap when the button is down. The face then covers all but a 2-pixel rim, so it must be drawn
  // last.
  filled_triangle(x1, y1, x2, y1, x1, y2, up ? kWhite : kGrey);
  filled_triangle(x2, y1, x2, y2, x1, y2, up ? kGrey : kWhite);
  filled_rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, current_colour(), false);
}

void draw_healthbar(double x1, double y1, double x2, double y2, double amount, std::int32_t backcol,
                    std::int32_t mincol, std::int32_t maxcol, int direction, bool showback, bool showborder) {
  amount = std::clamp(amount, 0.0, 100.0);
  const double w = amount / 100;
  if (showback) {
    filled_rectangle(x1, y1, x2, y2, backcol, false);
    if (showborder) filled_rectangle(x1, y1, x2, y2, kBlack, true);
  }
  // The bar starts as one growing from the left; directions 1, 2 and 3 anchor it at the right, top
  // and bottom instead. For x from 0 to 200 and an amount of 25, direction 0 fills 0 to 50 and
  // direction 1 fills 150 to 200.
  double bx1 = x1, by1 = y1, bx2 = x1 + (x2 - x1) * w, by2 = y2;
  if (direction == 1) {
    bx1 = x2 - (x2 - x1) * w;
    bx2 = x2;
  } else if (direction == 2) {
    bx2 = x2;
    by2 = y1 + (y2 - y1) * w;
  } else if (direction == 3) {
    bx2 = x2;
    by1 = y2 - (y2 - y1) * w;
  }
  // The colour moves in two halves through the midpoint: 25 lies halfway between mincol and
  // middle, 75 halfway between middle and maxcol.
  const std::int32_t middle = merge_color(mincol, maxcol, 0.5);
  const std::int32_t colour =
      amount <= 50 ? merge_color(mincol, middle, amount / 50) : merge_color(middle, maxcol, (amount - 50) / 50);
  filled_rectangle(bx1, by1, bx2, by2, colour, false);
  if (showborder) filled_rectangle(bx1, by1, bx2, by2, kBlack, true);
}

void draw_primitive_begin(double kind) { draw_primitive_begin_texture(kind, -1); }

void draw_primitive_begin_texture(double kind, double texture) {
  g_builder.kind = round_even(kind);
  g_builder.texture = round_even(texture);
  // Beginning again discards the vertices of a primitive that was not ended.
  g_builder.count = 0;
}

void draw_vertex(double x, double y) { draw_vertex_texture(x, y, 0, 0); }

void draw_vertex_color(double x, double y, double colour, double alpha) {
  draw_vertex_texture_color(x, y, 0, 0, colour, alpha);
}

namespace {

void add_vertex(double x, double y, double u, double v, std::uint32_t argb) {
  if (g_builder.count >= kMaxPrimitiveVertices) return;
  g_builder.vertices[g_builder.count++] = VertexTex{static_cast<float>(x), static_cast<float>(y), drawing_z(), argb,
                                                    static_cast<float>(u), static_cast<float>(v)};
}

// Primitives of `kind` that n vertices make.
int primitive_count(int kind, int n) {
  // Seven vertices make 7, 3, 6 or 2 primitives for kinds 1 to 4, and 5 for the others; leftover
  // vertices of the list kinds are dropped. Too few vertices give zero or less, which
  // draw_primitive_end rejects.
  switch (kind) {
    case 1: return n;
    case 2: return n / 2;
    case 3: return n - 1;
    case 4: return n / 3;
    default: return n - 2;
  }
}

}  // namespace

void draw_vertex_texture(double x, double y, double u, double v) { add_vertex(x, y, u, v, g_state.colour); }

void draw_vertex_texture_color(double x, double y, double u, double v, double colour, double alpha) {
  // The vertex brings its own alpha in place of the current one.
  add_vertex(x, y, u, v, vertex_colour(round_even(colour), alpha));
}

void draw_primitive_end() {
  Device3D* device = d3d_device();
  if (!device || g_builder.kind < 1 || g_builder.kind > 6) return;
  const int count = primitive_count(g_builder.kind, g_builder.count);
  if (count < 1) return;
  // The texture is looked up at the end, not at the begin, so the lookup reflects the textures
  // that exist when the primitive is drawn.
  const RTexture* t = texture_get(g_builder.texture);
  device->set_texture(t ? t->texture : 0);
  // Quads always clamp; primitives follow texture_set_repeat.
  device->set_texture_repeat(d3d_state().states.texture_repeat);
  device->draw(static_cast<PrimitiveKind>(g_builder.kind), count, g_builder.vertices);
  // The collected vertices stay, so another end without a new begin draws the same primitive
  // again; ending a strip empties it.
  device->set_texture(0);
}

}  // namespace vx
