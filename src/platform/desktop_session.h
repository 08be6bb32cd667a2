// What the program is to the desktop beyond what it draws: the name a task bar shows
// for it, and whether the screen saver and monitor power saving may start while it
// runs. (The game window's own part, its native id and icon name, is in PlatformWindow.)
#pragma once

#include <string>

#include "platform/device3d_window.h"

namespace vx {

// Allows or blocks the screen saver (and monitor power saving) of the desktop the game
// window is on, from now on; the window system blocks it by default when it starts.
void allow_screen_saver(const PlatformWindow& window, bool allowed);

// The program's name for the desktop's services that show one (the sound server's
// list of programs, say), in UTF-8. Takes effect for those opened afterwards.
void set_desktop_application_name(const std::string& name_utf8);

}  // namespace vx
