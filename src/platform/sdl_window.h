// The game window on SDL2, with an OpenGL-capable surface for the device.
#pragma once

#include <string>

#include "platform/device3d_window.h"

// Declared here so that users of this header need not include SDL's own.
struct SDL_Window;
struct SDL_Cursor;

namespace vx {

// Owns its SDL window and the cursor it last created.
class SdlWindow final : public PlatformWindow {
 public:
  // Takes over `window`, which the destructor destroys; the caller must not destroy it too.
  explicit SdlWindow(SDL_Window* window);
  ~SdlWindow() override;
  // Lent only; the pointer is valid as long as this object.
  SDL_Window* handle() const { return window_; }

  std::unique_ptr<Device3D> create_device(bool depth_buffer) override;
  WindowRect client_rect() const override;
  void set_client_rect(const WindowRect& rect) override;
  int frame_width() const override;
  int frame_height() const override;
  void set_style(const WindowStyle& style) override;
  void set_minimum_client_size(int width, int height) override;
  void set_visible(bool visible) override;
  void set_stay_on_top(bool on_top) override;
  void set_caption(const std::string& caption_utf8) override;
  std::int64_t native_id() const override;
  void set_application_title(const std::string& title_utf8) override;
  void set_cursor(int cursor) override;

  int screen_width() const override;
  int screen_height() const override;
  DisplayMode display_mode() const override;
  bool change_display_mode(const DisplayModeRequest& request, bool test_only) override;
  void restore_display_mode() override;

  void mouse_position(int* x, int* y) const override;
  void set_mouse_position(int x, int y) override;

 private:
  int display_index() const;
  SDL_Window* window_;
  // Null until set_cursor() first creates one.
  SDL_Cursor* cursor_ = nullptr;
  // The last state asked for through set_style().
  bool fullscreen_ = false;
  // True between a successful switch by change_display_mode() and restore_display_mode(); decides
  // which kind of full screen is used.
  bool mode_changed_ = false;
};

}  // namespace vx
