// The game's triggers at run time: their conditions compiled before the game starts,
// their names and constant names for the rest of the program, and the trigger events
// of one step moment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/resource_list.h"
#include "world/trigger_class.h"

namespace vx {

class CCode;

// The game's triggers; the runner points this at the loaded game (until then empty).
void set_trigger_list(CResourceList<CTrigger>* triggers);
CResourceList<CTrigger>& trigger_list();

// Compiles every existing trigger's condition as a program, in index order. The first
// that does not compile is reported as a fatal error; false then.
bool prepare_triggers();
// The compiled condition of trigger i; null for an empty slot or before preparation.
const CCode* trigger_condition(std::int32_t index);
// The trigger's name, or "<Deleted>" for an empty slot.
std::string trigger_name(std::int32_t index);
// The first existing trigger whose constant name is exactly this; -1 when none.
std::int32_t trigger_find_constant(std::string_view name);

// The triggers of moment m (0 step, 1 begin step, 2 end step) in index order: each
// instance of the objects with that trigger's event whose condition gives a real of
// 0.5 or more receives the event.
void perform_trigger_events(int moment);

// Hands the step's trigger events and the names to the program (preparation is the
// runner's: prepare_triggers).
void install_triggers();

}  // namespace vx
