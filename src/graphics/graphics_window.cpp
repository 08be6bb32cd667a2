/*
 * Maps points between screen, region, views and room, and keeps the window's style, placement and
 * region scaling in one shared state, g_window. The mapping functions work only on their
 * arguments; the built-in functions feed them the live client rectangle and the registered view
 * slots. A setter that changes style or placement stores the current geometry, edits the state,
 * then pushes it to the platform window through apply_style. That order matters, because
 * apply_style writes the remembered rectangle back to the window.
 */
#include "graphics/graphics_window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "base/text_encoding.h"
#include "graphics/graphics_d3d.h"

namespace vx {

// NaN becomes 0 and values beyond the int range are clamped, because casting such a double to int
// is undefined. Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int round_even(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);  // the default rounding mode: ties to even
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// A negative scale takes the smaller of the two ratios, so the whole region fits. With a 1000 x
// 600 client, a 640 x 480 region and scale -1, the ratios are 1.5625 and 1.25, and the result is
// {100, 0, 900, 600}.
DeviceRect region_dest_rect(int cw, int ch, int rw, int rh, double scale) {
  if (scale == 0) return DeviceRect{0, 0, cw, ch};
  if (scale < 0) scale = std::min(static_cast<double>(cw) / rw, static_cast<double>(ch) / rh);
  const int width = round_even(scale * rw), height = round_even(scale * rh);
  // C++ division truncates toward zero: a region larger than the client gets a negative offset
  const int left = (cw - width) / 2, top = (ch - height) / 2;
  return DeviceRect{left, top, left + width, top + height};
}

namespace {

// The effective scale and the offset of the region in the client area; false when
// the scale is 0 (stretched).
bool fixed_scale(const RRegionGeometry& g, double* s, int* dx, int* dy) {
  if (g.scale == 0) return false;
  *s = g.scale > 0 ? g.scale
                   : std::min(static_cast<double>(g.client_width) / g.region_width,
                              static_cast<double>(g.client_height) / g.region_height);
  *dx = (g.client_width - round_even(g.region_width * *s)) / 2;
  *dy = (g.client_height - round_even(g.region_height * *s)) / 2;
  return true;
}

// The right and bottom edges are excluded, so two views that touch never both claim a point on the
// shared edge.
bool view_contains(const RViewSlot& v, const RPoint& p) {
  return v.view_x <= p.x && p.x < v.view_x + v.view_width && v.view_y <= p.y && p.y < v.view_y + v.view_height;
}

bool maps_through(const RViewSlot& v) { return v.used && v.view_width != 0 && v.port_width != 0; }

}  // namespace

// Subtracts the client origin and the centring offset, then divides by the scale. With a 1000 x
// 600 client at (50, 40), a 640 x 480 region and scale -1, the scale is 1.25 and the offset (100,
// 0), so screen point (650, 340) maps to region point (400, 240).
RPoint window_to_region(const RRegionGeometry& g, double mx, double my) {
  double s = 0;
  int dx = 0, dy = 0;
  if (!fixed_scale(g, &s, &dx, &dy)) {
    return {round_even((mx - g.client_x) * g.region_width / std::max(g.client_width, 1)),
            round_even((my - g.client_y) * g.region_height / std::max(g.client_height, 1))};
  }
  // The fitted scale is 0 when the client width or height is 0; this avoids the division below.
  if (s == 0) return {0, 0};
  return {round_even((mx - g.client_x - dx) / s), round_even((my - g.client_y - dy) / s)};
}

// Inverse of window_to_region up to rounding: in the example there, region point (400, 240) scales
// to (500, 300) and returns to (650, 340).
RPoint region_to_window(const RRegionGeometry& g, double rx, double ry) {
  double s = 0;
  int dx = 0, dy = 0;
  if (!fixed_scale(g, &s, &dx, &dy)) {
    return {g.client_x + round_even(rx * std::max(g.client_width, 1) / std::max(g.region_width, 1)),
            g.client_y + round_even(ry * std::max(g.client_height, 1) / std::max(g.region_height, 1))};
  }
  return {g.client_x + dx + round_even(rx * s), g.client_y + dy + round_even(ry * s)};
}

// Scales the point from port to view size, then turns it about the view's centre. For a 320 x 240
// view at (0, 0) in a 640 x 480 port at (0, 0) with angle 90, region point (640, 240) scales to
// (320, 120), lies (160, 0) from the centre and lands on (160, 280).
RPoint region_to_view(const RViewSlot& v, double rx, double ry) {
  if (!maps_through(v)) return {round_even(rx), round_even(ry)};
  const double a = (rx - v.port_x) * v.view_width / v.port_width;
  const double b = (ry - v.port_y) * v.view_height / v.port_height;
  if (std::abs(v.angle) < 0.01) return {round_even(a + v.view_x), round_even(b + v.view_y)};
  const double a2 = a - v.view_width / 2, b2 = b - v.view_height / 2;
  // Degrees become radians with the sign reversed. view_to_region uses the same t with the signs
  // of the sine terms swapped, so both must change together.
  const double t = -v.angle * std::numbers::pi / 180;
  return {round_even(std::cos(t) * a2 + std::sin(t) * b2 + v.view_width / 2 + v.view_x),
          round_even(v.view_height / 2 + v.view_y - std::sin(t) * a2 + std::cos(t) * b2)};
}

// Runs the steps of region_to_view backwards, rotation first and port scaling last: (160, 280) in
// that example returns to (640, 240).
RPoint view_to_region(const RViewSlot& v, double x, double y) {
  if (!maps_through(v)) return {round_even(x), round_even(y)};
  double a = x - v.view_x, b = y - v.view_y;
  if (std::abs(v.angle) >= 0.01) {
    // undo the rotation about the view's centre
    const double t = -v.angle * std::numbers::pi / 180;
    const double p = a - v.view_width / 2, q = b - v.view_height / 2;
    a = std::cos(t) * p - std::sin(t) * q + v.view_width / 2;
    b = std::sin(t) * p + std::cos(t) * q + v.view_height / 2;
  }
  return {round_even(a * v.port_width / v.view_width + v.port_x), round_even(b * v.port_height / v.view_height + v.port_y)};
}

// Returns the first mapped point that falls inside its own view. If none does, the result is the
// mapping through the lowest used slot, since each pass overwrites it; with no used view it is the
// rounded region point.
RPoint region_to_room(const RViewSlots& views, double rx, double ry) {
  RPoint result{round_even(rx), round_even(ry)};
  if (views.used_count == 0) return result;
  for (int i = kViewSlots - 1; i >= 0; --i) {
    const RViewSlot& v = views.slot[i];
    if (!v.used) continue;
    result = region_to_view(v, rx, ry);
    if (view_contains(v, result)) return result;
  }
  return result;
}

// --- the window -----------------------------------------------------------------

namespace {

RWindowState g_window;

// Game booleans arrive as doubles; 0.5 and above counts as true, and NaN as false.
bool flag(double value) { return value >= 0.5; }

// Remembers the windowed geometry before a change, so that leaving full screen
// restores it.
void store_geometry() {
  // In full screen the live rectangle isn't the windowed one, and during a style change it may be
  // in transition; storing either would lose the geometry to restore.
  if (!g_window.window || g_window.fullscreen || g_window.style_changing) return;
  g_window.client = g_window.window->client_rect();
  g_window.frame_width = g_window.window->frame_width();
  g_window.frame_height = g_window.window->frame_height();
}

// While the scale is fixed the client area may not shrink below the scaled region.
void update_minimum_size() {
  if (!g_window.window) return;
  if (g_window.region_scale > 0)
    g_window.window->set_minimum_client_size(round_even(g_window.region_width * g_window.region_scale),
                                             round_even(g_window.region_height * g_window.region_scale));
  else
    g_window.window->set_minimum_client_size(0, 0);
}

void apply_style() {
  if (!g_window.window) return;
  // Makes store_geometry do nothing while the platform calls below run, so the remembered
  // rectangle survives until it is applied.
  g_window.style_changing = true;
  WindowStyle style;
  style.fullscreen = g_window.fullscreen;
  if (g_window.fullscreen) {
    style.border = BorderStyle::None;
    style.system_menu = style.minimize = style.maximize = false;
    g_window.window->set_style(style);
  } else {
    style.border = !g_window.show_border ? BorderStyle::None
                   : g_window.sizeable   ? BorderStyle::Sizeable
                                         : BorderStyle::Single;
    style.system_menu = g_window.show_icons;
    style.minimize = g_window.show_icons;
    style.maximize = g_window.show_icons && g_window.sizeable;
    g_window.window->set_style(style);
    // Whatever is in client wins here, so a caller that skipped store_geometry could move the
    // window back to an old place.
    g_window.window->set_client_rect(g_window.client);
  }
  g_window.style_changing = false;
  update_minimum_size();
}

// Client size with the fixed-scale minimum applied.
void set_client_size(int w, int h) {
  if (g_window.region_scale > 0) {
    w = std::max(w, round_even(g_window.region_width * g_window.region_scale));
    h = std::max(h, round_even(g_window.region_height * g_window.region_scale));
  }
  g_window.client.width = w;
  g_window.client.height = h;
}

int screen_width() { return g_window.window ? g_window.window->screen_width() : 0; }
int screen_height() { return g_window.window ? g_window.window->screen_height() : 0; }

WindowRect current_client() { return g_window.window ? g_window.window->client_rect() : g_window.client; }

RPoint mouse_screen() {
  RPoint p;
  if (g_window.window) g_window.window->mouse_position(&p.x, &p.y);
  return p;
}

void set_mouse_screen(const RPoint& p) {
  if (g_window.window) g_window.window->set_mouse_position(p.x, p.y);
}

RPoint mouse_region() {
  const RPoint m = mouse_screen();
  return window_to_region(window_geometry(), m.x, m.y);
}

// An id outside 0..31 yields a shared unused slot, so the mapping functions hand the point back
// rounded instead of reading past the array.
const RViewSlot& view_slot(double id) {
  static const RViewSlot unused;
  const int i = round_even(id);
  return i >= 0 && i < kViewSlots ? g_window.views.slot[i] : unused;
}

// Adapts the client size to the scaled region: exactly with adapt, else only grown.
void adapt_window(bool adapt) {
  if (g_window.region_scale > 0) {
    const int w = round_even(g_window.region_width * g_window.region_scale);
    const int h = round_even(g_window.region_height * g_window.region_scale);
    // Must come before the new size is written, since it overwrites client with the live
    // rectangle.
    store_geometry();
    if (adapt) {
      g_window.client.width = w;
      g_window.client.height = h;
    } else {
      g_window.client.width = std::max(g_window.client.width, w);
      g_window.client.height = std::max(g_window.client.height, h);
    }
    apply_style();
  }
  // Needed for scales of 0 or below, where apply_style didn't run and an earlier minimum may still
  // be set.
  update_minimum_size();
  window_paint();
}

}  // namespace

RWindowState& window_state() { return g_window; }

void window_attach(PlatformWindow* window) {
  // The window stays hidden while the game loads: its first room shows it.
  g_window.window = window;
  if (window) store_geometry();
}

RRegionGeometry window_geometry() {
  const WindowRect c = current_client();
  return RRegionGeometry{c.x, c.y, c.width, c.height, g_window.region_width, g_window.region_height,
                         g_window.region_scale};
}

DeviceRect window_dest_rect() {
  const WindowRect c = current_client();
  return region_dest_rect(c.width, c.height, g_window.region_width, g_window.region_height, g_window.region_scale);
}

void window_paint() { d3d_present_again(); }

void window_register_view(int index, const RViewSlot& slot) {
  if (index < 0 || index >= kViewSlots) return;
  RViewSlot& s = g_window.views.slot[index];
  // Counted only when the slot was free, so registering a slot again leaves used_count right;
  // region_to_room skips its search when that count is 0.
  if (!s.used) ++g_window.views.used_count;
  s = slot;
  s.used = true;
}

void window_clear_view(int index) {
  if (index < 0 || index >= kViewSlots) return;
  RViewSlot& s = g_window.views.slot[index];
  if (s.used) --g_window.views.used_count;
  s = RViewSlot{};
}

void window_set_visible(double visible) {
  g_window.visible = flag(visible);
  if (g_window.window) g_window.window->set_visible(g_window.visible);
}
double window_get_visible() { return g_window.visible; }

void window_set_fullscreen(double fullscreen) {
  if (flag(fullscreen) == g_window.fullscreen) return;
  // On entering, this must run before the flag changes, because store_geometry does nothing once
  // fullscreen is set. On leaving it does nothing, and apply_style restores the remembered
  // rectangle, including any position or size set meanwhile.
  store_geometry();
  g_window.fullscreen = flag(fullscreen);
  apply_style();
}
double window_get_fullscreen() { return g_window.fullscreen; }

void window_set_showborder(double show) {
  store_geometry();
  g_window.show_border = flag(show);
  apply_style();
}
double window_get_showborder() { return g_window.show_border; }

void window_set_showicons(double show) {
  store_geometry();
  g_window.show_icons = flag(show);
  apply_style();
}
double window_get_showicons() { return g_window.show_icons; }

void window_set_stayontop(double on_top) {
  g_window.stay_on_top = flag(on_top);
  if (g_window.window) g_window.window->set_stay_on_top(g_window.stay_on_top);
}
double window_get_stayontop() { return g_window.stay_on_top; }

void window_set_sizeable(double sizeable) {
  store_geometry();
  g_window.sizeable = flag(sizeable);
  apply_style();
}
double window_get_sizeable() { return g_window.sizeable; }

void window_set_caption(const std::string& caption) {
  g_window.caption = caption;
  // The state keeps the caption in code page 1252, so window_get_caption returns what the game
  // passed; only the platform gets UTF-8.
  if (g_window.window) g_window.window->set_caption(cp1252_to_utf8(caption));
}
std::string window_get_caption() { return g_window.caption; }

bool window_set_cursor(double cursor) {
  g_window.cursor = round_even(cursor);
  if (g_window.window) g_window.window->set_cursor(g_window.cursor);
  return g_window.cursor != -1;
}
double window_get_cursor() { return g_window.cursor; }

void window_set_color(double color) { g_window.color = round_even(color); }
double window_get_color() { return g_window.color; }

void window_set_position(double x, double y) {
  // Fetches the current size first, so that a window the user has resized keeps it while only the
  // position changes.
  store_geometry();
  g_window.client.x = round_even(x);
  g_window.client.y = round_even(y);
  apply_style();
}

void window_set_size(double w, double h) {
  store_geometry();
  set_client_size(round_even(w), round_even(h));
  apply_style();
}

void window_set_rectangle(double x, double y, double w, double h) {
  store_geometry();
  g_window.client.x = round_even(x);
  g_window.client.y = round_even(y);
  set_client_size(round_even(w), round_even(h));
  apply_style();
}

void window_center() {
  // Refreshes the width and height used for centring. A 640 x 480 client on a 1920 x 1080 screen
  // goes to (640, 300).
  store_geometry();
  window_set_position((screen_width() - g_window.client.width) / 2, (screen_height() - g_window.client.height) / 2);
}

void window_default() {
  int w = g_window.region_width, h = g_window.region_height;
  if (g_window.region_scale > 0) {
    w = round_even(w * g_window.region_scale);
    h = round_even(h * g_window.region_scale);
  }
  window_set_rectangle((screen_width() - w) / 2, (screen_height() - h) / 2, w, h);
}

double window_get_x() { return current_client().x; }
double window_get_y() { return current_client().y; }
double window_get_width() { return current_client().width; }
double window_get_height() { return current_client().height; }

void window_set_region_size(double w, double h, double adapt) {
  int rw = round_even(w), rh = round_even(h);
  // A size below 1 after rounding keeps the current one, so w = 0 with h = 600 changes the height
  // alone.
  if (rw < 1) rw = g_window.region_width;
  if (rh < 1) rh = g_window.region_height;
  // the device keeps the same region (cut to the screen)
  if (!d3d_set_region_size(rw, rh)) {
    g_window.region_width = rw;
    g_window.region_height = rh;
  }
  adapt_window(flag(adapt));
}
double window_get_region_width() { return g_window.region_width; }
double window_get_region_height() { return g_window.region_height; }

void window_set_region_scale(double scale, double adapt) {
  g_window.region_scale = scale;
  adapt_window(flag(adapt));
}
double window_get_region_scale() { return g_window.region_scale; }

double window_mouse_get_x() { return mouse_screen().x - current_client().x; }
double window_mouse_get_y() { return mouse_screen().y - current_client().y; }
void window_mouse_set(double x, double y) {
  const WindowRect c = current_client();
  set_mouse_screen({c.x + round_even(x), c.y + round_even(y)});
}

double window_view_mouse_get_x(double id) {
  const RPoint r = mouse_region();
  return region_to_view(view_slot(id), r.x, r.y).x;
}
double window_view_mouse_get_y(double id) {
  const RPoint r = mouse_region();
  return region_to_view(view_slot(id), r.x, r.y).y;
}
void window_view_mouse_set(double id, double x, double y) {
  const RPoint r = view_to_region(view_slot(id), x, y);
  set_mouse_screen(region_to_window(window_geometry(), r.x, r.y));
}

RPoint window_mouse_room_position() {
  const RPoint r = mouse_region();
  return region_to_room(g_window.views, r.x, r.y);
}
double window_views_mouse_get_x() { return window_mouse_room_position().x; }
double window_views_mouse_get_y() { return window_mouse_room_position().y; }
// With no used view the room point is taken as a region point, matching region_to_room.
void window_views_mouse_set(double x, double y) {
  RPoint r{round_even(x), round_even(y)};
  for (const RViewSlot& v : g_window.views.slot) {
    if (v.used) {
      r = view_to_region(v, x, y);  // the lowest used slot
      break;
    }
  }
  set_mouse_screen(region_to_window(window_geometry(), r.x, r.y));
}

}  // namespace vx
