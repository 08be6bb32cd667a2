// Function_Action: the rules the action functions share, the do-nothing actions, and the
// registration of every part of the module.
#include "library/function_action.h"

#include "script/function_table.h"

namespace vx {

namespace {

// Kept for games made with older versions of the editor; they do nothing.
VX_BUILTIN(f_action_nothing) {}

}  // namespace

bool action_compare(double value, double against, std::int32_t operation) {
  if (operation == 1) return value < against;
  if (operation == 2) return value > against;
  return value == against;
}

RValue CNamedFunction::operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args) {
  RValue result;
  if (id_ < 0) id_ = find_builtin_function(name_);
  if (id_ < 0) return result;
  RValue values[kMaxArguments];
  int argc = 0;
  for (const RValue& arg : args)
    if (argc < kMaxArguments) values[argc++] = arg;
  call_builtin_function(id_, self, other, argc, values, result);
  return result;
}

void register_function_action() {
  register_function("action_path_old", f_action_nothing, 3);
  register_function("action_draw_font", f_action_nothing, 1);
  register_function("action_draw_font_old", f_action_nothing, 6);
  register_function("action_fill_color", f_action_nothing, 1);
  register_function("action_line_color", f_action_nothing, 1);
  register_function("action_highscore", f_action_nothing, 0);
}

}  // namespace vx
