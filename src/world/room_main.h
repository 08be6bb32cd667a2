// The room list, the room order, the room states of the running game, and the room
// change: leaving the current room and entering the next, with persistent rooms,
// persistent instances and creation code. Room changes are only requested here
// (pending_room); the step cycle carries them out at the end of the step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/resource_list.h"
#include "world/room_class.h"

namespace vx {

class CInstance;

// The room being played: a copy of the room resource made when the room is first
// entered, with the instance lists of the room (owned through the world host).
class CRoomState {
 public:
  explicit CRoomState(const CRoom& resource);
  ~CRoomState();
  CRoomState(const CRoomState&) = delete;
  CRoomState& operator=(const CRoomState&) = delete;

  CRoom room;
  void* instances = nullptr;
};

// What leaving and entering need from the other subsystems; unset hooks do nothing.
struct RRoomHooks {
  void (*prepare_transition)(std::int32_t kind) = nullptr;  // captures the old room's last frame
  void (*clear_input)() = nullptr;
  void (*clear_effects)() = nullptr;         // the two effect particle systems
  void (*adapt_region)() = nullptr;          // the drawing region to the new room
  void (*show_game_window)() = nullptr;      // when the game starts
  // When automatic drawing is on: draws the room, plays the transition into it and
  // begins a new scene; true when it did.
  bool (*draw_entered_room)() = nullptr;
};
RRoomHooks& room_hooks();

// The last tile id handed out; tiles added at run time take the next (the game file
// stores where the numbering continues).
extern std::int32_t last_tile_id;

// --- the room list and the room order ---
void set_room_list(CResourceList<CRoom>* rooms);
CResourceList<CRoom>& room_list();
void set_room_order(const std::vector<std::int32_t>* order);

bool room_exists(std::int32_t index);
CRoom* room_get(std::int32_t index);
std::string room_name(std::int32_t index);  // "<undefined>" when it does not exist
// A new empty room named "__newroom" + its index.
std::int32_t room_add();
// A new room that is a copy of room n; -1 when n does not exist.
std::int32_t room_duplicate(std::int32_t index);
// Makes the target a copy of the source, creating the target when its slot is empty.
bool room_assign(std::int32_t target, std::int32_t source);

std::int32_t room_first();
std::int32_t room_last();
// The order entry before the first entry equal to n / after the last one; -1 when n does
// not exist, is the first (last) room or is not in the order.
std::int32_t room_previous(std::int32_t index);
std::int32_t room_next(std::int32_t index);

// --- the running game ---
// The current room index (the built-in variable room).
extern std::int32_t room_current;
// The kind of the next room transition (transition_kind).
extern std::int32_t transition_kind;
// The state of the current room, or null before the first room is entered.
CRoomState* current_room();

// Requests: they set pending_room; a missing room or a move past either end of the order
// is a fatal error.
void room_goto(std::int32_t index);
void room_goto_previous();
void room_goto_next();
void room_restart();

// One empty slot per room resource and no carried instances (a game starts).
void reset_room_states();
// Frees every room state and empties the slot array (a game ends).
void free_room_states();

// Leaves the current room: room end (and game end when the game is ending) events, the
// persistent instances carried, the state freed unless the room is persistent.
void leave_room(bool game_ending);
// Enters room r: carried instances, creation codes and create events of a fresh room,
// game start (when starting), the room's creation code, room start.
void enter_room(std::int32_t index, bool starting);

// The persistent instances waiting for the next room.
std::int32_t carried_count();


}  // namespace vx
