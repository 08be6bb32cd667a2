/*
 * Carries out operators on reals and strings, writing the result into the left or only operand.
 * Reals go first to the inline helpers of the header; what the binary helper declines comes to the
 * switch in apply_binary, which does bitwise and shift work on rounded 64-bit integers, joins and
 * repeats strings, and picks the error message. A null return means success.
 */
#include "script/code_operator.h"

#include <cmath>

#include "script/code_class.h"
#include "script/script_stress.h"

namespace vx {

// Tested before a string is joined or repeated, so an oversized result gives an error message
// instead of an allocation.
std::size_t script_max_string_length = std::size_t(1) << 30;

namespace {

double as_real(std::int64_t value) { return static_cast<double>(value); }

// Uses only the low byte of amount: 0 to 63 shift as given, 64 to 127 give 0, and 128 to 255 are
// reduced modulo 32, so 130 shifts by 2 and -1 (255) by 31. Working on the unsigned pattern makes
// a right shift fill with zeros: -1 shifted right by 1 gives 2^63 - 1.
std::int64_t shift(std::int64_t value, std::int64_t amount, bool left) {
  unsigned b = static_cast<std::uint64_t>(amount) & 0xFF;
  if (b >= 64 && b < 128) return 0;
  if (b >= 128) b %= 32;
  auto pattern = static_cast<std::uint64_t>(value);
  pattern = left ? pattern << b : pattern >> b;
  return static_cast<std::int64_t>(pattern);
}

// Comparisons of two strings (-1, 0 or 1 against the tolerance, as reals are) or of
// two different kinds; two reals are compared by apply_real_binary.
const char* compare(std::int32_t op, RValue& left, const RValue& right) {
  // Even == and != between a string and a real end in this error, not in a plain "unequal".
  if (left.kind != right.kind) return "Cannot compare arguments.";
  int c = left.str.view().compare(right.str.view());
  double d = c < 0 ? -1 : (c > 0 ? 1 : 0);
  double result = d;
  apply_real_binary(op, result, 0);  // d against 0 is exactly the comparison of d
  left.set_real(result);
  return nullptr;
}

bool both_real(const RValue& a, const RValue& b) { return a.is_real() && b.is_real(); }

}  // namespace

const char* apply_unary(std::int32_t op, RValue& value) {
  if (!value.is_real()) return "Wrong type of arguments to unary operator.";
  if (!apply_real_unary(op, value.real)) return "Internal error: unknown unary operator.";
  return nullptr;
}

const char* apply_binary(std::int32_t op, RValue& left, const RValue& right) {
  const bool reals = both_real(left, right);
  if (reals && apply_real_binary(op, left.real, right.real)) return nullptr;
  switch (op) {
    case kTkPlus:
      if (left.is_string() && right.is_string()) {
        if (left.str.size() + right.str.size() > script_max_string_length) return "Out of memory.";
        left.str.append(right.str);
        return nullptr;
      }
      return "Wrong type of arguments to +.";
    case kTkMinus: return "Wrong type of arguments to -.";
    case kTkTimes:
      if (left.is_real() && right.is_string()) {
        std::int64_t n = round_int64(left.real);
        // Dividing the limit avoids an overflow in n times the size, and the empty test avoids a
        // zero divisor. With the default limit and a string of size 3, 357913941 copies pass and
        // 357913942 are refused.
        if (n > 0 && !right.str.empty() && static_cast<std::uint64_t>(n) > script_max_string_length / right.str.size())
          return "Out of memory.";
        left.set_string(RString::repeat(right.str, n));
        return nullptr;
      }
      return "Wrong type of arguments to *.";
    // Two reals reach these three only with a right operand of 0.
    case kTkDivide: return reals ? "Division by 0." : "Wrong type of arguments to /.";
    case kTkDiv: return reals ? "Division by 0." : "Wrong type of arguments to div.";
    case kTkMod: return reals ? "Modulo by 0." : "Wrong type of arguments to mod.";
    case kTkAnd: return "Wrong type of arguments for &&.";
    case kTkOr: return "Wrong type of arguments for ||.";
    case kTkXor: return "Wrong type of arguments for ^^.";
    case kTkBitOr:
      if (!reals) return "Wrong type of arguments for |.";
      // Both operands are rounded before the bits are combined: 6.2 | 3 becomes 6 | 3, which is 7.
      left.real = as_real(round_int64(left.real) | round_int64(right.real));
      return nullptr;
    case kTkBitAnd:
      if (!reals) return "Wrong type of arguments for &.";
      left.real = as_real(round_int64(left.real) & round_int64(right.real));
      return nullptr;
    case kTkBitXor:
      if (!reals) return "Wrong type of arguments for ^.";
      left.real = as_real(round_int64(left.real) ^ round_int64(right.real));
      return nullptr;
    case kTkShiftLeft:
      if (!reals) return "Wrong type of arguments for <<.";
      left.real = as_real(shift(round_int64(left.real), round_int64(right.real), true));
      return nullptr;
    case kTkShiftRight:
      if (!reals) return "Wrong type of arguments for >>.";
      left.real = as_real(shift(round_int64(left.real), round_int64(right.real), false));
      return nullptr;
    case kTkAssign:
    case kTkEqual:
    case kTkNotEqual:
    case kTkLess:
    case kTkLessEqual:
    case kTkGreater:
    case kTkGreaterEqual:
      return compare(op, left, right);  // strings, or different kinds
    default:
      return "Internal error: unknown binary operator.";
  }
}

}  // namespace vx
