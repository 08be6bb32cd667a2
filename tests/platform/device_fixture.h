// What the device tests share: one headless window for the whole program, and the
// projection that maps pixel coordinates onto a viewport.
#pragma once

#include "platform/device3d.h"
#include "platform/window_system.h"

namespace vx {

// Maps pixel coordinates to the whole viewport of width x height, y down.
inline Matrix4 screen_projection(int width, int height) {
  Matrix4 m;
  m.m[0] = 2.0f / width;
  m.m[5] = -2.0f / height;
  m.m[10] = 1;
  m.m[12] = -1;
  m.m[13] = 1;
  m.m[14] = 0.5f;
  return m;
}

// The headless window (opened on first use, kept to the end); null when it cannot open.
inline PlatformWindow* test_window() {
  static PlatformWindow* window = [] {
    platform_select_drivers(true);
    return open_platform_window(320, 240).release();
  }();
  return window;
}

}  // namespace vx
