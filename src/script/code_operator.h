// The operators of the script language on values: arithmetic, string, logical,
// bitwise, shifts and comparisons with their exact rounding and tolerance.
#pragma once

#include <cstdint>

#include "script/value.h"

namespace vx {

// Two reals closer than this compare equal.
constexpr double kCompareTolerance = 1e-13;

// value := op value. Returns null on success, else the error message (value unchanged).
const char* apply_unary(std::int32_t op, RValue& value);
// left := left op right. Returns null on success, else the error message (left unchanged).
const char* apply_binary(std::int32_t op, RValue& left, const RValue& right);

}  // namespace vx
