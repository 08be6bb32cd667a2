// Built-in functions for random numbers, arithmetic, trigonometry, real/text conversion,
// strings and plane geometry (the conversion of a number to text is script/value_text.h).
#pragma once

#include <cstdint>

#include "script/value.h"

namespace vx {

// The largest / smallest 32-bit integer <= / >= x (outside that range: INT32_MIN).
std::int32_t floor_int32(double x);
std::int32_t ceil_int32(double x);

void register_function_math();
// The conversion and string functions, registered by register_function_math in their place.
void register_function_string();

}  // namespace vx
