// The runner's own built-in functions, each group registered in its place in the module
// order (runner_builtins.cpp).
#pragma once

namespace vx {

// game_end and game_restart, among the game functions (function_step.cpp).
void register_step_functions();
// set_automatic_draw, in the place of the graphics functions (function_step.cpp).
void register_step_drawing_functions();
// The included-file functions, in the place of the file functions
// (function_included_files.cpp).
void register_included_file_functions();

}  // namespace vx
