// The desktop's part of the program, and the members of SdlWindow that reach the window
// system beneath SDL (its native id, its icon name): X's headers stay in this one file.
#include "platform/desktop_session.h"

#include <SDL2/SDL.h>

#include "platform/sdl_window.h"

#ifdef VEXLOR_HAVE_X11
// X's headers last: they define macros (None, Status) that our headers use as names.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef VEXLOR_HAVE_XSS
#include <X11/extensions/scrnsaver.h>
#endif
#endif

namespace vx {

#ifdef VEXLOR_HAVE_X11
namespace {

// The X connection and window behind an SDL window; false when it is not on X.
bool x_window_of(SDL_Window* window, Display** display, Window* id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *id = info.info.x11.window;
  return true;
}

}  // namespace
#endif

std::int64_t SdlWindow::native_id() const {
#ifdef VEXLOR_HAVE_X11
  Display* display = nullptr;
  Window id = 0;
  if (x_window_of(window_, &display, &id)) return static_cast<std::int64_t>(id);
#endif
  // Other drivers (the offscreen one of headless runs, say) have no id to give.
  return 0;
}

void SdlWindow::set_application_title(const std::string& title_utf8) {
#ifdef VEXLOR_HAVE_X11
  Display* display = nullptr;
  Window id = 0;
  if (!x_window_of(window_, &display, &id)) return;
  std::string utf8 = title_utf8;
  // Task bars read the UTF-8 name first and fall back to the ICCCM one, which holds
  // Latin-1 where it can and compound text otherwise.
  XChangeProperty(display, id, XInternAtom(display, "_NET_WM_ICON_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  char* list[] = {utf8.data()};
  XTextProperty property;
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) >= Success) {
    XSetWMIconName(display, id, &property);
    XFree(property.value);
  }
  XFlush(display);
#else
  (void)title_utf8;
#endif
}

void allow_screen_saver(const PlatformWindow& window, bool allowed) {
  // The hint is what a later start of the video system reads.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowed ? "1" : "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (!allowed) {
    SDL_DisableScreenSaver();
    return;
  }
  SDL_EnableScreenSaver();
#if defined(VEXLOR_HAVE_X11) && defined(VEXLOR_HAVE_XSS)
  // Without a session bus SDL blocks the saver through X's screen saver extension, and
  // enabling it again asks only the bus: lift the block on SDL's X connection as well
  // (it is the connection that set it; lifting a block that is not there changes nothing).
  const auto* sdl_window = dynamic_cast<const SdlWindow*>(&window);
  Display* display = nullptr;
  Window id = 0;
  int event_base = 0, error_base = 0;
  if (sdl_window && x_window_of(sdl_window->handle(), &display, &id) &&
      XScreenSaverQueryExtension(display, &event_base, &error_base)) {
    XScreenSaverSuspend(display, False);
    XFlush(display);
  }
#else
  (void)window;
#endif
}

void set_desktop_application_name(const std::string& name_utf8) {
  SDL_SetHint(SDL_HINT_APP_NAME, name_utf8.c_str());
}

}  // namespace vx
