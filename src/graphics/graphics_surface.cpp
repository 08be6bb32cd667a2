/*
 * Lets games draw into numbered render-target textures and then draw, read, save or copy them. A
 * surface is a slot in g_surfaces that refers to a number in the texture list, and a freed slot is
 * reused, so an old number can later mean another surface. Drawing and saving go through usable,
 * which reports a bad number, while the size, pixel, copy and target functions fail without a
 * report. Setting and resetting the target also switch the viewport and projection, so the three
 * have to change together.
 */
#include "graphics/graphics_surface.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_draw_image.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "script/script_host.h"

namespace vx {

namespace {

struct RSurface {
  int texture = -1;  // the render-target texture's number
  int width = 0, height = 0;
  bool exists = false;
};

// Indexed by surface number. Growing the vector can move its entries, so a pointer from usable
// holds only until the next surface_create.
std::vector<RSurface> g_surfaces;
int g_target = -1;
bool g_saved_target = false;  // the back buffer waits while a surface is the target

constexpr int kWhite = 16777215;

int id_of(double id) { return round_even(id); }

// The surface, or null after reporting the error that games see.
const RSurface* usable(double id) {
  if (!surface_valid(id_of(id))) {
    report_error("Trying to use non-existing surface.", false);
    return nullptr;
  }
  return &g_surfaces[id_of(id)];
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

bool surface_valid(int id) { return id >= 0 && id < static_cast<int>(g_surfaces.size()) && g_surfaces[id].exists; }

int surface_current_target() { return g_target; }

// The target is reset first, so that the back buffer is bound again before the textures go. The
// slots stay in the vector but are emptied, and surface_create fills them again from the lowest
// number.
void surface_drop_all() {
  surface_reset_target();
  for (RSurface& s : g_surfaces) {
    if (s.exists) texture_free(s.texture);
    s = RSurface{};
  }
}

std::optional<TBitmap32> surface_read_part(int id, int x, int y, int w, int h) {
  Device3D* device = d3d_device();
  if (!device || !surface_valid(id)) return std::nullopt;
  const RSurface& s = g_surfaces[id];
  const RTexture* t = texture_get(s.texture);
  if (!t) return std::nullopt;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Only what lies right of x and below y remains: x 60 and w 10 on a surface 64 wide give w 4. A
  // start at or past the edge leaves less than 1, and nothing is read.
  w = std::min(w, s.width - x);
  h = std::min(h, s.height - y);
  if (w < 1 || h < 1) return std::nullopt;
  TBitmap32 image(w, h);
  // The right and bottom of the rectangle are exclusive, so it covers exactly the w x h pixels
  // that image has room for.
  if (!device->read_pixels(t->texture, DeviceRect{x, y, x + w, y + h}, image.pixels.data())) return std::nullopt;
  return image;
}

// Takes the lowest free slot, or adds one at the end, and returns its number, or -1 when no
// texture can be made.
double surface_create(double w, double h) {
  auto it = std::find_if(g_surfaces.begin(), g_surfaces.end(), [](const RSurface& s) { return !s.exists; });
  // The number is worked out before emplace_back, which invalidates the iterator.
  const int id = it == g_surfaces.end() ? static_cast<int>(g_surfaces.size()) : static_cast<int>(it - g_surfaces.begin());
  if (it == g_surfaces.end()) g_surfaces.emplace_back();
  const int width = round_even(w), height = round_even(h);
  const int texture = texture_create(width, height, true);
  // The slot is still marked as not existing here, so after a failure the next call finds it free.
  if (texture < 0) return -1;
  g_surfaces[id] = RSurface{texture, width, height, true};
  return id;
}

void surface_free(double id) {
  const int i = id_of(id);
  if (!surface_valid(i)) return;
  // The device must stop drawing into the texture before it is freed.
  if (g_target == i) surface_reset_target();
  texture_free(g_surfaces[i].texture);
  g_surfaces[i] = RSurface{};
}

double surface_exists(double id) { return surface_valid(id_of(id)); }
double surface_get_width(double id) { return surface_valid(id_of(id)) ? g_surfaces[id_of(id)].width : -1; }
double surface_get_height(double id) { return surface_valid(id_of(id)) ? g_surfaces[id_of(id)].height : -1; }
double surface_get_texture(double id) { return surface_valid(id_of(id)) ? g_surfaces[id_of(id)].texture : -1; }

// Makes the surface the render target with a viewport and projection of its own size. Returns
// false without a device, for a missing surface, or when the device refuses the texture.
double surface_set_target(double id) {
  Device3D* device = d3d_device();
  const int i = id_of(id);
  if (!device || !surface_valid(i)) return false;
  // Leaves the viewport and projection alone, so changes made to them since the surface became the
  // target survive.
  if (g_target == i) return true;
  const RTexture* t = texture_get(g_surfaces[i].texture);
  if (!t) return false;
  // Going through the back buffer first means that if the next step fails, the viewport,
  // projection and g_target already agree on the back buffer.
  if (g_target >= 0) surface_reset_target();
  if (!device->set_render_target(t->texture)) return false;
  // Set only after the device accepted the target, since this flag tells surface_reset_target that
  // there is something to undo.
  g_saved_target = true;
  const RSurface& s = g_surfaces[i];
  d3d_set_viewport(0, 0, s.width, s.height);
  d3d_set_projection(0, 0, s.width, s.height, 0);
  g_target = i;
  return true;
}

// May be called with no surface as target: the device is then left alone and only the two
// variables are written. They are also cleared when the device is gone.
void surface_reset_target() {
  Device3D* device = d3d_device();
  if (g_saved_target && device) {
    device->set_render_target(0);
    // the whole region, even if a view was being drawn
    const RWindowState& w = window_state();
    d3d_set_viewport(0, 0, w.region_width, w.region_height);
    d3d_set_projection(0, 0, w.region_width, w.region_height, 0);
  }
  g_saved_target = false;
  g_target = -1;
}

void draw_surface(double id, double x, double y) {
  if (const RSurface* s = usable(id)) texture_draw(s->texture, x, y);
}

void draw_surface_ext(double id, double x, double y, double xscale, double yscale, double rot, double color,
                      double alpha) {
  // The origin is 0, 0, so the surface turns about its top-left corner. The angle comes in degrees
  // and is passed on in radians.
  if (const RSurface* s = usable(id))
    texture_draw_transformed(s->texture, round_even(color), alpha, x, y, xscale, yscale, radians(rot), 0, 0);
}

void draw_surface_stretched(double id, double x, double y, double w, double h) {
  draw_surface_stretched_ext(id, x, y, w, h, kWhite, 1);
}

void draw_surface_stretched_ext(double id, double x, double y, double w, double h, double color, double alpha) {
  const RSurface* s = usable(id);
  // Written as !(w > 0) so that NaN is refused as well as zero and negative sizes.
  if (!s || !(w > 0) || !(h > 0)) return;
  // The size becomes a scale: w 200 for a surface 100 wide gives 2.
  texture_draw_transformed(s->texture, round_even(color), alpha, x, y, w / s->width, h / s->height, 0, 0, 0);
}

void draw_surface_part(double id, double left, double top, double width, double height, double x, double y) {
  draw_surface_part_ext(id, left, top, width, height, x, y, 1, 1, kWhite, 1);
}

void draw_surface_part_ext(double id, double left, double top, double width, double height, double x, double y,
                           double xscale, double yscale, double color, double alpha) {
  if (const RSurface* s = usable(id))
    texture_draw_part(s->texture, round_even(color), alpha, left, top, width, height, x, y, xscale, yscale, 0);
}

void draw_surface_general(double id, double left, double top, double width, double height, double x, double y,
                          double xscale, double yscale, double rot, double c1, double c2, double c3, double c4,
                          double alpha) {
  const RSurface* s = usable(id);
  if (!s) return;
  // The corners run top-left, top-right, bottom-right, bottom-left, the order in which the quad is
  // drawn.
  const int colours[4] = {round_even(c1), round_even(c2), round_even(c3), round_even(c4)};
  texture_draw_general(s->texture, colours, alpha, left, top, width, height, x, y, xscale, yscale, radians(rot));
}

void draw_surface_tiled(double id, double x, double y) { draw_surface_tiled_ext(id, x, y, 1, 1, kWhite, 1); }

void draw_surface_tiled_ext(double id, double x, double y, double xscale, double yscale, double color, double alpha) {
  const RSurface* s = usable(id);
  if (!s) return;
  int width = 0, height = 0;
  tile_area_size(&width, &height);
  // The tiles cover the area from 0, 0 to the size that tile_area_size gives, repeating both ways
  // from x, y.
  texture_draw_tiled(s->texture, round_even(color), alpha, x, y, xscale, yscale, 0, 0, true, true,
                     RTileArea{0, 0, static_cast<double>(width), static_cast<double>(height)});
}

void surface_save(double id, const std::string& fname) {
  // A bad number is reported here and goes no further, so the check in surface_save_part does not
  // report it twice.
  if (const RSurface* s = usable(id)) surface_save_part(id, fname, 0, 0, s->width, s->height);
}

void surface_save_part(double id, const std::string& fname, double x, double y, double w, double h) {
  if (!usable(id)) return;
  if (fname.empty()) {
    report_error("Trying to save surface to empty image file name.", false);
    return;
  }
  // When nothing can be read, for example because the part lies right of the surface, no file is
  // written and no error is reported.
  if (auto image = surface_read_part(id_of(id), round_even(x), round_even(y), round_even(w), round_even(h)))
    save_image_file(fname, std::move(*image));
}

double surface_getpixel(double id, double x, double y) {
  const auto image = surface_read_part(id_of(id), round_even(x), round_even(y), 1, 1);
  // A failed read gives 0, which a caller can't tell from a black pixel.
  if (!image) return 0;
  const std::uint32_t c = image->pixels[0];
  // Red goes in the low byte and alpha is dropped: red 10, green 20, blue 30 give 10 + 5120 +
  // 1966080 = 1971210.
  return pixel_red(c) | pixel_green(c) << 8 | pixel_blue(c) << 16;
}

void surface_copy(double destination, double x, double y, double source) {
  const int src = id_of(source);
  // Checked here because the slot is indexed below for its size.
  if (!surface_valid(src)) return;
  surface_copy_part(destination, x, y, source, 0, 0, g_surfaces[src].width, g_surfaces[src].height);
}

// Copies pixels between surfaces after cutting the rectangle to both. Source and destination move
// by the same amount, so each pixel that remains lands where it would have without the cut.
void surface_copy_part(double destination, double x, double y, double source, double xs, double ys, double ws,
                       double hs) {
  Device3D* device = d3d_device();
  const int dst = id_of(destination), src = id_of(source);
  if (!device || !surface_valid(dst) || !surface_valid(src)) return;
  int dx = round_even(x), dy = round_even(y), sx = round_even(xs), sy = round_even(ys);
  int w = round_even(ws), h = round_even(hs);
  const RSurface& from = g_surfaces[src];
  const RSurface& to = g_surfaces[dst];
  // a negative source offset shifts the destination; a negative destination the source
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  // For instance sy -10, dy 0 and h 50 become sy 0, dy 10 and h 40.
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min(w, from.width - sx);
  h = std::min(h, from.height - sy);
  // Done after the cut to the source: sx grows by what w loses, so the right edge sx + w stays
  // inside the source.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min(w, to.width - dx);
  h = std::min(h, to.height - dy);
  if (w < 1 || h < 1) return;
  const RTexture* a = texture_get(from.texture);
  const RTexture* b = texture_get(to.texture);
  if (a && b) device->copy_rect(a->texture, DeviceRect{sx, sy, sx + w, sy + h}, b->texture, dx, dy);
}

}  // namespace vx
