/*
 * Keeps the numbered list of device textures and draws them as quads. A texture is made by
 * texture_create and filled by texture_fill; the draw functions work out four corners with place,
 * turn pixel positions into fractions of the texture, and end in draw_quad. The device reports a
 * texture size of its own, so each entry keeps that beside the image size, and the difference is
 * padding that must stay out of sight. Freed numbers are handed out again. Without a device,
 * creation returns -1 and drawing does nothing.
 */
#include "graphics/graphics_texture.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_window.h"

namespace vx {

namespace {

// Indexed by texture number. Creating a texture can move the entries, so a pointer from
// texture_get should not be kept across texture_create or texture_list_clear.
std::vector<RTexture> g_textures;
std::vector<std::uint32_t> g_fill_buffer;  // reused, so uploads do not allocate each time

bool flag(double value) { return value >= 0.5; }

float depth() {
  // The drawing depth counts only in 3D mode; otherwise quads lie at z 0.
  const RDeviceState& d = d3d_state();
  return d.mode_3d ? static_cast<float>(d.drawing_depth) : 0.0f;
}

struct Corner {
  double x, y;
};

// Places the local rectangle (left, top)-(right, bottom) at (x, y), turned by angle.
void place(Corner out[4], double x, double y, double left, double top, double right, double bottom, double angle) {
  const Corner local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  // Angles this small, in radians, count as none: at 1000 pixels from the pivot the difference is
  // under one pixel.
  if (std::abs(angle) < 0.001) {
    for (int i = 0; i < 4; ++i) out[i] = {x + local[i].x, y + local[i].y};
    return;
  }
  // A positive angle turns counterclockwise on a screen where y grows downwards: at 90 degrees the
  // local point (10, 0) lands at (x, y - 10).
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = 0; i < 4; ++i)
    out[i] = {x + local[i].x * c + local[i].y * s, y - local[i].x * s + local[i].y * c};
}

// The common part of every quad: clamped addressing, the texture on stage 0, and
// a fan of top-left, top-right, bottom-right, bottom-left.
void draw_quad(const RTexture& t, const Corner corners[4], const std::uint32_t colours[4], double u0, double v0,
               double u1, double v1) {
  Device3D* device = d3d_device();
  if (!device) return;
  // Set on the device directly; the flag that texture_set_repeat records keeps its value.
  device->set_texture_repeat(false);
  device->set_texture(t.texture);
  const float z = depth();
  // Listed in the same order as the corners, so each corner gets its own end of the image.
  const double u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
  VertexTex vertices[4];
  for (int i = 0; i < 4; ++i)
    vertices[i] = VertexTex{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), z, colours[i],
                            static_cast<float>(u[i]), static_cast<float>(v[i])};
  device->draw(PrimitiveKind::TriangleFan, 2, vertices);
}

void draw_quad(const RTexture& t, const Corner corners[4], std::uint32_t colour, double u0, double v0, double u1,
               double v1) {
  const std::uint32_t colours[4] = {colour, colour, colour, colour};
  draw_quad(t, corners, colours, u0, v0, u1, v1);
}

// The image's share of the texture.
double u_max(const RTexture& t) { return static_cast<double>(t.image_width) / t.texture_width; }
// An image 100 high in a texture 128 high gives 0.78125; stopping there leaves out the padding.
double v_max(const RTexture& t) { return static_cast<double>(t.image_height) / t.texture_height; }

// First tile position at or before the area's start along one axis.
int first_tile(int start, int size, bool repeat, double area_start) {
  if (!repeat) return start;
  // Division truncates towards zero, so the remainder keeps the sign of start: with size 32, 70
  // becomes 6 and -70 becomes -6. The size must be at least 1.
  start -= (start / size) * size;
  // Brings the start into the range from 1 - size to 0, so 6 becomes -26. For an area starting at
  // 100 the loop below then steps on to 70, whose tile reaches 102.
  if (start >= 1) start -= size;
  while (area_start > start + size) start += size;
  return start;
}

}  // namespace

std::uint32_t vertex_colour(int colour, double alpha) {
  // Clamped before the conversion to an unsigned value, so alpha 2 counts as 255 and a negative
  // alpha as 0.
  const double a = std::clamp(alpha * 255, 0.0, 255.0);
  return colour_to_pixel(colour, static_cast<std::uint32_t>(round_even(a)));
}

const std::vector<RTexture>& texture_list() { return g_textures; }

