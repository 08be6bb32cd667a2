// Hands the game settings that the rest of the program does not read for itself to
// what they govern: the process priority, variable reads without a value, the screen
// saver; and applies the application title to the game window.
#pragma once

namespace vx {

// Installs the first preparation step (priority, uninitialized variables, the program's
// name), the title and the screen saver once the game window exists (the title again
// whenever a game sets it), and window_handle. Call after the display's hooks.
void install_settings_apply();

}  // namespace vx
