// The built-in variables of the running code's arguments: argument_relative, argument[]
// and argument0 to argument15. They ignore the instance.
#include <string>
#include <utility>

#include "script/script_host.h"
#include "script/script_main.h"
#include "script/variable_builtin.h"

namespace vx {

bool argument_relative = false;

namespace {

using I = CInstance;

bool get_argument_relative(I*, std::int32_t, RValue& out) {
  out.set_real(argument_relative ? 1 : 0);
  return true;
}
bool get_argument(I*, std::int32_t index, RValue& out) {
  // An index outside the range falls back to the first argument: with 16 arguments, argument[20]
  // reads argument0.
  out = argument_values[array_index(index, kMaxArguments)];
  return true;
}
bool set_argument(I*, std::int32_t index, const RValue& value) {
  argument_values[array_index(index, kMaxArguments)] = value;
  return true;
}
// BuiltinGetter is a plain function pointer and cannot carry a number, so each argument gets its
// own instance with N fixed at compile time.
template <int N>
bool get_argument_n(I*, std::int32_t, RValue& out) {
  out = argument_values[N];
  return true;
}
template <int N>
bool set_argument_n(I*, std::int32_t, const RValue& value) {
  argument_values[N] = value;
  return true;
}
// The comma fold runs from left to right, so argument0 onwards receive consecutive ids in rising
// order.
template <int... N>
void register_numbered_arguments(std::integer_sequence<int, N...>) {
  (register_variable("argument" + std::to_string(N), get_argument_n<N>, set_argument_n<N>, true), ...);
}

}  // namespace

// Ids follow registration order, so moving these calls changes the ids of the argument variables
// and of those registered after them.
void register_argument_variables() {
  register_variable("argument_relative", get_argument_relative, nullptr, false);
  register_variable("argument", get_argument, set_argument, true);
  register_numbered_arguments(std::make_integer_sequence<int, kMaxArguments>());
}

}  // namespace vx
