/*
 * Carries out the game window's requests through SDL: geometry, style, cursor, display mode and
 * pointer. Screen questions are answered for the display the window is on. Full-screen state and a
 * changed display mode are tracked separately, and set_style(), change_display_mode() and
 * restore_display_mode() combine them to choose between real and desktop full screen. Without a
 * window system, the pointer is just a remembered position.
 */
#include "platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/device3d_gl.h"
#include "platform/window_system.h"

namespace vx {

namespace {

// Bits per pixel as display modes report them to games: 32 for four-byte formats,
// 16 for both 15- and 16-bit ones.
int mode_bits(Uint32 format) {
  // Tested by bytes first, because a format with 24 colour bits stored in four bytes must count as
  // 32.
  if (SDL_BYTESPERPIXEL(format) == 4) return 32;
  const int bits = SDL_BITSPERPIXEL(format);
  return bits == 15 ? 16 : bits;
}

// Several numbers share one SDL shape, and an unlisted one gives the arrow. The hidden cursor, -1,
// is handled by set_cursor() before it gets here.
SDL_SystemCursor system_cursor(int cursor) {
  switch (cursor) {
    case -3: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case -4: return SDL_SYSTEM_CURSOR_IBEAM;
    case -6: return SDL_SYSTEM_CURSOR_SIZENESW;
    case -7:
    case -15: return SDL_SYSTEM_CURSOR_SIZENS;
    case -8: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case -9:
    case -14: return SDL_SYSTEM_CURSOR_SIZEWE;
    case -11:
    case -17: return SDL_SYSTEM_CURSOR_WAIT;
    case -13:
    case -18: return SDL_SYSTEM_CURSOR_NO;
    case -19: return SDL_SYSTEM_CURSOR_WAITARROW;
    case -21: return SDL_SYSTEM_CURSOR_HAND;
    case -22: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// The pointer where no window system tracks one (headless runs).
int g_headless_mouse_x = 0, g_headless_mouse_y = 0;

}  // namespace

SdlWindow::SdlWindow(SDL_Window* window) : window_(window) {}

// The mode is restored first, since that still needs a live window.
SdlWindow::~SdlWindow() {
  if (mode_changed_) restore_display_mode();
  if (cursor_) SDL_FreeCursor(cursor_);
  SDL_DestroyWindow(window_);
}

// SDL answers a negative number on error; the first display is used then.
int SdlWindow::display_index() const { return std::max(SDL_GetWindowDisplayIndex(window_), 0); }

// The device gets the desktop size of the window's display, not the window's size, with 640 x 480
// when SDL cannot tell.
std::unique_ptr<Device3D> SdlWindow::create_device(bool depth_buffer) {
  SDL_DisplayMode mode;
  int width = 640, height = 480;
  if (SDL_GetDesktopDisplayMode(display_index(), &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  return GlDevice::create(window_, width, height, depth_buffer);
}

WindowRect SdlWindow::client_rect() const {
  WindowRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  return r;
}

void SdlWindow::set_client_rect(const WindowRect& rect) {
  // In full screen the request is dropped, not kept for later.
  if (fullscreen_) return;
  SDL_SetWindowSize(window_, std::max(rect.width, 1), std::max(rect.height, 1));
  SDL_SetWindowPosition(window_, rect.x, rect.y);
}

// Both side borders together; 0 when SDL cannot report them.
int SdlWindow::frame_width() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return 0;
  return left + right;
}

int SdlWindow::frame_height() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return 0;
  return top + bottom;
}

void SdlWindow::set_style(const WindowStyle& style) {
  // Border icons have no counterpart here: the window manager decides them.
  if (style.fullscreen != fullscreen_) {
    // Switched only on a real change, so repeating a style does not disturb the screen.
    fullscreen_ = style.fullscreen;
    // A changed display mode shows only in a real full-screen window.
    const Uint32 flag = !fullscreen_ ? 0 : mode_changed_ ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, flag);
  }
  // SDL leaves border and resizing alone on a full-screen window, so leaving full screen has to
  // come first.
  SDL_SetWindowBordered(window_, style.border != BorderStyle::None ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, style.border == BorderStyle::Sizeable ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::set_minimum_client_size(int width, int height) {
  SDL_SetWindowMinimumSize(window_, std::max(width, 1), std::max(height, 1));
}

void SdlWindow::set_visible(bool visible) { visible ? SDL_ShowWindow(window_) : SDL_HideWindow(window_); }

void SdlWindow::set_stay_on_top(bool on_top) { SDL_SetWindowAlwaysOnTop(window_, on_top ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::set_caption(const std::string& caption_utf8) { SDL_SetWindowTitle(window_, caption_utf8.c_str()); }

// The new cursor is in use before the old one is freed. If it cannot be created, the previous one
// stays and is shown again.
void SdlWindow::set_cursor(int cursor) {
  if (cursor == -1) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* next = SDL_CreateSystemCursor(system_cursor(cursor));
  if (next) {
    SDL_SetCursor(next);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = next;
  }
  SDL_ShowCursor(SDL_ENABLE);
}

int SdlWindow::screen_width() const { return display_mode().width; }
int SdlWindow::screen_height() const { return display_mode().height; }

DisplayMode SdlWindow::display_mode() const {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(display_index(), &mode) != 0) return DisplayMode{640, 480, 32, 0};
  return DisplayMode{mode.w, mode.h, mode_bits(mode.format), mode.refresh_rate};
}

// Zero or negative fields mean "as now": asking only for 16 bits looks for a 16-bit mode of the
// current size. Without a requested frequency any rate matches, and the first listed match is
// taken. With `test_only` nothing changes.
bool SdlWindow::change_display_mode(const DisplayModeRequest& request, bool test_only) {
  const DisplayMode current = display_mode();
  const DisplayMode wanted{request.width > 0 ? request.width : current.width,
                           request.height > 0 ? request.height : current.height,
                           request.bits_per_pixel > 0 ? request.bits_per_pixel : current.bits_per_pixel,
                           request.frequency > 0 ? request.frequency : current.frequency};
  // The mode in use is always available.
  if (wanted.width == current.width && wanted.height == current.height &&
      wanted.bits_per_pixel == current.bits_per_pixel && (request.frequency <= 0 || wanted.frequency == current.frequency))
    return true;
  const int display = display_index();
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    if (mode.w != wanted.width || mode.h != wanted.height || mode_bits(mode.format) != wanted.bits_per_pixel) continue;
    if (request.frequency > 0 && mode.refresh_rate != request.frequency) continue;
    if (test_only) return true;
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0) return false;
    // In a window the mode is only remembered; set_style() applies it on entering full screen.
    mode_changed_ = true;
    if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    return true;
  }
  return false;
}

// Does nothing unless a mode was changed, so repeated calls are harmless. A null mode returns SDL
// to its default, and a full-screen window goes back to desktop full screen.
void SdlWindow::restore_display_mode() {
  if (!mode_changed_) return;
  mode_changed_ = false;
  SDL_SetWindowDisplayMode(window_, nullptr);
  if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::mouse_position(int* x, int* y) const {
  if (platform_headless()) {
    *x = g_headless_mouse_x;
    *y = g_headless_mouse_y;
    return;
  }
  SDL_GetGlobalMouseState(x, y);
}

void SdlWindow::set_mouse_position(int x, int y) {
  // Stored in headless runs and otherwise alike, though mouse_position() reads it back only when
  // headless.
  g_headless_mouse_x = x;
  g_headless_mouse_y = y;
  if (!platform_headless()) SDL_WarpMouseGlobal(x, y);
}

}  // namespace vx
