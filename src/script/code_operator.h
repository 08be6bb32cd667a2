// The operators of the script language on values: arithmetic, string, logical,
// bitwise, shifts and comparisons with their exact rounding and tolerance.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "script/code_class.h"
#include "script/value.h"

namespace vx {

// Two reals closer than this compare equal.
constexpr double kCompareTolerance = 1e-13;

// Truncated quotient as a 32-bit integer (div and mod); out of range gives the
// conversion instruction's "integer indefinite" (INT32_MIN) instead of undefined behaviour.
inline std::int32_t truncated_quotient(double left, double right) {
  double q = std::trunc(left / right);
  if (!(q >= -2147483648.0 && q <= 2147483647.0)) return INT32_MIN;
  return static_cast<std::int32_t>(q);
}

// left := left op right for two reals, inline for the interpreter's common cases:
// exactly apply_binary's results. False, with left unchanged, for an operator left to
// apply_binary (the rounding ones) or an operation that fails (division by 0).
[[gnu::always_inline]] inline bool apply_real_binary(std::int32_t op, double& left, double right) {
  constexpr double e = kCompareTolerance;
  switch (op) {
    case kTkPlus: left += right; return true;
    case kTkMinus: left -= right; return true;
    case kTkTimes: left *= right; return true;
    case kTkDivide:
      if (right == 0) return false;
      left /= right;
      return true;
    case kTkDiv:
      if (right == 0) return false;
      left = truncated_quotient(left, right);
      return true;
    case kTkMod:
      if (right == 0) return false;
      left = left - truncated_quotient(left, right) * right;
      return true;
    case kTkLess: left = left - right < -e ? 1 : 0; return true;
    case kTkLessEqual: left = left - right <= e ? 1 : 0; return true;
    case kTkAssign:
    case kTkEqual: {
      double d = left - right;
      left = d > -e && d < e ? 1 : 0;
      return true;
    }
    case kTkNotEqual: {
      double d = left - right;
      left = d < -e || d > e ? 1 : 0;
      return true;
    }
    case kTkGreaterEqual: left = left - right >= -e ? 1 : 0; return true;
    case kTkGreater: left = left - right > e ? 1 : 0; return true;
    case kTkAnd: left = left >= 0.5 && right >= 0.5 ? 1 : 0; return true;
    case kTkOr: left = left >= 0.5 || right >= 0.5 ? 1 : 0; return true;
    case kTkXor: left = (left >= 0.5) != (right >= 0.5) ? 1 : 0; return true;
    default: return false;
  }
}

// Whether apply_real_binary handles op (it may still fail on a divisor of 0).
constexpr bool real_binary_operator(std::int32_t op) {
  switch (op) {
    case kTkPlus: case kTkMinus: case kTkTimes: case kTkDivide: case kTkDiv: case kTkMod:
    case kTkLess: case kTkLessEqual: case kTkAssign: case kTkEqual: case kTkNotEqual:
    case kTkGreaterEqual: case kTkGreater: case kTkAnd: case kTkOr: case kTkXor:
      return true;
    default:
      return false;
  }
}

// value := op value for a real: exactly apply_unary's result. False, with value
// unchanged, for an unknown operator.
inline bool apply_real_unary(std::int32_t op, double& value) {
  switch (op) {
    case kTkNot: value = value < 0.5 ? 1 : 0; return true;
    case kTkMinus: value = -value; return true;
    case kTkPlus: return true;
    case kTkBitNot: value = static_cast<double>(~round_int64(value)); return true;
    default: return false;
  }
}

// value := op value. Returns null on success, else the error message (value unchanged).
const char* apply_unary(std::int32_t op, RValue& value);
// left := left op right. Returns null on success, else the error message (left unchanged).
const char* apply_binary(std::int32_t op, RValue& left, const RValue& right);

}  // namespace vx
