// A borderless window that shows a picture painted by the program, without a 3D
// device: the loading form. With a colour key, the pixels of that colour are
// see-through where the window system can shape windows; elsewhere the window
// stays opaque. The cursor is the hour-glass while the window is open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/device3d_window.h"

namespace vx {

class PictureWindow {
 public:
  virtual ~PictureWindow() = default;
  // Shows width x height pixels (0xAARRGGBB, top row first); the window takes
  // that size. With a colour key, the see-through part follows the new picture.
  virtual bool show_picture(const std::uint32_t* pixels, int width, int height) = 0;
  // The whole window's opacity, 0 to 1; false where the window system cannot
  // blend windows.
  virtual bool set_opacity(double opacity) = 0;
  virtual double opacity() const = 0;
  // Whether the colour key really cuts the window (false: opaque fallback).
  virtual bool shaped() const = 0;
  virtual bool bordered() const = 0;
  virtual bool visible() const = 0;
  virtual WindowRect client_rect() const = 0;
};

// Opens the window, hidden, its client area at `rect` (screen pixels). The colour
// key is 0xRRGGBB. Null when the video system cannot open a window.
std::unique_ptr<PictureWindow> open_picture_window(const WindowRect& rect, std::optional<std::uint32_t> colour_key);

}  // namespace vx
