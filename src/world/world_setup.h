// Connects the world's modules to the loaded game and to the runner's preparation.
#pragma once

#include "runner/game_resources.h"

namespace vx {

// Looks up the function of every action of the time lines and objects, in loading
// order; each missing action function shows its message, and loading goes on.
void resolve_action_functions(CGameResources& resources);

// Points the object and room lists and the room order at the game read by LoadGame,
// names objects in error messages, and installs the object preparation step
// ("Compiling object actions"), which looks the action functions up first.
void install_world_runner_hooks();

}  // namespace vx
