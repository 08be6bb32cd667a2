// The game's run state that every layer may read or set: whether the step cycle runs,
// the request it acts on at the end of a step, and the application title. The runner
// shell and the step cycle own the transitions; game code only asks through these.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// Run flags, one set per program.
extern bool game_running;  // the step cycle may run; its loop ends when this is false
extern bool game_paused;   // paused by the debug window; the loop ends too
// The request the step cycle acts on at the end of a step: -1 nothing, >= 0 go to
// that room, or one of the codes below.
extern std::int32_t pending_room;
constexpr std::int32_t kRoomNone = -1, kRoomEndGame = -100, kRoomRestart = -200, kRoomLoadGame = -300,
                       kRoomFatalError = -400;

// The application title: the played file's name without its extension, or what the
// game set with set_application_title.
extern std::string application_title;

}  // namespace vx