// Numbers start from 0 again afterwards, so one kept from before could name a different texture.
// Without a device the entries are simply dropped.
void texture_list_clear() {
  if (Device3D* device = d3d_device())
    for (const RTexture& t : g_textures)
      if (t.exists) device->free_texture(t.texture);
  g_textures.clear();
}

// Returns the lowest free number, or -1 without a device or when the device makes no texture. The
// contents are left to texture_fill or, for a render target, to drawing.
int texture_create(int width, int height, bool render_target) {
  Device3D* device = d3d_device();
  if (!device) return -1;
  auto it = std::find_if(g_textures.begin(), g_textures.end(), [](const RTexture& t) { return !t.exists; });
  const int id = it == g_textures.end() ? static_cast<int>(g_textures.size()) : static_cast<int>(it - g_textures.begin());
  if (it == g_textures.end()) g_textures.emplace_back();
  // Filled in a local entry and stored only on success, so a failure leaves the slot free for the
  // next call.
  RTexture t;
  t.texture = device->create_texture(width, height, render_target, &t.texture_width, &t.texture_height);
  if (!t.texture) return -1;
  t.image_width = width;
  t.image_height = height;
  t.exists = true;
  g_textures[id] = t;
  return id;
}

// Expects image_width x image_height pixels, row after row without gaps, four bytes each.
bool texture_fill(int id, const std::uint32_t* pixels) {
  Device3D* device = d3d_device();
  if (!device || !texture_valid(id) || !pixels) return false;
  const RTexture& t = g_textures[id];
  const int iw = t.image_width, ih = t.image_height;
  // Without padding there is nothing to guard against, and the caller's pixels go up without a
  // copy.
  if (iw == t.texture_width && ih == t.texture_height) return device->upload_texture(t.texture, 0, 0, iw, ih, pixels, iw * 4);
  // One more column and row repeating the image's edge, so that filtering at the
  // right and bottom edge never pulls in the padding.
  const int w = std::min(iw + 1, t.texture_width), h = std::min(ih + 1, t.texture_height);
  g_fill_buffer.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Past the last image row the same source row is read again, which makes the extra row.
    const std::uint32_t* src = pixels + static_cast<std::size_t>(std::min(y, ih - 1)) * iw;
    std::uint32_t* dst = g_fill_buffer.data() + static_cast<std::size_t>(y) * w;
    std::copy(src, src + iw, dst);
    if (w > iw) dst[iw] = src[iw - 1];
  }
  return device->upload_texture(t.texture, 0, 0, w, h, g_fill_buffer.data(), w * 4);
}

int texture_create_from_pixels(int width, int height, const std::uint32_t* pixels) {
  const int id = texture_create(width, height, false);
  if (id < 0) return -1;
  if (!texture_fill(id, pixels)) {
    // Frees the texture again, so a failed upload does not use up a number.
    texture_free(id);
    return -1;
  }
  return id;
}

int texture_create_from_bitmap(const TBitmap32& bitmap) {
  if (bitmap.empty()) return -1;
  return texture_create_from_pixels(bitmap.width, bitmap.height, bitmap.pixels.data());
}

int texture_create_from_alpha(int width, int height, const std::uint8_t* alpha) {
  if (width < 1 || height < 1 || !alpha) return -1;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // White with the coverage as alpha, so that the colour can come from the vertices: 128 becomes
  // 0x80FFFFFF.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(alpha[i]) << 24 | 0xFFFFFFu;
  return texture_create_from_pixels(width, height, pixels.data());
}

// Ignores a number that is not in use. The slot is emptied even when the device is already gone.
void texture_free(int id) {
  if (!texture_valid(id)) return;
  if (Device3D* device = d3d_device()) device->free_texture(g_textures[id].texture);
  g_textures[id] = RTexture{};
}

bool texture_valid(int id) { return id >= 0 && id < static_cast<int>(g_textures.size()) && g_textures[id].exists; }

const RTexture* texture_get(int id) { return texture_valid(id) ? &g_textures[id] : nullptr; }

double texture_width_fraction(int id) { return texture_valid(id) ? u_max(g_textures[id]) : 1.0; }
double texture_height_fraction(int id) { return texture_valid(id) ? v_max(g_textures[id]) : 1.0; }

void texture_draw(int id, double x, double y) {
  const RTexture* t = texture_get(id);
  if (!t) return;
  Corner c[4];
  // The quad runs from half a pixel before the position: 32 pixels at x 10 span 9.5 to 41.5,
  // around the whole coordinates 10 to 41.
  place(c, x, y, -0.5, -0.5, t->image_width - 0.5, t->image_height - 0.5, 0);
  draw_quad(*t, c, 0xFFFFFFFFu, 0, 0, u_max(*t), v_max(*t));
}

