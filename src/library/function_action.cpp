// Function_Action: the rules the action functions share, the do-nothing actions, and the
// registration of every part of the module.
#include "library/function_action.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "script/function_table.h"

namespace vx {

namespace {

// Kept for games made with older versions of the editor; they do nothing.
VX_BUILTIN(f_action_nothing) {}

// Built on first use: the named functions are made during static initialisation, in
// whatever order their files come.
std::vector<CNamedFunction*>& named_list() {
  static std::vector<CNamedFunction*> list;
  return list;
}

}  // namespace

bool action_compare(double value, double against, std::int32_t operation) {
  if (operation == 1) return value < against;
  if (operation == 2) return value > against;
  return value == against;
}

CNamedFunction::CNamedFunction(const char* name) : name_(name) { named_list().push_back(this); }

CNamedFunction::~CNamedFunction() {
  std::vector<CNamedFunction*>& list = named_list();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CNamedFunction::resolve() {
  id_ = find_builtin_function(name_);
  if (id_ >= 0) return;
  std::fprintf(stderr,
               "Internal error: the action functions call \"%s\", which is not a registered built-in function.\n",
               name_);
  std::fflush(stderr);
  std::abort();
}

RValue CNamedFunction::operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args) {
  if (id_ < 0) resolve();
  RValue result;
  RValue values[kMaxArguments];
  int argc = 0;
  for (const RValue& arg : args)
    if (argc < kMaxArguments) values[argc++] = arg;
  call_builtin_function(id_, self, other, argc, values, result);
  return result;
}

const std::vector<CNamedFunction*>& named_functions() { return named_list(); }

void resolve_named_functions() {
  for (CNamedFunction* function : named_list()) function->resolve();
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
