#include "script/code_operator.h"

#include <cmath>

#include "script/code_class.h"
#include "script/script_stress.h"

namespace vx {

std::size_t script_max_string_length = std::size_t(1) << 30;

namespace {

double as_real(std::int64_t value) { return static_cast<double>(value); }

// Truncated quotient as a 32-bit integer; out of range gives the conversion
// instruction's "integer indefinite" (INT32_MIN) instead of undefined behaviour.
std::int32_t truncated_quotient(double left, double right) {
  double q = std::trunc(left / right);
  if (!(q >= -2147483648.0 && q <= 2147483647.0)) return INT32_MIN;
  return static_cast<std::int32_t>(q);
}

std::int64_t shift(std::int64_t value, std::int64_t amount, bool left) {
  unsigned b = static_cast<std::uint64_t>(amount) & 0xFF;
  if (b >= 64 && b < 128) return 0;
  if (b >= 128) b %= 32;
  auto pattern = static_cast<std::uint64_t>(value);
  pattern = left ? pattern << b : pattern >> b;
  return static_cast<std::int64_t>(pattern);
}

// -1, 0 or 1 for strings; the difference for reals, both against the tolerance.
const char* compare(std::int32_t op, RValue& left, const RValue& right) {
  if (left.kind != right.kind) return "Cannot compare arguments.";
  double d;
  if (left.is_real()) {
    d = left.real - right.real;
  } else {
    int c = left.str.view().compare(right.str.view());
    d = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  constexpr double e = kCompareTolerance;
  bool result;
  switch (op) {
    case kTkLess: result = d < -e; break;
    case kTkLessEqual: result = d <= e; break;
    case kTkAssign:
    case kTkEqual: result = d > -e && d < e; break;
    case kTkNotEqual: result = d < -e || d > e; break;
    case kTkGreaterEqual: result = d >= -e; break;
    default: result = d > e; break;  // kTkGreater
  }
  left.set_real(result ? 1 : 0);
  return nullptr;
}

bool both_real(const RValue& a, const RValue& b) { return a.is_real() && b.is_real(); }

}  // namespace

const char* apply_unary(std::int32_t op, RValue& value) {
  if (!value.is_real()) return "Wrong type of arguments to unary operator.";
  switch (op) {
    case kTkNot: value.real = value.real < 0.5 ? 1 : 0; return nullptr;
    case kTkMinus: value.real = -value.real; return nullptr;
    case kTkPlus: return nullptr;
    case kTkBitNot: value.real = as_real(~round_int64(value.real)); return nullptr;
    default: return "Internal error: unknown unary operator.";
  }
}

const char* apply_binary(std::int32_t op, RValue& left, const RValue& right) {
  switch (op) {
    case kTkPlus:
      if (both_real(left, right)) {
        left.real += right.real;
        return nullptr;
      }
      if (left.is_string() && right.is_string()) {
        if (left.str.size() + right.str.size() > script_max_string_length) return "Out of memory.";
        left.str.append(right.str);
        return nullptr;
      }
      return "Wrong type of arguments to +.";
    case kTkMinus:
      if (!both_real(left, right)) return "Wrong type of arguments to -.";
      left.real -= right.real;
      return nullptr;
    case kTkTimes:
      if (both_real(left, right)) {
        left.real *= right.real;
        return nullptr;
      }
      if (left.is_real() && right.is_string()) {
        std::int64_t n = round_int64(left.real);
        if (n > 0 && !right.str.empty() && static_cast<std::uint64_t>(n) > script_max_string_length / right.str.size())
          return "Out of memory.";
        left.set_string(RString::repeat(right.str, n));
        return nullptr;
      }
      return "Wrong type of arguments to *.";
    case kTkDivide:
      if (!both_real(left, right)) return "Wrong type of arguments to /.";
      if (right.real == 0) return "Division by 0.";
      left.real /= right.real;
      return nullptr;
    case kTkDiv:
      if (!both_real(left, right)) return "Wrong type of arguments to div.";
      if (right.real == 0) return "Division by 0.";
      left.real = truncated_quotient(left.real, right.real);
      return nullptr;
    case kTkMod:
      if (!both_real(left, right)) return "Wrong type of arguments to mod.";
      if (right.real == 0) return "Modulo by 0.";
      left.real = left.real - truncated_quotient(left.real, right.real) * right.real;
      return nullptr;
    case kTkAnd:
      if (!both_real(left, right)) return "Wrong type of arguments for &&.";
      left.real = (left.real >= 0.5 && right.real >= 0.5) ? 1 : 0;
      return nullptr;
    case kTkOr:
      if (!both_real(left, right)) return "Wrong type of arguments for ||.";
      left.real = (left.real >= 0.5 || right.real >= 0.5) ? 1 : 0;
      return nullptr;
    case kTkXor:
      if (!both_real(left, right)) return "Wrong type of arguments for ^^.";
      left.real = ((left.real >= 0.5) != (right.real >= 0.5)) ? 1 : 0;
      return nullptr;
    case kTkBitOr:
      if (!both_real(left, right)) return "Wrong type of arguments for |.";
      left.real = as_real(round_int64(left.real) | round_int64(right.real));
      return nullptr;
    case kTkBitAnd:
      if (!both_real(left, right)) return "Wrong type of arguments for &.";
      left.real = as_real(round_int64(left.real) & round_int64(right.real));
      return nullptr;
    case kTkBitXor:
      if (!both_real(left, right)) return "Wrong type of arguments for ^.";
      left.real = as_real(round_int64(left.real) ^ round_int64(right.real));
      return nullptr;
    case kTkShiftLeft:
      if (!both_real(left, right)) return "Wrong type of arguments for <<.";
      left.real = as_real(shift(round_int64(left.real), round_int64(right.real), true));
      return nullptr;
    case kTkShiftRight:
      if (!both_real(left, right)) return "Wrong type of arguments for >>.";
      left.real = as_real(shift(round_int64(left.real), round_int64(right.real), false));
      return nullptr;
    case kTkAssign:
    case kTkEqual:
    case kTkNotEqual:
    case kTkLess:
    case kTkLessEqual:
    case kTkGreater:
    case kTkGreaterEqual:
      return compare(op, left, right);
    default:
      return "Internal error: unknown binary operator.";
  }
}

}  // namespace vx
