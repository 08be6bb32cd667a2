/*
 * Implements the numeric script functions as small builtins that read their arguments from args
 * and hand a value back through result. Logarithms, inverse trigonometry, exp and power go through
 * checked, which turns a non-finite value into a reported error. floor_int32 and ceil_int32,
 * defined near the end, confine values to 32 bits for the rounding and integer random functions.
 * register_function_math binds the bodies to script names and argument counts, and calls
 * register_function_string partway, so the text functions are registered between choose and
 * point_distance.
 */
#include "library/function_math.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "library/random_generator.h"
#include "script/function_table.h"

namespace vx {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The value a floating-point operation produced, or the error when it signalled an
// invalid operation, a division by zero or an overflow; the result then stays 0.
void checked(RValue& result, double value, const char* message) {
  // isfinite is false for NaN as well as for both infinities, so ln(0), which yields minus
  // infinity, and arcsin(2), which yields NaN, both end in the error branch.
  if (std::isfinite(value)) {
    result.set_real(value);
  } else {
    report_error(message, false);
  }
}

// Within 0.0001 of a whole number gives that number, so lengthdir_x(10, 90) is exactly 0.
double snapped(double value) {
  // Only values very close to a whole number change: -0.00003 becomes zero, while 2.4998 stays as
  // it is.
  double whole = std::nearbyint(value);
  return std::fabs(value - whole) < 0.0001 ? whole : value;
}

VX_BUILTIN(f_is_real) { result.set_real(args[0].is_real() ? 1 : 0); }
VX_BUILTIN(f_is_string) { result.set_real(args[0].is_string() ? 1 : 0); }
VX_BUILTIN(f_random) { result.set_real(args[0].real * random_fraction()); }
// The bounds may come in either order, because the difference carries the sign: random_range(10,
// 4) with a fraction of 0.5 gives 10 + 0.5 * -6 = 7.
VX_BUILTIN(f_random_range) { result.set_real(args[0].real + random_fraction() * (args[1].real - args[0].real)); }
VX_BUILTIN(f_irandom) {
  // The 1 makes the upper bound inclusive: irandom(5.7) floors to 5 and asks random_below for 6.
  // The addition is unsigned because 2147483647 + 1 would overflow a signed integer, which is
  // undefined.
  auto n = static_cast<std::uint32_t>(floor_int32(args[0].real)) + 1u;
  result.set_real(random_below(static_cast<std::int32_t>(n)));
}
VX_BUILTIN(f_irandom_range) {
  auto low = static_cast<std::uint32_t>(floor_int32(args[0].real));
  auto high = static_cast<std::uint32_t>(floor_int32(args[1].real));
  // Size of the inclusive range, computed unsigned so that the wraparound is defined. From -3 to 2
  // this is 2 - (-3) + 1 = 6, and adding the drawn number to low in unsigned arithmetic brings the
  // result back to a signed value.
  auto n = static_cast<std::int32_t>(high - low + 1u);
  result.set_real(static_cast<std::int32_t>(low + static_cast<std::uint32_t>(random_below(n))));
}
VX_BUILTIN(f_random_set_seed) { set_random_seed(int_argument(args[0])); }
VX_BUILTIN(f_random_get_seed) { result.set_real(random_seed()); }
VX_BUILTIN(f_randomize) { randomize_seed(); }

VX_BUILTIN(f_abs) { result.set_real(std::fabs(args[0].real)); }
VX_BUILTIN(f_round) { result.set_real(static_cast<double>(round_int64(args[0].real))); }
// The value passes through a 32-bit integer, so floor(3000000000) gives -2147483648 rather than
// the number itself. f_ceil behaves alike.
VX_BUILTIN(f_floor) { result.set_real(floor_int32(args[0].real)); }
VX_BUILTIN(f_ceil) { result.set_real(ceil_int32(args[0].real)); }
VX_BUILTIN(f_sign) {
  double x = args[0].real;
  // Values closer to zero than 1e-13 count as zero, which absorbs the small residue of earlier
  // floating-point arithmetic.
  result.set_real(x <= -1e-13 ? -1 : x >= 1e-13 ? 1 : 0);
}
// trunc cuts toward zero, so the fraction keeps the sign of the argument: frac(-2.75) is -0.75.
VX_BUILTIN(f_frac) { result.set_real(args[0].real - std::trunc(args[0].real)); }
VX_BUILTIN(f_sqrt) {
  if (args[0].real < 0) {
    report_error("Cannot apply sqrt to negative number.", false);
    return;
  }
  result.set_real(std::sqrt(args[0].real));
}
VX_BUILTIN(f_sqr) { result.set_real(args[0].real * args[0].real); }
VX_BUILTIN(f_exp) { checked(result, std::exp(args[0].real), "Error in function exp()."); }
VX_BUILTIN(f_ln) { checked(result, std::log(args[0].real), "Error in function ln()."); }
VX_BUILTIN(f_log2) { checked(result, std::log2(args[0].real), "Error in function log2()."); }
VX_BUILTIN(f_log10) { checked(result, std::log10(args[0].real), "Error in function log10()."); }
VX_BUILTIN(f_sin) { result.set_real(std::sin(args[0].real)); }
VX_BUILTIN(f_cos) { result.set_real(std::cos(args[0].real)); }
VX_BUILTIN(f_tan) { result.set_real(std::tan(args[0].real)); }
VX_BUILTIN(f_arcsin) { checked(result, std::asin(args[0].real), "Error in function arcsin()."); }
VX_BUILTIN(f_arccos) { checked(result, std::acos(args[0].real), "Error in function arccos()."); }
VX_BUILTIN(f_arctan) { checked(result, std::atan(args[0].real), "Error in function arctan()."); }
// The vertical component comes first and the horizontal one second, as in std::atan2.
VX_BUILTIN(f_arctan2) { checked(result, std::atan2(args[0].real, args[1].real), "Error in function arctan2()."); }
VX_BUILTIN(f_degtorad) { result.set_real(args[0].real * kDegToRad); }
VX_BUILTIN(f_radtodeg) { result.set_real(args[0].real * kRadToDeg); }
VX_BUILTIN(f_power) { checked(result, std::pow(args[0].real, args[1].real), "Error in function power()."); }
VX_BUILTIN(f_logn) {
  // The base is the first argument: logn(2, 8) is 3 / 1 = 3. A base of 1 divides by log2(1) = 0,
  // which gives an infinity or NaN that checked reports.
  checked(result, std::log2(args[1].real) / std::log2(args[0].real), "Error in function logn().");
}

// min and max: a real result is beaten by a smaller (greater) real part, a string
// result by a smaller (greater) string part; ties keep the earlier argument.
template <bool kMax>
void extreme(RValue& result, std::int32_t argc, const RValue* args) {
  if (argc <= 0) return;
  result = args[0];
  for (std::int32_t i = 1; i < argc; ++i) {
    bool better;
    // The kind is tested again on each turn, because result may just have taken over an argument
    // of the other kind, and the next comparison then follows that kind.
    if (result.is_real()) {
      better = kMax ? args[i].real > result.real : args[i].real < result.real;
    } else {
      int order = args[i].str.view().compare(result.str.view());
      better = kMax ? order > 0 : order < 0;
    }
    if (better) result = args[i];
  }
}
VX_BUILTIN(f_min) { extreme<false>(result, argc, args); }
VX_BUILTIN(f_max) { extreme<true>(result, argc, args); }
VX_BUILTIN(f_mean) {
  // Without arguments the division below would be by zero, so result is left untouched.
  if (argc <= 0) return;
  double sum = 0;
  for (std::int32_t i = 0; i < argc; ++i) sum += args[i].real;
  result.set_real(sum / argc);
}
// The first argument with fewer than n/2 smaller values and at least n/2 values smaller
// or equal: the lower middle value for an even count.
VX_BUILTIN(f_median) {
  // Kept as a double so that odd counts work: with three values half is 1.5, and the middle one
  // passes with 1 smaller and 2 smaller or equal.
  double half = argc / 2.0;
  for (std::int32_t i = 0; i < argc; ++i) {
    int less = 0;
    int less_or_equal = 0;
    for (std::int32_t j = 0; j < argc; ++j) {
      if (args[j].real < args[i].real) ++less;
      if (args[j].real <= args[i].real) ++less_or_equal;
    }
    // For 4, 1, 3, 2 half is 2. The value 3 has 2 smaller ones and fails, while 2 has 1 smaller
    // and 2 smaller or equal, so it is returned. Counting instead of sorting leaves the arguments
    // in their order.
    if (less < half && half <= less_or_equal) {
      result = args[i];
      return;
    }
  }
}
VX_BUILTIN(f_choose) {
  // The drawn number indexes args directly, so the whole value is copied, whether real or string.
  if (argc > 0) result = args[random_below(argc)];
}

VX_BUILTIN(f_point_distance) {
  double dx = args[2].real - args[0].real;
  double dy = args[3].real - args[1].real;
  result.set_real(std::sqrt(dx * dx + dy * dy));
}
VX_BUILTIN(f_point_direction) {
  double dx = args[2].real - args[0].real;
  double dy = args[3].real - args[1].real;
  if (dx == 0) {
    // Directions count counterclockwise from the right while y grows downward, so a target
    // straight below is at 270 and one straight above at 90. Two equal points give 0.
    result.set_real(dy > 0 ? 270 : dy < 0 ? 90 : 0);
    return;
  }
  double a = std::atan2(dy, dx) * kRadToDeg;
  // atan2 measures in the y-down plane, so the angle is negated and brought into 0 to 360: dx = 1,
  // dy = 1 gives 45 and returns 315, while dx = 1, dy = -1 gives -45 and returns 45.
  result.set_real(a > 0 ? 360 - a : -a);
}
VX_BUILTIN(f_lengthdir_x) { result.set_real(snapped(args[0].real * std::cos(args[1].real * kDegToRad))); }
// Negated because y grows downward: lengthdir_y(10, 90) is -10, which is upward, the counterpart
// of f_point_direction.
VX_BUILTIN(f_lengthdir_y) { result.set_real(snapped(-args[0].real * std::sin(args[1].real * kDegToRad))); }

}  // namespace

