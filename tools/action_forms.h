// The actions that the editor makes in fixed forms, so that a project and the game
// builder can write them briefly.
#pragma once

#include <cstdint>
#include <string>

#include "world/event_action.h"

namespace vx {

// The editor's "execute code" action: the code is its one argument text.
CAction code_action(std::string code, std::int32_t applies_to = -1);

}  // namespace vx
