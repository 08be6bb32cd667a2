// The game's one 3D device: creation and reset with the mirrored render states,
// the region of the back buffer that is shown, presenting, viewport and projection,
// and capturing the region (screen_save, draw_getpixel).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "graphics/bitmap32.h"
#include "platform/device3d.h"
#include "platform/device3d_window.h"

namespace vx {

// Render states that the device forgets on a reset; the drawing modules change
// them here and call the matching apply function.
struct RRenderStates {
  int blend_source = 5;  // source alpha
  int blend_dest = 6;    // inverse source alpha
  bool culling = false;
  bool lighting = false;
  bool smooth_shading = true;
  bool hidden_surfaces = true;
  bool fog_enabled = false;
  int fog_color = 0;
  float fog_start = 0, fog_end = 1;
  bool interpolation = false;
  bool texture_blending = true;
  bool texture_repeat = false;
};

struct RDeviceState {
  std::unique_ptr<Device3D> device;  // absent until start-up creates it
  PlatformWindow* window = nullptr;
  DeviceCaps caps;
  bool vsync = false;
  bool mode_3d = false;
  bool perspective = true;
  double drawing_depth = 0;  // the z of 2D drawing in 3D mode
  RRenderStates states;
};

RDeviceState& d3d_state();
Device3D* d3d_device();

// Creates the device for the window with the requested region (cut to the
// screen); shows the failure's message and returns false.
bool d3d_create_device(PlatformWindow& window, int width, int height, bool vsync);
// Resets after a display-mode change or a lost frame; surfaces are dropped. Silent.
bool d3d_reset_device();
void d3d_release_device();

// Cuts the region to the screen, stores it and shows the whole region; false
// without a device.
bool d3d_set_region_size(int width, int height);

void d3d_begin_scene();
// Ends the scene and shows the frame (a failed present resets the device).
void d3d_present();
// Shows the back buffer again, without ending a scene or resetting.
void d3d_present_again();

void d3d_set_viewport(int x, int y, int width, int height);
// The 2D projection of a view or target: orthographic, or perspective in 3D mode
// with the perspective flag.
void d3d_set_projection(double x, double y, double width, double height, double angle);
void d3d_set_projection_ortho(double x, double y, double width, double height, double angle);
void d3d_set_projection_perspective(double x, double y, double width, double height, double angle);

// Pushes every mirrored state to the device, in the order the device needs them.
void d3d_apply_render_states();
void d3d_apply_blend();
void d3d_apply_hidden();
void d3d_apply_culling();
void d3d_apply_lighting();
void d3d_apply_shading();
void d3d_apply_fog();
void d3d_apply_texture_states();

// The region's (x, y, w, h) cut to the region, as a 32-bit image; nothing when
// the rectangle is empty or cannot be read.
std::optional<TBitmap32> d3d_capture(int x, int y, int width, int height);
// Writes an image as ".png" (any case; opaque) or as a Windows bitmap otherwise.
bool save_image_file(const std::string& fname, TBitmap32 image);

// Room drawing for screen_redraw, installed by the room module.
void set_room_draw_hook(void (*draw_room)());
// The view being drawn (for draw_getpixel), installed by the room module.
void set_current_view_hook(int (*current_view)());

// Built-in functions.
void screen_redraw();
void screen_refresh();
void screen_save(const std::string& fname);
void screen_save_part(const std::string& fname, double x, double y, double w, double h);
double draw_getpixel(double x, double y);

// Start-up of the game window and the device from the settings, in the order
// start-up needs them.
struct RGraphicsSetup {
  int scaling = 100;  // percent
  bool sizeable = false;
  bool stay_on_top = false;
  int window_color = 0xFFFFFF;
  bool no_border = false;
  bool no_buttons = false;
  bool fullscreen = false;
  bool vsync = false;
  bool interpolate = false;
};
// Opens the (hidden) game window and hands it to the window module; the display
// mode functions work from then on. False with the reason in *error.
bool graphics_open_window(std::string* error);
// Styles and places the window and creates the device (640 x 480 region); false
// after the failure's message.
bool graphics_prepare(const RGraphicsSetup& setup);
// Releases the device, restores the display mode and closes the window.
void graphics_shutdown();

}  // namespace vx
