// The game's own constants: each stored name and value text becomes an entry of the
// constant table, in stored order, before any code of the game is compiled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runner/game_resources.h"

namespace vx {

// A name of letters, digits and "_" that does not start with a digit.
bool is_valid_constant_name(std::string_view name);

// Defines the constants in order: the name with blanks around it removed, the value
// compiled as an expression and evaluated with a blank instance. The first invalid
// name or value shows its message and stops; false then.
bool define_constants(const std::vector<RUserConstant>& constants);

// Hands the definition of the game's constants to the preparation.
void install_constants();

}  // namespace vx
