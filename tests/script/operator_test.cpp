/*
 * Runs single operators on ready-made values, without lexing or compiling any script. apply_binary
 * and apply_unary work in place: they write the result over their operand and return null, or
 * return a message when the operand types, a zero divisor or the operator itself is not accepted.
 * Each table row becomes one test that expects either a value or an exact message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "script/code_class.h"
#include "script/code_operator.h"

namespace vx {
namespace {

RValue S(const char* text) { return RValue(std::string_view(text)); }

// A row whose error is set leaves expected as {}, since the test never looks at it on that path.
struct BinaryCase {
  std::int32_t op;
  RValue left;
  RValue right;
  RValue expected;      // when error is null
  const char* error;    // the message, or null
};

class Binary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Binary, Applies) {
  const BinaryCase& c = GetParam();
  // A copy is needed because the operator overwrites its left operand while the parameter is
  // const, and the original is still needed for the comparison in the error branch.
  RValue left = c.left;
  const char* error = apply_binary(c.op, left, c.right);
  if (c.error) {
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, c.error);
    EXPECT_EQ(left, c.left);  // unchanged on error
  } else {
    ASSERT_EQ(error, nullptr) << error;
    EXPECT_EQ(left, c.expected);
  }
}

// Truth starts at 0.5, so 0.5 is true and 0.49 false. Bit operators round to the nearest integer,
// halves to even: 2.5 gives 2, 3.5 gives 4. Integer division truncates (7 div -2 is -3) and mod
// keeps the sign of the left side. Shift counts wrap at 128, and 64 to 127 clear the value: 130
// shifts by 2, giving 4. Right shifts fill with zeros over 64 bits, so -1 >> 60 is 15. Numbers
// 5e-14 apart compare equal, those 1e-10 apart do not. kTkAssign compares like kTkEqual here.
INSTANTIATE_TEST_SUITE_P(
    Script, Binary,
    ::testing::Values(
        BinaryCase{kTkPlus, 1.5, 2.0, 3.5, nullptr}, BinaryCase{kTkPlus, S("a"), S("b"), S("ab"), nullptr},
        BinaryCase{kTkPlus, S("a"), 1.0, {}, "Wrong type of arguments to +."},
        BinaryCase{kTkMinus, S("a"), 1.0, {}, "Wrong type of arguments to -."},
        BinaryCase{kTkTimes, 3.0, S("ab"), S("ababab"), nullptr},
        BinaryCase{kTkTimes, 2.5, S("ab"), S("abab"), nullptr},  // 2.5 rounds to 2
        BinaryCase{kTkTimes, S("ab"), 3.0, {}, "Wrong type of arguments to *."},
        BinaryCase{kTkDivide, 1.0, 0.0, {}, "Division by 0."},
        BinaryCase{kTkDivide, S("a"), 1.0, {}, "Wrong type of arguments to /."},
        BinaryCase{kTkDiv, 7.0, -2.0, -3.0, nullptr}, BinaryCase{kTkDiv, 1.0, 0.0, {}, "Division by 0."},
        BinaryCase{kTkDiv, S("a"), 1.0, {}, "Wrong type of arguments to div."},
        BinaryCase{kTkDiv, 1e300, 1.0, -2147483648.0, nullptr},  // out of 32-bit range: no failure
        BinaryCase{kTkMod, -7.0, 3.0, -1.0, nullptr}, BinaryCase{kTkMod, 5.0, 0.0, {}, "Modulo by 0."},
        BinaryCase{kTkMod, 1.0, S("a"), {}, "Wrong type of arguments to mod."},
        BinaryCase{kTkAnd, 0.5, 0.5, 1.0, nullptr}, BinaryCase{kTkAnd, S("a"), 1.0, {}, "Wrong type of arguments for &&."},
        BinaryCase{kTkOr, 0.49, 0.0, 0.0, nullptr}, BinaryCase{kTkOr, 1.0, S("a"), {}, "Wrong type of arguments for ||."},
        BinaryCase{kTkXor, 1.0, 0.0, 1.0, nullptr}, BinaryCase{kTkXor, S(""), 0.0, {}, "Wrong type of arguments for ^^."},
        BinaryCase{kTkBitOr, 2.5, 0.0, 2.0, nullptr}, BinaryCase{kTkBitOr, 3.5, 0.0, 4.0, nullptr},
        BinaryCase{kTkBitOr, S("a"), 0.0, {}, "Wrong type of arguments for |."},
        BinaryCase{kTkBitAnd, S("a"), 0.0, {}, "Wrong type of arguments for &."},
        BinaryCase{kTkBitXor, 5.0, 1.0, 4.0, nullptr}, BinaryCase{kTkBitXor, S("a"), 0.0, {}, "Wrong type of arguments for ^."},
        BinaryCase{kTkShiftLeft, 1.0, 3.0, 8.0, nullptr}, BinaryCase{kTkShiftLeft, 1.0, 64.0, 0.0, nullptr},
        BinaryCase{kTkShiftLeft, 1.0, 127.0, 0.0, nullptr}, BinaryCase{kTkShiftLeft, 1.0, 256.0, 1.0, nullptr},
        BinaryCase{kTkShiftLeft, 1.0, 130.0, 4.0, nullptr}, BinaryCase{kTkShiftRight, -1.0, 60.0, 15.0, nullptr},
        BinaryCase{kTkShiftLeft, S("a"), 1.0, {}, "Wrong type of arguments for <<."},
        BinaryCase{kTkShiftRight, 1.0, S("a"), {}, "Wrong type of arguments for >>."},
        BinaryCase{kTkEqual, 0.3, 0.1 + 0.2, 1.0, nullptr}, BinaryCase{kTkAssign, 1.0, 1.0000000001, 0.0, nullptr},
        BinaryCase{kTkNotEqual, 1.0, 1.0 + 5e-14, 0.0, nullptr}, BinaryCase{kTkLess, 1.0, 1.0 + 5e-14, 0.0, nullptr},
        BinaryCase{kTkLessEqual, 1.0 + 5e-14, 1.0, 1.0, nullptr}, BinaryCase{kTkGreater, 1.0 + 5e-14, 1.0, 0.0, nullptr},
        BinaryCase{kTkGreaterEqual, 1.0, 1.0 + 5e-14, 1.0, nullptr},
        BinaryCase{kTkLess, S("abc"), S("abd"), 1.0, nullptr}, BinaryCase{kTkLess, S("B"), S("a"), 1.0, nullptr},
        BinaryCase{kTkGreater, S("\xE9"), S("z"), 1.0, nullptr},  // bytes compare unsigned
        BinaryCase{kTkEqual, S("a"), 1.0, {}, "Cannot compare arguments."},
        BinaryCase{kTkNot, 1.0, 1.0, {}, "Internal error: unknown binary operator."}));

struct UnaryCase {
  std::int32_t op;
  RValue operand;
  RValue expected;
  const char* error;
};

class Unary : public ::testing::TestWithParam<UnaryCase> {};

// Follows the same pattern as the binary test, but a row with an error checks the message only,
// not what the operand holds afterwards.
TEST_P(Unary, Applies) {
  const UnaryCase& c = GetParam();
  RValue value = c.operand;
  const char* error = apply_unary(c.op, value);
  if (c.error) {
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, c.error);
  } else {
    ASSERT_EQ(error, nullptr) << error;
    EXPECT_EQ(value, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Script, Unary,
                         ::testing::Values(UnaryCase{kTkNot, -1.0, 1.0, nullptr}, UnaryCase{kTkNot, 0.5, 0.0, nullptr},
                                           UnaryCase{kTkMinus, 2.0, -2.0, nullptr}, UnaryCase{kTkPlus, 2.0, 2.0, nullptr},
                                           UnaryCase{kTkBitNot, 0.0, -1.0, nullptr}, UnaryCase{kTkBitNot, 2.5, -3.0, nullptr},
                                           UnaryCase{kTkMinus, S("a"), {}, "Wrong type of arguments to unary operator."},
                                           UnaryCase{kTkTimes, 1.0, {}, "Internal error: unknown unary operator."}));

}  // namespace
}  // namespace vx
