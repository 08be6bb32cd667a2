/*
 * Keeps the one 3D device and its window, and turns the stored render states, the view and the
 * projection into calls on that device. graphics_open_window has to come before graphics_prepare,
 * which sets up the window, creates the device and begins the first scene. From then on each frame
 * is ended and shown by d3d_present, and a new scene must be begun before more is drawn. When
 * presenting fails, the device is reset and gets its settings again from the stored states.
 * Capturing and saving read pixels back within the limits of the window's region.
 */
#include "graphics/graphics_d3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "base/message_box.h"
#include "graphics/graphics_matrix.h"
#include "graphics/graphics_surface.h"
#include "graphics/graphics_sync.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "graphics/image_write.h"
#include "platform/window_system.h"
#include "script/script_host.h"

namespace vx {

namespace {

RDeviceState g_d3d;
// Owns the window, while g_d3d.window is only a plain pointer to it. That pointer has to be
// cleared when the window goes.
std::unique_ptr<PlatformWindow> g_platform_window;
// Both hooks stay null until they are set, and each use checks for that.
void (*g_draw_room)() = nullptr;
int (*g_current_view)() = nullptr;

void clear_whole_target_black() {
  Device3D* d = g_d3d.device.get();
  // The viewport is opened to the full back buffer before clearing, so that areas outside the
  // region turn black too. Callers then narrow it again with show_whole_region.
  d->set_viewport(0, 0, d->backbuffer_width(), d->backbuffer_height());
  d->clear(true, true, 0xFF000000u, 1.0f);
}

// The whole region as viewport and projection.
void show_whole_region() {
  const RWindowState& w = window_state();
  d3d_set_viewport(0, 0, w.region_width, w.region_height);
  d3d_set_projection(0, 0, w.region_width, w.region_height, 0);
}

std::uint32_t argb_of(int colour) { return colour_to_pixel(colour, 255); }

void set_view_and_projection(const Matrix4& view, const Matrix4& projection) {
  g_d3d.device->set_transform(TransformKind::View, view);
  g_d3d.device->set_transform(TransformKind::Projection, projection);
}

// Looks along the z axis at the centre of the rectangle from the given eye depth. The angle is in
// degrees and turns only the up vector: 0 gives (0, 1, 0) and 90 gives (-1, 0, 0).
Matrix4 camera(double x, double y, double w, double h, double angle, float eye_z) {
  const double a = angle * std::numbers::pi / 180;
  const Vector3 up{static_cast<float>(std::sin(-a)), static_cast<float>(std::cos(-a)), 0};
  const Vector3 target{static_cast<float>(x + w / 2), static_cast<float>(y + h / 2), 0};
  const Vector3 eye{target.x, target.y, eye_z};
  return matrix_look_at_lh(eye, target, up);
}

bool ends_with_png(const std::string& name) {
  // Without this check the subtraction below would wrap round for a short name, and substr would
  // throw.
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

RDeviceState& d3d_state() { return g_d3d; }
Device3D* d3d_device() { return g_d3d.device.get(); }

bool d3d_create_device(PlatformWindow& window, int width, int height, bool vsync) {
  // One device per window: an earlier one (the loading form's) goes first.
  if (g_d3d.device) d3d_release_device();
  g_d3d.vsync = vsync;
  g_d3d.window = &window;
  RWindowState& w = window_state();
  // The region is never larger than the screen. It is set before the checks below, so it has
  // changed even when the function fails.
  w.region_width = std::min(width, window.screen_width());
  w.region_height = std::min(height, window.screen_height());
  w.region_adapted = false;
  const int depth = window.display_mode().bits_per_pixel;
  if (depth != 16 && depth != 32) {
    show_message(
        "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in your display "
        "properties and run again.");
    return false;
  }
  g_d3d.device = window.create_device(g_d3d.mode_3d);
  if (!g_d3d.device) {
    show_message(
        "Failed to initialize drawing surfaces. Please check that your graphics card meets the minimum requirements "
        "and that your drivers are up-to-date. If your graphics card has little memory, try switching your computer "
        "to a lower resolution.");
    return false;
  }
  // The capabilities must be known before the render states are applied, because the fog setting
  // depends on them.
  g_d3d.caps = g_d3d.device->caps();
  g_d3d.device->set_swap_interval(vsync);
  clear_whole_target_black();
  show_whole_region();
  texture_list_clear();
  d3d_apply_render_states();
  return true;
}

bool d3d_reset_device() {
  if (!g_d3d.device) return false;
  // Render targets live in device memory: every surface goes.
  surface_drop_all();
  // A failed reset is tried once more, and only a second failure is returned to the caller. The
  // surfaces are gone by then in either case.
  if (!g_d3d.device->reset(g_d3d.mode_3d) && !g_d3d.device->reset(g_d3d.mode_3d)) return false;
  g_d3d.caps = g_d3d.device->caps();
  g_d3d.device->set_swap_interval(g_d3d.vsync);
  clear_whole_target_black();
  show_whole_region();
  d3d_apply_render_states();
  return true;
}

// Surfaces and textures are dropped while the device still exists, and the device itself goes
// last.
void d3d_release_device() {
  surface_drop_all();
  texture_list_clear();
  g_d3d.device.reset();
}

bool d3d_set_region_size(int width, int height) {
  if (!g_d3d.device || !g_d3d.window) return false;
  RWindowState& w = window_state();
  // Kept between 1 and the screen size, so a request of 0 or less gives 1 and the projection never
  // gets an empty area.
  w.region_width = std::max(1, std::min(width, g_d3d.window->screen_width()));
  w.region_height = std::max(1, std::min(height, g_d3d.window->screen_height()));
  show_whole_region();
  return true;
}

void d3d_begin_scene() {
  if (g_d3d.device) g_d3d.device->begin_scene();
}

void d3d_present() {
  if (!g_d3d.device) return;
  g_d3d.device->end_scene();
  const RWindowState& w = window_state();
  // A refused present is taken as a lost device, which is reset at once. The picture of this frame
  // is not presented again.
  if (!g_d3d.device->present(DeviceRect{0, 0, w.region_width, w.region_height}, window_dest_rect(), argb_of(w.color)))
    d3d_reset_device();
}

// Shows the picture again without ending the scene, so it can be called in the middle of drawing.
// Unlike d3d_present it ignores a failure.
void d3d_present_again() {
  if (!g_d3d.device) return;
  const RWindowState& w = window_state();
  g_d3d.device->present(DeviceRect{0, 0, w.region_width, w.region_height}, window_dest_rect(), argb_of(w.color));
}

void d3d_set_viewport(int x, int y, int width, int height) {
  if (g_d3d.device) g_d3d.device->set_viewport(x, y, width, height);
}

void d3d_set_projection(double x, double y, double width, double height, double angle) {
  if (g_d3d.mode_3d && g_d3d.perspective)
    d3d_set_projection_perspective(x, y, width, height, angle);
  else
    d3d_set_projection_ortho(x, y, width, height, angle);
}

void d3d_set_projection_ortho(double x, double y, double width, double height, double angle) {
  // With the eye at -16000 and the depth range from 1 to 32000, everything from z -15999 to 16000
  // is visible.
  if (!g_d3d.device) return;
  // The negative height turns y downwards, as in the room.
  set_view_and_projection(camera(x, y, width, height, angle, -16000),
                          matrix_ortho_lh(static_cast<float>(width), static_cast<float>(-height), 1, 32000));
}

void d3d_set_projection_perspective(double x, double y, double width, double height, double angle) {
  if (!g_d3d.device) return;
  // The eye stands as far away as the view is wide, so the plane z = 0 fills the view exactly. For
  // 640 by 480 the near plane at distance 1 measures 1 by 0.75, which grows to 640 by 480 at
  // distance 640.
  set_view_and_projection(camera(x, y, width, height, angle, static_cast<float>(-width)),
                          matrix_perspective_lh(1, static_cast<float>(height / width), 1, 32000));
}

// Sends every stored state again. This is needed after creating or resetting the device, which
// does not know the stored values.
void d3d_apply_render_states() {
  if (!g_d3d.device) return;
  g_d3d.device->set_alpha_blend(true);
  d3d_apply_culling();
  d3d_apply_blend();
  d3d_apply_lighting();
  d3d_apply_shading();
  d3d_apply_hidden();
  d3d_apply_fog();
  d3d_apply_texture_states();
}

void d3d_apply_blend() {
  if (g_d3d.device) g_d3d.device->set_blend_factors(g_d3d.states.blend_source, g_d3d.states.blend_dest);
}

void d3d_apply_hidden() {
  if (!g_d3d.device) return;
  // The stored wish alone is not enough: outside 3D mode the depth test stays off, and drawing
  // order decides what is in front.
  const bool on = g_d3d.states.hidden_surfaces && g_d3d.mode_3d;
  g_d3d.device->set_depth_test(on);
  // pixels of alpha 0 neither draw nor hide what lies behind them
  g_d3d.device->set_alpha_test(on, 0, 5);
}

void d3d_apply_culling() {
  if (g_d3d.device) g_d3d.device->set_cull_mode(g_d3d.states.culling ? CullMode::CounterClockwise : CullMode::None);
}

void d3d_apply_lighting() {
  if (g_d3d.device) g_d3d.device->set_lighting(g_d3d.states.lighting);
}

void d3d_apply_shading() {
  if (g_d3d.device) g_d3d.device->set_shade_mode(g_d3d.states.smooth_shading ? ShadeMode::Gouraud : ShadeMode::Flat);
}

void d3d_apply_fog() {
  if (!g_d3d.device) return;
  RRenderStates& s = g_d3d.states;
  // When the device offers no kind of fog, the stored state itself is switched off, so later reads
  // also see fog as disabled.
  if (s.fog_enabled && !g_d3d.caps.fog_table && !g_d3d.caps.fog_vertex) s.fog_enabled = false;
  g_d3d.device->set_fog(s.fog_enabled, argb_of(s.fog_color), s.fog_start, s.fog_end,
                        !g_d3d.caps.fog_table && g_d3d.caps.fog_range);
}

void d3d_apply_texture_states() {
  if (!g_d3d.device) return;
  g_d3d.device->set_texture_filter(g_d3d.states.interpolation);
  g_d3d.device->set_texture_modulate(g_d3d.states.texture_blending);
  g_d3d.device->set_texture_repeat(g_d3d.states.texture_repeat);
}

std::optional<TBitmap32> d3d_capture(int x, int y, int width, int height) {
  if (!g_d3d.device) return std::nullopt;
  const RWindowState& w = window_state();
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Cuts the area off at the region's edge: in a region 640 wide, x 600 with width 100 leaves 40.
  // An area that lies wholly outside ends up below 1 and gives no image.
  width = std::min(width, w.region_width - x);
  height = std::min(height, w.region_height - y);
  if (width < 1 || height < 1) return std::nullopt;
  TBitmap32 image(width, height);
  if (!g_d3d.device->read_pixels(0, DeviceRect{x, y, x + width, y + height}, image.pixels.data()))
    return std::nullopt;
  return image;
}

// The image is taken by value, so making it opaque for a PNG does not change the caller's copy.
// Any other file name is written as BMP.
bool save_image_file(const std::string& fname, TBitmap32 image) {
  if (ends_with_png(fname)) {
    image.make_opaque();
    return save_png(fname, image);
  }
  return save_bmp(fname, image);
}

void set_room_draw_hook(void (*draw_room)()) { g_draw_room = draw_room; }
void set_current_view_hook(int (*current_view)()) { g_current_view = current_view; }

void screen_redraw() {
  if (g_draw_room) g_draw_room();
  // Presenting ends the scene that is open, so a new one is begun straight after it. The calling
  // code can then go on drawing.
  d3d_present();
  d3d_begin_scene();
}

void screen_refresh() { d3d_present_again(); }

void screen_save(const std::string& fname) {
  const RWindowState& w = window_state();
  screen_save_part(fname, 0, 0, w.region_width, w.region_height);
}

void screen_save_part(const std::string& fname, double x, double y, double w, double h) {
  if (fname.empty()) {
    report_error("Trying to save screen to empty image file name.", false);
    return;
  }
  if (auto image = d3d_capture(round_even(x), round_even(y), round_even(w), round_even(h)))
    save_image_file(fname, std::move(*image));
}

double draw_getpixel(double x, double y) {
  const int view = g_current_view ? g_current_view() : -1;
  RPoint p{round_even(x), round_even(y)};
  // Inside a view the point is given in room coordinates and has to be converted to the region.
  // Without a valid view the rounded point is used as it is.
  if (view >= 0 && view < kViewSlots) p = view_to_region(window_state().views.slot[view], x, y);
  const auto image = d3d_capture(p.x, p.y, 1, 1);
  if (!image) return 0;
  const std::uint32_t c = image->pixels[0];
  // Red goes into the lowest byte, the order of script colours. Red 255, green 128 and blue 0 give
  // 255 + 128 * 256 = 33023.
  return pixel_red(c) | pixel_green(c) << 8 | pixel_blue(c) << 16;
}

bool graphics_open_window(std::string* error) {
  // A second call keeps the window that is already open and counts as success.
  if (g_platform_window) return true;
  g_platform_window = open_platform_window(640, 480);
  if (!g_platform_window) {
    if (error) *error = platform_video_error();
    return false;
  }
  window_attach(g_platform_window.get());
  return true;
}

bool graphics_prepare(const RGraphicsSetup& setup) {
  if (!g_platform_window) return false;
  window_set_region_size(8, 8, 1);
  // The setting is a percentage: 150 becomes a scale of 1.5.
  window_set_region_scale(setup.scaling / 100.0, 0);
  window_set_sizeable(setup.sizeable);
  window_set_stayontop(setup.stay_on_top);
  window_set_color(setup.window_color);
  window_set_showborder(!setup.no_border);
  window_set_showicons(!setup.no_buttons);
  window_set_fullscreen(setup.fullscreen);
  set_synchronization(setup.vsync);
  if (!d3d_create_device(*g_platform_window, 640, 480, setup.vsync)) return false;
  // Creating the device has already applied the texture states with the earlier value, so they are
  // sent again after this change.
  g_d3d.states.interpolation = setup.interpolate;
  d3d_apply_texture_states();
  d3d_begin_scene();
  return true;
}

void graphics_shutdown() {
  // The device goes first, while its window still exists. The window is then detached from the
  // other code and the plain pointer cleared before it is destroyed, so nothing here keeps
  // pointing to it.
  d3d_release_device();
  if (g_platform_window) g_platform_window->restore_display_mode();
  window_attach(nullptr);
  g_d3d.window = nullptr;
  g_platform_window.reset();
}

}  // namespace vx
