/*
 * Starts the program idle: not running, not paused, no room requested.
 */
#include "base/run_state.h"

namespace vx {

bool game_running = false;
bool game_paused = false;
std::int32_t pending_room = kRoomNone;
std::string application_title;

}  // namespace vx