void texture_draw_transformed(int id, int colour, double alpha, double x, double y, double xscale, double yscale,
                              double angle, double xorigin, double yorigin) {
  const RTexture* t = texture_get(id);
  if (!t) return;
  // The origin is scaled with the image but the half pixel is not: xscale 2, origin 16 and width
  // 32 give -32.5 to 31.5. A negative scale puts right before left and so mirrors the image.
  const double left = -xscale * xorigin - 0.5, top = -yscale * yorigin - 0.5;
  Corner c[4];
  place(c, x, y, left, top, left + xscale * t->image_width, top + yscale * t->image_height, angle);
  draw_quad(*t, c, vertex_colour(colour, alpha), 0, 0, u_max(*t), v_max(*t));
}

void texture_draw_part(int id, int colour, double alpha, double left, double top, double width, double height,
                       double x, double y, double xscale, double yscale, double angle) {
  const int colours[4] = {colour, colour, colour, colour};
  texture_draw_general(id, colours, alpha, left, top, width, height, x, y, xscale, yscale, angle);
}

void texture_draw_general(int id, const int colours[4], double alpha, double left, double top, double width,
                          double height, double x, double y, double xscale, double yscale, double angle) {
  const RTexture* t = texture_get(id);
  if (!t) return;
  Corner c[4];
  place(c, x, y, -0.5, -0.5, xscale * width - 0.5, yscale * height - 0.5, angle);
  std::uint32_t argb[4];
  for (int i = 0; i < 4; ++i) argb[i] = vertex_colour(colours[i], alpha);
  // Divided by the texture's size, not the image's: left 32 and width 32 in a texture 128 wide
  // give 0.25 to 0.5.
  draw_quad(*t, c, argb, left / t->texture_width, top / t->texture_height, (left + width) / t->texture_width,
            (top + height) / t->texture_height);
}

// Repeats the image over the area in the chosen directions; a direction that does not repeat gets
// a single row or column at the given position.
void texture_draw_tiled(int id, int colour, double alpha, double x, double y, double xscale, double yscale,
                        double xorigin, double yorigin, bool hrepeat, bool vrepeat, const RTileArea& area) {
  const RTexture* t = texture_get(id);
  if (!t) return;
  const int tw = round_even(t->image_width * xscale), th = round_even(t->image_height * yscale);
  // first_tile divides by these and the loops step by them, so a zero would fail there. Negative
  // scales end here too and draw nothing.
  if (tw < 1 || th < 1) return;
  const std::uint32_t argb = vertex_colour(colour, alpha);
  const double left = -xscale * xorigin - 0.5, top = -yscale * yorigin - 0.5;
  const double right = left + xscale * t->image_width, bottom = top + yscale * t->image_height;
  // Worked out once, since each column starts at the same height.
  const int y0 = first_tile(round_even(y), th, vrepeat, area.top);
  for (int cx = first_tile(round_even(x), tw, hrepeat, area.left); area.left + area.width > cx; cx += tw) {
    for (int cy = y0; area.top + area.height > cy; cy += th) {
      Corner c[4];
      place(c, cx, cy, left, top, right, bottom, 0);
      draw_quad(*t, c, argb, 0, 0, u_max(*t), v_max(*t));
      if (!vrepeat) break;
    }
    if (!hrepeat) break;
  }
}

double texture_exists(double id) { return texture_valid(round_even(id)); }
// Despite the name this is the image's share of the texture, not a width in pixels; a missing
// texture gives 1.
double texture_get_width(double id) { return texture_width_fraction(round_even(id)); }
double texture_get_height(double id) { return texture_height_fraction(round_even(id)); }

// Like the two setters below, records the flag in the device state and then has all texture states
// applied.
void texture_set_interpolation(double linear) {
  d3d_state().states.interpolation = flag(linear);
  d3d_apply_texture_states();
}

void texture_set_blending(double blend) {
  d3d_state().states.texture_blending = flag(blend);
  d3d_apply_texture_states();
}

void texture_set_repeat(double repeat) {
  d3d_state().states.texture_repeat = flag(repeat);
  d3d_apply_texture_states();
}

void texture_preload(double id) {
  Device3D* device = d3d_device();
  if (device && texture_valid(round_even(id))) device->preload_texture(g_textures[round_even(id)].texture);
}

void texture_set_priority(double id, double priority) {
  Device3D* device = d3d_device();
  if (device && texture_valid(round_even(id)))
    device->set_texture_priority(g_textures[round_even(id)].texture, round_even(priority));
}

}  // namespace vx
