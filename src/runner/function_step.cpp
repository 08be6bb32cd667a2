// The step cycle's functions: ending and restarting the game, and whether each step's
// frame is drawn and presented (set_automatic_draw, registered among the graphics functions).
#include "base/run_state.h"
#include "runner/function_runner.h"
#include "runner/run_main.h"
#include "script/function_table.h"

namespace vx {

namespace {

VX_BUILTIN(f_game_end) { pending_room = kRoomEndGame; }
VX_BUILTIN(f_game_restart) { pending_room = kRoomRestart; }
VX_BUILTIN(f_set_automatic_draw) { automatic_draw = args[0].real >= 0.5; }

}  // namespace

void register_step_functions() {
  register_function("game_end", f_game_end, 0);
  register_function("game_restart", f_game_restart, 0);
}

void register_step_drawing_functions() { register_function("set_automatic_draw", f_set_automatic_draw, 1); }

}  // namespace vx
