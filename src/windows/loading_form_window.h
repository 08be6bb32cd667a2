// The loading form's window while the game loads, and the "Preparing graphics" step of
// start-up (display mode, window, device); the runner hands both to its shell.
#pragma once

#include "graphics/bitmap32.h"
#include "platform/picture_window.h"
#include "windows/loading_form.h"

namespace vx {

// The form's picture as shown: the loading image (or a plain designed face), the
// bar's empty and full pictures stretched into their shapes. The message line is
// not drawn here.
TBitmap32 compose_load_form(const TLoadForm& form);

// Shows the loading form in a window of its own, before the game window opens.
ILoadFormBackend& load_form_painter();

// The loading form's window while it is shown, else null.
const PictureWindow* load_form_window();

// Preparing graphics from the game settings: the display mode (asking for a valid
// colour depth when needed), the window's style and placement, and the device.
// False after the failure's message.
bool prepare_graphics_from_settings();

}  // namespace vx
