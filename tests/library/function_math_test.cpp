/*
 * Checks the numeric built-ins by name, from argument conversion to returned value and reported
 * error. The fixture registers the functions and empties the shared error list before a test, so a
 * test can read reported_errors() as the outcome of its own calls. Failing functions report one
 * message and return 0 instead of stopping, which the error table relies on. The random tests
 * depend on call order, because a draw advances one seed shared by the random functions.
 */
#include <cmath>

#include "library/function_call.h"
#include "library/function_math.h"
#include "library/random_generator.h"

using namespace vx;
using vx::test::call;
using vx::test::reported_errors;
using vx::test::text_of;

namespace {

class FunctionMath : public ::testing::Test {
 protected:
  void SetUp() override { vx::test::record_errors(); }
};

// The ids are consecutive, so offsets from is_real fix the order: lengthdir_y at 62 makes 63
// functions. A function inserted or moved inside the block shifts the offsets after it.
TEST_F(FunctionMath, RegistersItsSixtyThreeFunctionsInOrder) {
  std::int32_t first = find_builtin_function("is_real");
  ASSERT_GE(first, 0);
  EXPECT_EQ(find_builtin_function("string"), first + 40);
  EXPECT_EQ(find_builtin_function("lengthdir_y"), first + 62);
  EXPECT_EQ(builtin_function(find_builtin_function("min3")).argument_count, 3);
  EXPECT_EQ(builtin_function(find_builtin_function("choose")).argument_count, kAnyArguments);
}

// A draw replaces the seed with seed * 134775813 + 1 modulo 2^32, and the result is that seed
// divided by 2^32, scaled to the range. Seed 1 therefore becomes 134775814. The next seed,
// 3698175007, is about 0.861 of 2^32, and irandom(99) chooses among 100 values, so it gives 86. An
// extra draw anywhere would change the numbers after it.
TEST_F(FunctionMath, RandomSequenceFromAFixedSeed) {
  call("random_set_seed", {1.0});
  EXPECT_EQ(call("random_get_seed").real, 1);
  EXPECT_DOUBLE_EQ(call("random", {1.0}).real, 134775814.0 / 4294967296.0);
  EXPECT_EQ(call("random_get_seed").real, 134775814);
  // The seed wraps modulo 2^32 and reads back signed.
  EXPECT_EQ(call("irandom", {99.0}).real, 86);
  EXPECT_EQ(call("random_get_seed").real, 3698175007.0 - 4294967296.0);
  EXPECT_EQ(call("irandom_range", {10.0, 109.9}).real, 10 + 20);
  EXPECT_DOUBLE_EQ(call("random_range", {2.0, 4.0}).real, 2 + 2 * (1172187917.0 / 4294967296.0));

  call("random_set_seed", {2.5});  // ties to even
  EXPECT_EQ(call("random_get_seed").real, 2);
}

TEST_F(FunctionMath, IntegerDrawsStayInRange) {
  call("random_set_seed", {12345.0});
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(call("irandom", {0.0}).real, 0);
    EXPECT_EQ(call("irandom_range", {3.0, 3.0}).real, 3);
    double r = call("irandom_range", {-2.0, 2.0}).real;
    EXPECT_TRUE(r >= -2 && r <= 2 && r == std::floor(r)) << r;
    double c = call("choose", {"a", "b", 7.0}).is_string() ? 1 : 0;
    EXPECT_TRUE(c == 0 || c == 1);
  }
  // With no arguments there is nothing to choose from and the result is 0.
  EXPECT_EQ(call("choose").real, 0);
}

// Halves round to the even neighbour: 2.5 goes to 2 and 3.5 to 4. sign treats values very close to
// zero as zero, so 1e-14 gives 0 but -1e-13 still gives -1. frac keeps the sign of its argument.
// The two large floor and ceil rows end exactly on the limits of a 32-bit integer.
TEST_F(FunctionMath, Rounding) {
  struct Case {
    const char* function;
    double x;
    double expected;
  };
  const Case cases[] = {
      {"round", 2.5, 2},     {"round", 3.5, 4},       {"round", -2.5, -2},       {"round", 1e15 + 0.5, 1e15},
      {"floor", -0.5, -1},   {"floor", 2.999, 2},     {"floor", 2147483647.5, 2147483647},
      {"ceil", -0.5, 0},     {"ceil", 2.001, 3},      {"ceil", -2147483648.5, -2147483648.0},
      {"sign", 1e-14, 0},    {"sign", -1e-13, -1},    {"sign", 3, 1},
      {"frac", -2.75, -0.75}, {"abs", -3, 3},         {"sqr", -3, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.function, {c.x}).real, c.expected) << c.function << " " << c.x;
  // Outside the 32-bit range the result is not fixed, but it is a number.
  EXPECT_TRUE(std::isfinite(call("floor", {1e300}).real));
  EXPECT_TRUE(std::isfinite(call("round", {NAN}).real));
  EXPECT_TRUE(reported_errors().empty());
}

