// The constant table: built-in constants, then the game's own constants appended
// after them. Lookups search from the last entry, so a game constant hides a
// built-in one of the same name.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/value.h"

namespace vx {

// Empties the table and fills it with the built-in constants. The table also
// fills itself on first use.
void init_constant_table();
// Appends an entry; duplicates are allowed (the later one wins).
void register_constant(std::string_view name, const RValue& value);
// The value of the last entry with exactly this name.
bool find_constant(std::string_view name, RValue& out);
std::int32_t constant_count();
std::string_view constant_name(std::int32_t index);
const RValue& constant_value(std::int32_t index);

}  // namespace vx
