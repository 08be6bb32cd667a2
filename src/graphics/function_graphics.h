// The built-in functions of the graphics subsystem, registered in their place in
// the module order (Function_Graphics).
#pragma once

namespace vx {

// Colours, the drawing state, primitives, the primitive builder, and the sprite and
// background drawing forms.
void register_draw_functions();
// The window, the display, the screen, textures and surfaces.
void register_display_functions();
// Fonts and text (function_graphics_text.cpp).
void register_text_functions();

}  // namespace vx
