/*
 * Answers position and capability questions by polling SDL. Both public functions go through
 * joystick(), which starts the subsystem if needed, refreshes the state and opens the device on
 * first use. The handle stays in g_open for later calls until the device is found detached.
 */
#include "platform/joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/window_events.h"

namespace vx {

namespace {

constexpr int kJoysticks = 2;
SDL_Joystick* g_open[kJoysticks] = {nullptr, nullptr};

bool ensure_joysticks() {
  // Tried once; a failed start is remembered, and no joystick is found from then on.
  static bool ready = SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  return ready;
}

// The opened joystick of this index, or null; a joystick that went away is closed.
SDL_Joystick* joystick(int index) {
  if (index < 0 || index >= kJoysticks || !ensure_joysticks()) return nullptr;
  SDL_JoystickUpdate();
  SDL_Joystick*& open = g_open[index];
  // Closing a detached device empties its slot, so the next step can open a replacement within the
  // same call.
  if (open != nullptr && !SDL_JoystickGetAttached(open)) {
    SDL_JoystickClose(open);
    open = nullptr;
  }
  if (open == nullptr && index < SDL_NumJoysticks()) open = SDL_JoystickOpen(index);
  return open;
}

std::uint32_t axis(SDL_Joystick* js, int number) {
  if (number >= SDL_JoystickNumAxes(js)) return 32767;
  // Shifts SDL's signed range to start at zero: -32768 becomes 0 and 32767 becomes 65535.
  return static_cast<std::uint32_t>(SDL_JoystickGetAxis(js, number) + 32768);
}

std::uint32_t point_of_view(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 65535;
  }
}

}  // namespace

bool joystick_read(int index, RJoystickPosition& out) {
  SDL_Joystick* js = joystick(index);
  if (js == nullptr) return false;
  out.x = axis(js, 0);
  out.y = axis(js, 1);
  out.z = axis(js, 2);
  out.r = axis(js, 3);
  out.u = axis(js, 4);
  out.v = axis(js, 5);
  out.buttons = 0;
  // The mask has 32 bits, so further buttons are dropped. A negative count, SDL's error result,
  // skips the loop.
  const int buttons = std::min(SDL_JoystickNumButtons(js), 32);
  for (int b = 0; b < buttons; ++b)
    if (SDL_JoystickGetButton(js, b)) out.buttons |= 1u << b;
  out.pov = SDL_JoystickNumHats(js) > 0 ? point_of_view(SDL_JoystickGetHat(js, 0)) : 65535;
  return true;
}

bool joystick_caps(int index, RJoystickCaps& out) {
  SDL_Joystick* js = joystick(index);
  if (js == nullptr) return false;
  const char* name = SDL_JoystickName(js);
  out.name = name ? name : "";
  out.axes = std::max(SDL_JoystickNumAxes(js), 0);
  out.buttons = std::max(SDL_JoystickNumButtons(js), 0);
  out.has_pov = SDL_JoystickNumHats(js) > 0;
  return true;
}

}  // namespace vx
