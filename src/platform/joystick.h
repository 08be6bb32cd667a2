// The joysticks, read from the window system's joystick interface in the units games
// expect: axes 0 to 65535 (32767 at rest and for an axis the stick lacks), a bit mask
// of the held buttons, and the point of view in hundredths of a degree. Joystick 0 and
// 1 are the first and second the system lists; nothing is stored between questions.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

struct RJoystickPosition {
  std::uint32_t x = 32767, y = 32767, z = 32767, r = 32767, u = 32767, v = 32767;
  std::uint32_t buttons = 0;  // bit b - 1 for button b (1 to 32)
  std::uint32_t pov = 65535;  // 0 up, 9000 right, ...; above 36000: centred
};

struct RJoystickCaps {
  std::string name;  // UTF-8, as the system gives it
  int axes = 0;
  int buttons = 0;
  bool has_pov = false;
};

// False when the joystick is not there (the values are then left alone).
bool joystick_read(int index, RJoystickPosition& out);
bool joystick_caps(int index, RJoystickCaps& out);

}  // namespace vx