std::int32_t floor_int32(double x) {
  double f = std::floor(x);
  // The range is tested before the cast, since converting an out-of-range double to an integer is
  // undefined. NaN fails both comparisons and so also gives INT32_MIN.
  return f >= -2147483648.0 && f <= 2147483647.0 ? static_cast<std::int32_t>(f) : INT32_MIN;
}

std::int32_t ceil_int32(double x) {
  double c = std::ceil(x);
  // The test applies to the rounded value: 2147483647.5 rounds up to 2147483648 and no longer
  // fits, while -2147483648.5 rounds up to -2147483648 and does.
  return c >= -2147483648.0 && c <= 2147483647.0 ? static_cast<std::int32_t>(c) : INT32_MIN;
}

void register_function_math() {
  register_function("is_real", f_is_real, 1);
  register_function("is_string", f_is_string, 1);
  register_function("random", f_random, 1);
  register_function("random_range", f_random_range, 2);
  register_function("irandom", f_irandom, 1);
  register_function("irandom_range", f_irandom_range, 2);
  register_function("random_set_seed", f_random_set_seed, 1);
  register_function("random_get_seed", f_random_get_seed, 0);
  register_function("randomize", f_randomize, 0);
  register_function("abs", f_abs, 1);
  register_function("round", f_round, 1);
  register_function("floor", f_floor, 1);
  register_function("ceil", f_ceil, 1);
  register_function("sign", f_sign, 1);
  register_function("frac", f_frac, 1);
  register_function("sqrt", f_sqrt, 1);
  register_function("sqr", f_sqr, 1);
  register_function("exp", f_exp, 1);
  register_function("ln", f_ln, 1);
  register_function("log2", f_log2, 1);
  register_function("log10", f_log10, 1);
  register_function("sin", f_sin, 1);
  register_function("cos", f_cos, 1);
  register_function("tan", f_tan, 1);
  register_function("arcsin", f_arcsin, 1);
  register_function("arccos", f_arccos, 1);
  register_function("arctan", f_arctan, 1);
  register_function("arctan2", f_arctan2, 2);
  register_function("degtorad", f_degtorad, 1);
  register_function("radtodeg", f_radtodeg, 1);
  register_function("power", f_power, 2);
  register_function("logn", f_logn, 2);
  // The count -1 goes with bodies that loop over argc or draw from it, while a fixed count has to
  // cover the highest args index its body reads.
  register_function("min", f_min, -1);
  register_function("max", f_max, -1);
  // The same bodies serve under a second name with a fixed count of three.
  register_function("min3", f_min, 3);
  register_function("max3", f_max, 3);
  register_function("mean", f_mean, -1);
  register_function("median", f_median, -1);
  register_function("choose", f_choose, -1);
  register_function_string();  // real, string, string_format, chr, ord, string_length ... string_count
  register_function("point_distance", f_point_distance, 4);
  register_function("point_direction", f_point_direction, 4);
  register_function("lengthdir_x", f_lengthdir_x, 2);
  register_function("lengthdir_y", f_lengthdir_y, 2);
}

}  // namespace vx
