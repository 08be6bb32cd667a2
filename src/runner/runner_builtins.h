// Every built-in function and variable of the program, registered in the fixed module
// order. The order gives each function and variable its id, so a new built-in goes in
// its module's place here and nowhere else.
#pragma once

namespace vx {

// The script host's function entries, then every module's functions in the module order
// (once per program).
void register_all_functions();
// The script host's variable entries, then the instance variables, the arguments and
// the game-wide variables (once per program).
void register_builtin_variables();

}  // namespace vx
