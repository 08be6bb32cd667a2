// Start-up wiring of the whole program: every subsystem installs its hooks into the
// runner shell, the script host and the world here, once, before the game is read.
#pragma once

namespace vx {

// Installs every subsystem's hooks, in start-up order. Called once by main.
void install_runner_modules();

}  // namespace vx
