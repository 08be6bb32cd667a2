// The input events of a step: keyboard, key press and key release events from the key
// flags, joystick events from the joysticks' positions, and the mouse events (buttons
// on the instances under the mouse and globally, enter and leave, the wheel).
#pragma once

namespace vx {

class CInstance;

void keyboard_events();
void joystick_events();
// Samples the mouse position in the room first.
void mouse_events();

// The mouse position lies on the instance (its shape, precisely).
bool mouse_on_instance(const CInstance& instance, double x, double y);

}  // namespace vx
