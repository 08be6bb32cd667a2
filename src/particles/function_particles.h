// The built-in functions of particle types, systems, particles and effects
// (function_particles.cpp) and of the items of a system (function_particles_items.cpp). Indices and integer
// arguments are rounded; flags are on from 0.5; a missing type, system or item makes
// a function do nothing and return 0.
#pragma once

#include <cstdint>

#include "script/value.h"

namespace vx {

// Registers every particle function, in their fixed order.
void register_particle_functions();
// The particle actions and action_effect, the last action function, registered by the
// runner in their places among the action functions.
void register_action_particle_functions();
void register_action_effect_function();
// The items' share of that order, called by register_particle_functions.
void register_particle_item_functions();

inline bool flag_argument(const RValue& value) { return value.real >= 0.5; }

}  // namespace vx
