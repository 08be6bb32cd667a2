/*
 * Holds the room list and order of the game and a state for each room entered, and carries out
 * room changes. A request such as room_goto just records the target in pending_room; the change
 * itself is leave_room followed by enter_room. Between the two, persistent instances wait as
 * detached copies in carried. A state left in its slot marks a persistent room, which enter_room
 * resumes, while an empty slot makes it build the room afresh and run the creation code and create
 * events.
 */
#include "world/room_main.h"

#include "base/run_state.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/error_report.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/event_main.h"
#include "world/object_main.h"
#include "world/world_host.h"

namespace vx {

std::int32_t last_tile_id = 0;
std::int32_t room_current = 0;
std::int32_t transition_kind = 0;

namespace {

// The list and the order belong to the caller of the setters and must outlive their use here; null
// means not set.
CResourceList<CRoom>* rooms = nullptr;
const std::vector<std::int32_t>* order = nullptr;
// Indexed by room index; a null slot is a room not yet entered or one whose state was freed on
// leaving.
std::vector<std::unique_ptr<CRoomState>> states;
// Detached copies owned here until put_carried takes them over or free_carried frees them.
std::vector<CInstance*> carried;
std::int32_t change_transition = 0;  // the transition kind stored by the last request

// Gives an empty order when none is set, so callers need no null test.
const std::vector<std::int32_t>& room_order() {
  static const std::vector<std::int32_t> none;
  return order ? *order : none;
}

// Grows the array on demand, as rooms can be added while the game runs. The returned pointer lasts
// until the next growth; a negative index gives null.
std::unique_ptr<CRoomState>* slot(std::int32_t index) {
  if (index < 0) return nullptr;
  if (static_cast<std::size_t>(index) >= states.size()) states.resize(static_cast<std::size_t>(index) + 1);
  return &states[static_cast<std::size_t>(index)];
}

// Replaces any request already in pending_room, which is why room_goto stores its index before
// checking it.
void fatal(const std::string& message) {
  report_error(message, true);
  pending_room = kRoomFatalError;
}

void free_carried() {
  for (CInstance* instance : carried) world_host().free_detached(instance);
  carried.clear();
}

// Runs creation code for self = other = instance; a compile or run failure is shown
// with what, where and the error text, and the game goes on.
void run_creation_code(const std::string& text, CInstance* instance, const std::string& where) {
  CCode code(text, false);
  if (!code.compile()) {
    show_error_message("COMPILATION ERROR in creation code " + where + "\r" + error_text, false);
    return;
  }
  RValue result;
  if (!execute(code, instance, instance, result)) {
    // The failure is reported here, so the pending flag is dropped and later code starts without
    // it.
    error_pending = false;
    show_error_message("EXECUTION ERROR in creation code " + where + "\r" + error_text, false);
  }
}

// Each instance the editor placed runs its creation code and then its create event
// before the next one starts; instances created meanwhile are not visited.
void start_placed_instances(std::int32_t own_count) {
  const RScriptHost& host = script_host();
  const RWorldHost& world = world_host();
  for (std::int32_t k = 0; k < own_count; ++k) {
    // The count is read again for each k because creation code and create events can change the
    // list.
    CInstance* instance = k < host.instance_count() ? host.instance_at(k) : nullptr;
    if (instance == nullptr || host.instance_marked(instance)) continue;
    const std::string& code = world.instance_creation_code(instance);
    if (!code.empty())
      run_creation_code(code, instance,
                        "for instance " + std::to_string(world.instance_id(instance)) + " in room " +
                            room_name(room_current));
    perform_event_for_instance(instance, instance, kEventCreate, 0);
  }
}

// A persistent instance replaces the room's own copy of itself.
void put_carried_instances() {
  const RScriptHost& host = script_host();
  const RWorldHost& world = world_host();
  for (CInstance* c : carried) {
    const std::int32_t id = world.instance_id(c);
    // Counted anew for each carried instance, since put_carried adds to the list. The room's own
    // copies are marked rather than removed here.
    const std::int32_t count = host.instance_count();
    for (std::int32_t k = 0; k < count; ++k) {
      CInstance* instance = host.instance_at(k);
      if (instance != nullptr && world.instance_id(instance) == id) world.mark_instance(instance);
    }
    world.put_carried(c);
  }
}

}  // namespace

// The room is copied, so changes during play, such as views that follow, do not reach the
// resource.
CRoomState::CRoomState(const CRoom& resource) : room(resource), instances(world_host().new_room_instances()) {}

CRoomState::~CRoomState() { world_host().free_room_instances(instances); }

RRoomHooks& room_hooks() {
  static RRoomHooks hooks;
  return hooks;
}

void set_room_list(CResourceList<CRoom>* list) { rooms = list; }

// Before a list is set this gives one shared fallback list, so lookups need no null test.
CResourceList<CRoom>& room_list() {
  static CResourceList<CRoom> none("__newroom");
  return rooms ? *rooms : none;
}

void set_room_order(const std::vector<std::int32_t>* room_order) { order = room_order; }

bool room_exists(std::int32_t index) { return room_list().exists(index); }
CRoom* room_get(std::int32_t index) { return room_list().get(index); }
std::string room_name(std::int32_t index) { return room_list().name(index); }
std::int32_t room_add() { return room_list().add(std::make_unique<CRoom>()); }

std::int32_t room_duplicate(std::int32_t index) {
  const CRoom* source = room_get(index);
  return source ? room_list().add(std::make_unique<CRoom>(*source)) : -1;
}

// Three cases: an existing target is overwritten, an empty slot below the count is filled, and
// anything beyond fails. With 8 slots, an empty 5 becomes "__newroom5", while 8 returns false.
// Assigning a room to itself succeeds without copying.
bool room_assign(std::int32_t target, std::int32_t source) {
  const CRoom* from = room_get(source);
  if (from == nullptr || target < 0) return false;
  if (CRoom* to = room_get(target)) {
    if (to != from) *to = *from;
    return true;
  }
  if (target >= room_list().count()) return false;
  room_list().set(target, std::make_unique<CRoom>(*from), "__newroom" + std::to_string(target));
  return true;
}

std::int32_t room_first() { return room_order().empty() ? -1 : room_order().front(); }
std::int32_t room_last() { return room_order().empty() ? -1 : room_order().back(); }

// A room may stand in the order more than once. In 1, 2, 3, 2, 4 the room before 2 is 1, from its
// first entry, and the room after 2 is 4, from its last.
std::int32_t room_previous(std::int32_t index) {
  if (!room_exists(index) || index == room_first()) return -1;
  const auto& o = room_order();
  for (std::size_t i = 1; i < o.size(); ++i)
    if (o[i] == index) return o[i - 1];
  return -1;
}

std::int32_t room_next(std::int32_t index) {
  if (!room_exists(index) || index == room_last()) return -1;
  const auto& o = room_order();
  // Runs backwards from the last entry but one, so o[i] stays in range; an order of fewer than two
  // entries skips the loop.
  for (std::size_t i = o.size(); i-- > 1;)
    if (o[i - 1] == index) return o[i];
  return -1;
}

CRoomState* current_room() {
  if (room_current < 0 || static_cast<std::size_t>(room_current) >= states.size()) return nullptr;
  return states[static_cast<std::size_t>(room_current)].get();
}

void room_goto(std::int32_t index) {
  pending_room = index;
  // The kind is fixed at the time of the request, so a later change of transition_kind does not
  // alter this room change.
  change_transition = transition_kind;
  if (!room_exists(index)) fatal("Unexisting room number: " + std::to_string(index));
}

void room_goto_previous() {
  if (room_current == room_first()) return fatal("Moving to previous room before the first room.");
  // A current room that is not in the order gets -1 here and is left to the check in room_goto.
  room_goto(room_previous(room_current));
}

void room_goto_next() {
  if (room_current == room_last()) return fatal("Moving to next room after the last room.");
  room_goto(room_next(room_current));
}

// A persistent room keeps its state on leaving, so restarting one resumes it instead of building
// it afresh.
void room_restart() { room_goto(room_current); }

void reset_room_states() {
  free_room_states();
  states.resize(static_cast<std::size_t>(room_list().count()));
}

void free_room_states() {
  // The world must let go of the current instance lists before the states that own them are
  // destroyed.
  world_host().use_room_instances(nullptr);
  states.clear();
  free_carried();
}

std::int32_t carried_count() { return static_cast<std::int32_t>(carried.size()); }

void leave_room(bool game_ending) {
  const RRoomHooks& hooks = room_hooks();
  const RScriptHost& host = script_host();
  const RWorldHost& world = world_host();
  if (hooks.prepare_transition) hooks.prepare_transition(change_transition);
  world.remove_marked();

  // Room end runs even though the next room is already requested.
  const std::int32_t pending = pending_room;
  pending_room = kRoomNone;
  perform_event_for_all(kEventOther, 5);
  if (game_ending) perform_event_for_all(kEventOther, 3);
  // Restoring the saved request overwrites any room change asked for by the events just run.
  pending_room = pending;

  free_carried();
  carried.reserve(10);
  const std::int32_t count = host.instance_count();
  for (std::int32_t k = 0; k < count; ++k) {
    CInstance* instance = host.instance_at(k);
    if (instance == nullptr || host.instance_marked(instance) || !world.instance_persistent(instance)) continue;
    carried.push_back(world.copy_detached(instance));
    // The copy goes on to the next room, so the original is marked; otherwise a persistent room
    // would still hold it on return.
    world.mark_instance(instance);
  }

  // The flag is read from the running copy of the room, so a change made during play counts. The
  // lists are detached before reset frees them.
  if (std::unique_ptr<CRoomState>* s = slot(room_current); s && *s && !(*s)->room.persistent) {
    world.use_room_instances(nullptr);
    s->reset();
  }
}

void enter_room(std::int32_t index, bool starting) {
  const RRoomHooks& hooks = room_hooks();
  const RWorldHost& world = world_host();
  // Cleared first, so that a value found at the end of this function must come from an event or
  // creation code run here.
  pending_room = kRoomNone;
  if (hooks.clear_input) hooks.clear_input();
  if (hooks.clear_effects) hooks.clear_effects();

  room_current = index;
  std::unique_ptr<CRoomState>* s = slot(index);
  if (s == nullptr) return;
  // Decides whether instances are placed and creation code and create events run; a resumed room
  // skips them all.
  const bool fresh = *s == nullptr;
  if (fresh) {
    static const CRoom empty_room;
    const CRoom* resource = room_get(index);
    *s = std::make_unique<CRoomState>(resource ? *resource : empty_room);
    // Must precede the placing, which puts instances into the lists in use.
    world.use_room_instances((*s)->instances);
    for (const RRoomInstance& placed : (*s)->room.instances)
      world.place_instance(placed.object_index, placed.x, placed.y, placed.id, placed.creation_code);
  } else {
    world.use_room_instances((*s)->instances);
  }
  CRoomState& state = **s;

  if (hooks.adapt_region) hooks.adapt_region();
  if (starting && hooks.show_game_window) hooks.show_game_window();

  // Taken before carried is cleared. The room's own instances come first in the list and the
  // carried ones last: with 3 placed and 2 carried, 5 - 2 leaves the first 3 to be started.
  const std::int32_t carried_in = carried_count();
  put_carried_instances();
  carried.clear();  // put_carried freed each copy
  if (fresh) start_placed_instances(script_host().instance_count() - carried_in);

  if (starting) perform_event_for_all(kEventOther, 2);
  if (fresh && !state.room.creation_code.empty()) {
    // Room creation code belongs to no placed instance, so a temporary one serves as self and
    // other while it runs.
    CInstance* temporary = world.new_temporary();
    run_creation_code(state.room.creation_code, temporary, "of room " + room_name(index));
    world.free_detached(temporary);
  }
  perform_event_for_all(kEventOther, 4);

  // If something above asked for another room, this one is not drawn, and transition_kind keeps
  // its value for a later request.
  if (pending_room == kRoomNone && hooks.draw_entered_room && hooks.draw_entered_room()) transition_kind = 0;
}

}  // namespace vx
