// The game window and its device for in-process tests: headless (nothing shown, real
// OpenGL), every message box answered with its default.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "platform/window_system.h"

namespace vx::testing {

// Opens the window and creates the device as start-up does; a failure fails the test.
inline void open_headless_display(const RGraphicsSetup& setup = {}) {
  platform_select_drivers(true);
  set_message_boxes_headless(true);
  std::string error;
  ASSERT_TRUE(graphics_open_window(&error)) << error;
  ASSERT_TRUE(graphics_prepare(setup));
}

}  // namespace vx::testing
