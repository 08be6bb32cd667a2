/*
 * Passes display-mode queries, mode changes and screen-coordinate mouse access to the platform
 * window. The window is looked up on every call; without one, queries return the fields of a
 * default DisplayMode and changes do nothing. The setters pack their arguments into one request,
 * with 0 for the fields they leave alone, and go through display_change, which also resets the
 * device.
 */
#include "graphics/graphics_display.h"

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_window.h"

namespace vx {

namespace {

PlatformWindow* window() { return window_state().window; }

DisplayMode mode() { return window() ? window()->display_mode() : DisplayMode{}; }

DisplayModeRequest request(double w, double h, double frequency, double depth) {
  // Depth comes before frequency in the request, the reverse of the parameter order.
  return DisplayModeRequest{round_even(w), round_even(h), round_even(depth), round_even(frequency)};
}

}  // namespace

bool display_change(const DisplayModeRequest& r) {
  if (!window()) return false;
  const bool changed = window()->change_display_mode(r, false);
  // The reset runs whether or not the mode was set; the return value reports the mode alone.
  d3d_reset_device();
  return changed;
}

bool display_test(const DisplayModeRequest& r) { return window() && window()->change_display_mode(r, true); }

double display_get_width() { return mode().width; }
double display_get_height() { return mode().height; }
double display_get_colordepth() { return mode().bits_per_pixel; }
double display_get_frequency() { return mode().frequency; }

double display_set_size(double w, double h) { return display_change(request(w, h, 0, 0)); }
double display_set_colordepth(double depth) { return display_change(request(0, 0, 0, depth)); }
double display_set_frequency(double frequency) { return display_change(request(0, 0, frequency, 0)); }
double display_set_all(double w, double h, double frequency, double depth) {
  return display_change(request(w, h, frequency, depth));
}
double display_test_all(double w, double h, double frequency, double depth) {
  return display_test(request(w, h, frequency, depth));
}

void display_reset() {
  if (!window()) return;
  // The old mode comes back first, so that the device is reset for the mode it will run in.
  window()->restore_display_mode();
  d3d_reset_device();
}

double display_mouse_get_x() {
  int x = 0, y = 0;
  if (window()) window()->mouse_position(&x, &y);
  return x;
}
double display_mouse_get_y() {
  int x = 0, y = 0;
  if (window()) window()->mouse_position(&x, &y);
  return y;
}
void display_mouse_set(double x, double y) {
  if (window()) window()->set_mouse_position(round_even(x), round_even(y));
}

}  // namespace vx
