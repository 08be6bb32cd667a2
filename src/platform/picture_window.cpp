#include "platform/picture_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/window_system.h"

#ifdef VEXLOR_HAVE_XSHAPE
// X's headers last: they define macros (None, Status) that our headers use as names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace vx {

namespace {

// Cuts the window to the pixels that do not have the key colour (0xRRGGBB), one
// rectangle per run of kept pixels in a row. False where the window system cannot
// shape windows (not X, or X without its shape extension).
bool cut_to_colour_key(SDL_Window* window, const std::uint32_t* pixels, int width, int height, std::uint32_t key) {
#ifdef VEXLOR_HAVE_XSHAPE
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  int event_base = 0, error_base = 0;
  if (!XShapeQueryExtension(display, &event_base, &error_base)) return false;
  std::vector<XRectangle> kept;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      if ((row[x] & 0xFFFFFFu) == key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && (row[x] & 0xFFFFFFu) != key) ++x;
      kept.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y), static_cast<unsigned short>(x - start), 1});
    }
  }
  XShapeCombineRectangles(display, info.info.x11.window, ShapeBounding, 0, 0, kept.data(), static_cast<int>(kept.size()),
                          ShapeSet, YXBanded);
  XFlush(display);
  return true;
#else
  (void)window, (void)pixels, (void)width, (void)height, (void)key;
  return false;
#endif
}

class SdlPictureWindow final : public PictureWindow {
 public:
  SdlPictureWindow(SDL_Window* window, std::optional<std::uint32_t> colour_key)
      : window_(window), colour_key_(colour_key) {
    // The hour-glass while the window is open; the cursor belongs to the program.
    wait_cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (wait_cursor_) SDL_SetCursor(wait_cursor_);
  }
  ~SdlPictureWindow() override {
    SDL_DestroyWindow(window_);
    if (wait_cursor_) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      SDL_FreeCursor(wait_cursor_);
    }
  }

  bool show_picture(const std::uint32_t* pixels, int width, int height) override {
    if (width < 1 || height < 1) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                             width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return false;
    // The shape is cut before the window first shows, so the see-through part is
    // never painted over; it follows every new picture (the bar grows over it).
    if (colour_key_) shaped_ = cut_to_colour_key(window_, pixels, width, height, *colour_key_);
    bool ok = false;
    if (SDL_Surface* target = SDL_GetWindowSurface(window_)) {
      ok = SDL_BlitSurface(source, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(window_) == 0;
    }
    SDL_FreeSurface(source);
    if (!visible_) {
      SDL_ShowWindow(window_);
      visible_ = true;
      // The window system forgets an opacity given before the window first shows;
      // the shape is cut again too, so that it holds however the window was mapped.
      if (opacity_ < 1.0) SDL_SetWindowOpacity(window_, static_cast<float>(opacity_));
      if (colour_key_) shaped_ = cut_to_colour_key(window_, pixels, width, height, *colour_key_);
      // Mapping the window makes its contents go; draw them again once it shows.
      if (SDL_GetWindowSurface(window_)) SDL_UpdateWindowSurface(window_);
    }
    return ok;
  }

  bool set_opacity(double opacity) override {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    return SDL_SetWindowOpacity(window_, static_cast<float>(opacity_)) == 0;
  }
  double opacity() const override {
    float value = 1.0f;
    return SDL_GetWindowOpacity(window_, &value) == 0 ? value : 1.0;
  }
  bool shaped() const override { return shaped_; }
  bool bordered() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_BORDERLESS) == 0; }
  bool visible() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
  WindowRect client_rect() const override {
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
  }

 private:
  SDL_Window* window_;
  SDL_Cursor* wait_cursor_ = nullptr;
  std::optional<std::uint32_t> colour_key_;
  double opacity_ = 1.0;
  bool shaped_ = false;
  bool visible_ = false;
};

}  // namespace

std::unique_ptr<PictureWindow> open_picture_window(const WindowRect& rect, std::optional<std::uint32_t> colour_key) {
  if (!platform_video_init().empty()) return nullptr;
  // The window's pixels go straight to the window system: left to itself, SDL would
  // draw them through an OpenGL renderer of its own, whose context it makes current
  // and then destroys under the game's device.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int w = std::max(rect.width, 1), h = std::max(rect.height, 1);
  SDL_Window* window = SDL_CreateWindow("", rect.x, rect.y, w, h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  return std::make_unique<SdlPictureWindow>(window, colour_key);
}

}  // namespace vx
