// Start-up of the window system: choosing the video and audio drivers (real or
// headless), and opening the game window. Nothing here exposes SDL itself.
#pragma once

#include <memory>
#include <string>

#include "platform/device3d_window.h"

namespace vx {

// Chooses SDL's drivers. Headless: the offscreen video driver (real OpenGL on a
// software rasteriser, nothing shown) and the silent audio driver. Call before
// any SDL subsystem starts (the sound system included).
void platform_select_drivers(bool headless);
bool platform_headless();

// Why the window system cannot be used as chosen ("" when it can): without a
// display and without headless mode, how to run headless.
std::string platform_missing_display_message();

// Starts the video subsystem. Returns "" on success, else the message to show:
// without a display and without headless mode it says how to run headless.
std::string platform_video_init();

// Opens the game window, hidden, ready for a device; null on failure
// (platform_video_error() then says why).
std::unique_ptr<PlatformWindow> open_platform_window(int width, int height);
std::string platform_video_error();

// The main screen's size in pixels, without opening a window; false when the video
// system cannot start.
bool platform_screen_size(int* width, int* height);

// Lets the window system deliver what is pending (repaints, moves) without
// taking input events away from their handlers.
void platform_pump_events();

}  // namespace vx
