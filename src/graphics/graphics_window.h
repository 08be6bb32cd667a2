// The game window: style, placement, the drawing region and its scaling into the
// client area, and the mapping of the mouse from the window to the region, the
// views and the room. The mapping rules are pure functions; the window itself is
// reached through the platform's PlatformWindow.
#pragma once

#include <string>

#include "platform/device3d.h"
#include "platform/device3d_window.h"

namespace vx {

// One view as room drawing registers it: the room rectangle it shows, the port of
// the region it shows it in, and its angle in degrees.
struct RViewSlot {
  bool used = false;
  double view_x = 0, view_y = 0, view_width = 0, view_height = 0;
  double port_x = 0, port_y = 0, port_width = 0, port_height = 0;
  double angle = 0;
};

constexpr int kViewSlots = 32;

struct RViewSlots {
  RViewSlot slot[kViewSlots];
  int used_count = 0;
};

struct RPoint {
  int x = 0, y = 0;
  bool operator==(const RPoint&) const = default;
};

// Rounding to the nearest integer, ties to even.
int round_even(double value);

// Where the region (rw x rh) is shown in a client area of cw x ch at the given
// scale: 0 stretches, negative keeps the aspect ratio, positive is a fixed factor.
DeviceRect region_dest_rect(int cw, int ch, int rw, int rh, double scale);

// Client geometry and region as the mapping functions see them.
struct RRegionGeometry {
  int client_x = 0, client_y = 0, client_width = 0, client_height = 0;
  int region_width = 0, region_height = 0;
  double scale = 1;
};
// A screen point to the region, and back.
RPoint window_to_region(const RRegionGeometry& g, double mx, double my);
RPoint region_to_window(const RRegionGeometry& g, double rx, double ry);
// A region point to the room through one view, and back (rotation about the view's centre).
RPoint region_to_view(const RViewSlot& slot, double rx, double ry);
RPoint view_to_region(const RViewSlot& slot, double x, double y);
// A region point to the room through the view under it (highest index wins).
RPoint region_to_room(const RViewSlots& views, double rx, double ry);

// The window module's state (one for the program).
struct RWindowState {
  PlatformWindow* window = nullptr;
  bool fullscreen = false;
  bool show_border = true;
  bool show_icons = true;
  bool sizeable = false;
  bool stay_on_top = false;
  bool visible = true;
  int cursor = 0;
  int color = 0;  // game colour of the client area outside the region
  std::string caption;
  WindowRect client{0, 0, 640, 480};  // remembered windowed client area
  int frame_width = 0, frame_height = 0;
  int region_width = 640, region_height = 480;
  double region_scale = 1.0;
  // The window has been fitted to the region since the device set it (at creation the
  // region changes without the window), so the first room always fits the window.
  bool region_adapted = false;
  bool style_changing = false;
  RViewSlots views;
};

RWindowState& window_state();
// Hands the game window to the module (start-up); null detaches it.
void window_attach(PlatformWindow* window);
// Client geometry of the window as it is now, with the region and scale.
RRegionGeometry window_geometry();
// Where the region is shown in the client area now.
DeviceRect window_dest_rect();
// Repaints: the bands in the window colour and the last frame again.
void window_paint();

// For room drawing: register or clear view slot `index` (0..31).
void window_register_view(int index, const RViewSlot& slot);
void window_clear_view(int index);

// The built-in functions of the window (arguments as the game passes them).
void window_set_visible(double visible);
double window_get_visible();
void window_set_fullscreen(double fullscreen);
double window_get_fullscreen();
void window_set_showborder(double show);
double window_get_showborder();
void window_set_showicons(double show);
double window_get_showicons();
void window_set_stayontop(double on_top);
double window_get_stayontop();
void window_set_sizeable(double sizeable);
double window_get_sizeable();
void window_set_caption(const std::string& caption);
std::string window_get_caption();
// Sets the cursor; -1 hides it. Returns whether the cursor is shown (the
// settings' show_cursor follows it).
bool window_set_cursor(double cursor);
double window_get_cursor();
void window_set_color(double color);
double window_get_color();
void window_set_position(double x, double y);
void window_set_size(double w, double h);
void window_set_rectangle(double x, double y, double w, double h);
void window_center();
void window_default();
double window_get_x();
double window_get_y();
double window_get_width();
double window_get_height();
void window_set_region_size(double w, double h, double adapt);
double window_get_region_width();
double window_get_region_height();
void window_set_region_scale(double scale, double adapt);
double window_get_region_scale();
double window_mouse_get_x();
double window_mouse_get_y();
void window_mouse_set(double x, double y);
double window_view_mouse_get_x(double id);
double window_view_mouse_get_y(double id);
void window_view_mouse_set(double id, double x, double y);
double window_views_mouse_get_x();
double window_views_mouse_get_y();
void window_views_mouse_set(double x, double y);
// The mouse position in the room, as input reads it.
RPoint window_mouse_room_position();

}  // namespace vx
