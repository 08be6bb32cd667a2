// The error form shown modally inside the game window, once the game's display is
// prepared and until it is released; before and after that the form takes its default
// answer at once (its text still goes to stderr).
#pragma once

#include "script/error_form.h"

namespace vx {

// Runs the one error form modally in the game window; Abort when it cannot be shown.
EErrorFormResult present_error_form(TErrorForm& form);

// Makes start-up's graphics step install the presenter once the window and device
// exist, and the device's release remove it again.
void install_error_form_window();

}  // namespace vx
