// The game window as the platform offers it: client geometry, style flags,
// caption, cursor, the monitor's display modes and the global mouse. The window
// logic (region scaling, placement rules) sits above it and never sees the
// window system itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device3d.h"

namespace vx {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  int frequency = 0;  // 0 when unknown
  bool operator==(const DisplayMode&) const = default;
};

// A mode change: fields of 0 or less are left as they are.
struct DisplayModeRequest {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  int frequency = 0;
};

enum class BorderStyle { None, Single, Sizeable };

struct WindowStyle {
  bool fullscreen = false;
  BorderStyle border = BorderStyle::Single;
  bool system_menu = true;
  bool minimize = true;
  bool maximize = false;
  bool operator==(const WindowStyle&) const = default;
};

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;

  // Creates the 3D device that draws into this window, with a back buffer as large
  // as the desktop; null on failure.
  virtual std::unique_ptr<Device3D> create_device(bool depth_buffer) = 0;

  virtual WindowRect client_rect() const = 0;  // screen pixels
  // Places the client area; in full screen the window covers the whole screen.
  virtual void set_client_rect(const WindowRect& rect) = 0;
  // Outer size minus client size (the decorations).
  virtual int frame_width() const = 0;
  virtual int frame_height() const = 0;
  virtual void set_style(const WindowStyle& style) = 0;
  // Smallest client size the user may resize to (0 for no limit).
  virtual void set_minimum_client_size(int width, int height) = 0;
  virtual void set_visible(bool visible) = 0;
  virtual void set_stay_on_top(bool on_top) = 0;
  virtual void set_caption(const std::string& caption_utf8) = 0;
  // The window system's own id of the window (the X window id); 0 where there is none.
  virtual std::int64_t native_id() const { return 0; }
  // The program's name as a task bar shows it.
  virtual void set_application_title(const std::string& title_utf8) { (void)title_utf8; }
  // Cursor by the platform's cursor number; -1 hides it.
  virtual void set_cursor(int cursor) = 0;

  // The monitor.
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  virtual DisplayMode display_mode() const = 0;
  virtual bool change_display_mode(const DisplayModeRequest& request, bool test_only) = 0;
  virtual void restore_display_mode() = 0;

  // The mouse in screen pixels.
  virtual void mouse_position(int* x, int* y) const = 0;
  virtual void set_mouse_position(int x, int y) = 0;
};

}  // namespace vx
