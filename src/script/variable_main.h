// Global variables of the running game and the globalvar declarations.
#pragma once

#include <cstdint>
#include <vector>

#include "script/variable_class.h"

namespace vx {

// The game setting "uninitialized_zero": reading a missing variable gives 0.
// Set from the game settings when they are read.
extern bool uninitialized_zero;

// Empties the global list and the globalvar flags (10000 false entries);
// called at start-up and at every start of the game.
void init_globals();
// The global list; read on every global variable access, so reached inline.
extern CVariableList global_variable_list;
inline CVariableList& global_variables() { return global_variable_list; }
void global_set(std::int32_t id, std::int32_t index, const RValue& value);
bool global_get(std::int32_t id, std::int32_t index, RValue& out);
// Marks id as declared with globalvar and makes sure it exists (value 0).
void declare_globalvar(std::int32_t id);

// The globalvar flags by id - 100000; read on every unqualified variable access,
// so the test is inline.
extern std::vector<char> globalvar_flags;
inline bool is_globalvar(std::int32_t id) {
  if (id < kFirstUserVariable) return false;
  auto at = static_cast<std::size_t>(id - kFirstUserVariable);
  return at < globalvar_flags.size() && globalvar_flags[at];
}

// Saved form: 700, the global list, the flag count and the flags.
void globals_write(CWriteStream& out);
void globals_read(CStream& in);

}  // namespace vx
