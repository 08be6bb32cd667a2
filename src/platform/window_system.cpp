/*
 * Starts SDL's video side and opens windows on it. The driver choice has to come first, since SDL
 * reads those hints when a subsystem starts; platform_video_init then does its work once, and
 * opening a window or asking the screen size calls it on demand. Failures travel as message
 * strings, where an empty one means success.
 */
#include "platform/window_system.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl_window.h"

namespace vx {

namespace {
// Set by the driver choice, and also by platform_video_init when SDL ends up on a driver that
// shows nothing.
bool g_headless = false;
bool g_video_ready = false;
std::string g_error;

bool env_set(const char* name) {
  // A variable that is set but empty counts as not set.
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

void platform_select_drivers(bool headless) {
  g_headless = headless;
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
}

bool platform_headless() { return g_headless; }

std::string platform_missing_display_message() {
  // Without a display SDL would quietly fall back to drawing off screen; say how
  // to ask for that instead, unless the user chose a driver explicitly.
  if (g_headless || env_set("SDL_VIDEODRIVER") || env_set("DISPLAY") || env_set("WAYLAND_DISPLAY")) return "";
  return "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set). "
         "Run with --headless to play without a display.";
}

std::string platform_video_init() {
  // Only success is remembered, so a failed start can be tried again.
  if (g_video_ready) return "";
  if (std::string message = platform_missing_display_message(); !message.empty()) return message;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string message = std::string("Cannot start the video system: ") + SDL_GetError();
    if (!g_headless) message += ". Run with --headless to play without a display.";
    return message;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Covers a driver picked through the environment, so that platform_headless is right without the
  // switch.
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) g_headless = true;
  // Keep the GL driver loaded for the program's life: windows may come and go,
  // and unloading a software rasteriser mid-run only costs a reload.
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    std::string message = std::string("Cannot load OpenGL: ") + SDL_GetError();
    // Undoes the start above, so a later attempt begins from the same state.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return message;
  }
  g_video_ready = true;
  return "";
}

std::unique_ptr<PlatformWindow> open_platform_window(int width, int height) {
  // Replaces the message of an earlier attempt, and clears it when video is up.
  g_error = platform_video_init();
  if (!g_error.empty()) return nullptr;
  // SDL applies these attributes when it creates the window, so they must be set before that.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    g_error = std::string("Cannot open the game window: ") + SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlWindow>(window);
}

std::string platform_video_error() { return g_error; }

bool platform_screen_size(int* width, int* height) {
  SDL_DisplayMode mode;
  // On failure width and height are left untouched.
  if (!platform_video_init().empty() || SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

void platform_pump_events() {
  // Pumping only gathers events into the queue; process_window_messages still takes them off.
  if (g_video_ready) SDL_PumpEvents();
}

}  // namespace vx
