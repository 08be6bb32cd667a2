#include "graphics/graphics_sync.h"

#include "graphics/graphics_d3d.h"

namespace vx {

void set_synchronization(double enable) {
  RDeviceState& d3d = d3d_state();
  d3d.vsync = enable >= 0.5;
  // The swap waits for the blank itself, for every present and present again.
  if (d3d.device) d3d.device->set_swap_interval(d3d.vsync);
}

void screen_wait_vsync() {
  if (Device3D* device = d3d_device()) device->wait_vertical_blank();
}

}  // namespace vx
