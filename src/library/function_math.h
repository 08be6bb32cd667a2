// Built-in functions for random numbers, arithmetic, trigonometry, real/text conversion,
// strings and plane geometry; and the conversion of a number to text that every part of
// the runner shares.
#pragma once

#include <cstdint>
#include <string>

#include "script/value.h"

namespace vx {

// A whole number (equal to its rounding to 64 bits) as its digits; any other real in fixed
// notation with two decimals and ten significant digits ("2.50", "0.10").
std::string number_to_text(double value);
// `string`: a string as it is, a real as number_to_text.
RString value_to_text(const RValue& value);
// Fixed notation with `decimals` decimals and `precision` significant digits, "."
// separated; exponent notation when the integer part needs more than `precision` digits.
std::string format_fixed(double value, int precision, int decimals);

// The largest / smallest 32-bit integer <= / >= x (outside that range: INT32_MIN).
std::int32_t floor_int32(double x);
std::int32_t ceil_int32(double x);

void register_function_math();
// The conversion and string functions, registered by register_function_math in their place.
void register_function_string();

}  // namespace vx
