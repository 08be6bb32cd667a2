// Connects the world's modules to the loaded game and to the runner's preparation.
#pragma once

#include "runner/game_resources.h"

namespace vx {

// Looks up the function of every action of the time lines and objects, in loading
// order; each missing action function shows its message, and loading goes on.
void resolve_action_functions(CGameResources& resources);

// Points the object, time line and room lists and the room order at the game read by
// LoadGame, names objects and time lines in error messages, installs the preparation
// steps of the time lines and objects (which look the action functions up first and
// start the instance ids at the game file's counter), fills the script and world hosts
// with the instances of the current room, and connects the built-in variables to the
// room, the event globals and the script arguments.
void install_world_runner_hooks();

}  // namespace vx
