// The error form shown modally inside the game window, once the game's display is
// prepared and until it is released; before and after that the form takes its default
// answer at once (its text still goes to stderr).
#pragma once

#include "windows/error_form.h"

namespace vx {

// Runs the one error form modally in the game window; Abort when it cannot be shown.
EErrorFormResult present_error_form(TErrorForm& form);

}  // namespace vx
