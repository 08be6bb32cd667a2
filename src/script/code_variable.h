// The table of variable names: user variable names get ids from 100000 on, in the
// order they are first met; built-in variable names keep their table index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Id of a user variable name, registering the name when it is new.
std::int32_t user_variable_id(std::string_view name);
// The built-in variable's id when the name is one (exact match), else user_variable_id.
std::int32_t variable_id(std::string_view name);
// Name of an id, or "<unknown built-in variable>" / "<unknown variable>".
std::string variable_name(std::int32_t id);
// N for the names argument0 .. argument15 (no leading zeros), else -1.
std::int32_t argument_number(std::string_view name);

}  // namespace vx
