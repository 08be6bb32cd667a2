// The monitor's display mode: queries, changes for the running program only (each
// followed by a device reset), tests, and the mouse in screen coordinates.
#pragma once

#include "platform/device3d_window.h"

namespace vx {

// Asks for a mode with the fields of at least 1 set; the device is reset after a
// change. Returns whether the mode was set.
bool display_change(const DisplayModeRequest& request);
bool display_test(const DisplayModeRequest& request);

double display_get_width();
double display_get_height();
double display_get_colordepth();
double display_get_frequency();
double display_set_size(double w, double h);
double display_set_colordepth(double depth);
double display_set_frequency(double frequency);
double display_set_all(double w, double h, double frequency, double depth);
double display_test_all(double w, double h, double frequency, double depth);
void display_reset();
double display_mouse_get_x();
double display_mouse_get_y();
void display_mouse_set(double x, double y);

}  // namespace vx
