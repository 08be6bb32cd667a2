// The interaction functions: the keyboard, mouse and joystick functions.
#pragma once

namespace vx {

void register_function_interaction();

}  // namespace vx
