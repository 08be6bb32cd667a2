// The conversion of a number to text that every part of the runner shares (string(),
// drawn text, messages, debug output): whole numbers as their digits, other reals in
// fixed notation.
#pragma once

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

}  // namespace vx