// The rows cover negative or zero logarithms, overflow in exp, a fractional power of a negative
// number, a division by zero in power, and base 1 in logn, whose logarithm is 0.
TEST_F(FunctionMath, ErrorsReportAndLeaveZero) {
  struct Case {
    const char* function;
    std::initializer_list<vx::test::Arg> args;
    const char* message;
  };
  // The arrays behind the args lists live only as long as cases, so a Case must not be copied out
  // of this function.
  const Case cases[] = {
      {"sqrt", {-1.0}, "Cannot apply sqrt to negative number."},
      {"ln", {0.0}, "Error in function ln()."},
      {"ln", {-1.0}, "Error in function ln()."},
      {"log2", {-1.0}, "Error in function log2()."},
      {"log10", {0.0}, "Error in function log10()."},
      {"exp", {1000.0}, "Error in function exp()."},
      {"arcsin", {2.0}, "Error in function arcsin()."},
      {"arccos", {-1.5}, "Error in function arccos()."},
      {"power", {-8.0, 1.0 / 3}, "Error in function power()."},
      {"power", {0.0, -1.0}, "Error in function power()."},
      {"logn", {1.0, 8.0}, "Error in function logn()."},
  };
  for (const Case& c : cases) {
    reported_errors().clear();
    RValue r = call(c.function, c.args);
    EXPECT_TRUE(r.is_real() && r.real == 0) << c.function;
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(reported_errors().size(), 1u) << c.function;
    EXPECT_EQ(reported_errors()[0], c.message);
  }
  // The last failing row left its message behind; without this the final emptiness check would
  // fail. logn takes the base first.
  reported_errors().clear();
  EXPECT_EQ(call("logn", {2.0, 8.0}).real, 3);
  EXPECT_EQ(call("power", {2.0, 10.0}).real, 1024);
  EXPECT_DOUBLE_EQ(call("arctan2", {1.0, -1.0}).real, 3 * std::atan(1.0));
  EXPECT_TRUE(reported_errors().empty());
}

// An empty argument list gives 0. With an even count the median is the lower of the two middle
// values, not their mean, so 1, 2, 3, 4 gives 2.
TEST_F(FunctionMath, MinMaxMeanMedian) {
  EXPECT_EQ(call("min", {3.0, 1.0, 2.0}).real, 1);
  EXPECT_EQ(call("max3", {3.0, 5.0, 2.0}).real, 5);
  EXPECT_EQ(call("max").real, 0);
  EXPECT_EQ(text_of(call("max", {"b", "a", "c"})), "c");
  EXPECT_EQ(text_of(call("min", {"b", "B", "a"})), "B");  // ordinal, case-sensitive
  // A real result compares real parts: a string argument (real part 0) beats 1 for min.
  EXPECT_TRUE(call("min", {1.0, "x"}).is_string());
  EXPECT_EQ(call("mean", {1.0, 2.0, 6.0}).real, 3);
  EXPECT_EQ(call("mean").real, 0);
  EXPECT_EQ(call("median", {1.0, 2.0, 3.0, 4.0}).real, 2);
  EXPECT_EQ(call("median", {5.0, 1.0, 3.0}).real, 3);
  EXPECT_EQ(call("median", {2.0, 2.0, 1.0, 2.0}).real, 2);
}

// y grows downwards, so a target below is at 270 degrees and one above at 90; two equal points
// give 0. The lengthdir results close to a whole number come out exact: plain floating point would
// leave a tiny remainder for 90 and 60 degrees, which EXPECT_EQ would reject. At 30 degrees the
// value is left as computed.
TEST_F(FunctionMath, Geometry) {
  struct Case {
    double x1, y1, x2, y2, direction;
  };
  const Case cases[] = {{0, 0, 0, 10, 270}, {0, 0, -1, 0, 180}, {0, 0, 0, -3, 90},
                        {0, 0, 0, 0, 0},    {0, 0, 5, 0, 0},    {0, 0, 1, -1, 45}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(call("point_direction", {c.x1, c.y1, c.x2, c.y2}).real, c.direction) << c.x2 << "," << c.y2;
  EXPECT_EQ(call("point_distance", {1.0, 1.0, 4.0, 5.0}).real, 5);
  EXPECT_EQ(call("lengthdir_x", {10.0, 90.0}).real, 0);
  EXPECT_EQ(call("lengthdir_y", {10.0, 90.0}).real, -10);
  EXPECT_EQ(call("lengthdir_x", {10.0, 60.0}).real, 5);
  EXPECT_DOUBLE_EQ(call("lengthdir_x", {10.0, 30.0}).real, 10 * std::cos(std::acos(-1.0) / 6));
}

// The kind of the value decides, not its content: the text "1" is not a real.
TEST_F(FunctionMath, Kinds) {
  EXPECT_EQ(call("is_real", {1.0}).real, 1);
  EXPECT_EQ(call("is_real", {"1"}).real, 0);
  EXPECT_EQ(call("is_string", {""}).real, 1);
}

}  // namespace
