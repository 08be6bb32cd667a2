// Function_Action: the action functions, the built-in functions named action_ that carry
// out one drag-and-drop step of an action list for the calling instance, and the rules
// they share: relative arguments, comparisons and the calls into other modules.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "script/script_main.h"
#include "script/value.h"
#include "world/event_action.h"
#include "world/instance_class.h"

namespace vx {

// A position argument: an offset from the instance's position when the action is
// relative (argument_relative), else the position itself.
inline double action_x(const CInstance* self, double x) { return argument_relative && self ? self->x + x : x; }
inline double action_y(const CInstance* self, double y) { return argument_relative && self ? self->y + y : y; }
// An amount argument: added to the current value when relative, else the new value.
inline double action_amount(double current, double value) { return argument_relative ? current + value : value; }

// The comparison of the test actions: operation 1 smaller than, 2 larger than, anything
// else equal; equality is exact.
bool action_compare(double value, double against, std::int32_t operation);
// The answer of an action_if function: 1 or 0.
inline void action_answer(RValue& result, bool answer) { result.set_real(answer ? 1 : 0); }

// A built-in function of another module, called by name. Each one is an object of
// static storage duration in the file of the actions that call it; it enters itself in
// the list of named functions, and resolve_named_functions looks every name up once all
// built-ins are registered. A name that is not in the function table stops the program
// there, naming it: a misspelt name cannot turn into a call that silently gives 0.
class CNamedFunction {
 public:
  explicit CNamedFunction(const char* name);
  ~CNamedFunction();
  CNamedFunction(const CNamedFunction&) = delete;
  CNamedFunction& operator=(const CNamedFunction&) = delete;

  // Calls the function (resolving it first if that has not happened yet).
  RValue operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args);
  const char* name() const { return name_; }
  // The function's index in the function table; -1 until resolved.
  std::int32_t id() const { return id_; }
  // Looks the name up; a name that is not registered is fatal.
  void resolve();

 private:
  const char* name_;
  std::int32_t id_ = -1;
};

// Every CNamedFunction that exists, in the order they were made.
const std::vector<CNamedFunction*>& named_functions();
// Resolves every named function; the runner calls it right after registering the
// built-ins. A name that is not registered prints a message naming it and aborts.
void resolve_named_functions();

// The action functions, in parts that the runner registers in their order around the
// particle actions (particles/function_particles.h): the first old and empty actions,
// then moving, instances, control, score, (particles), drawing, (effect).
void register_function_action();
void register_action_move_functions();
void register_action_instance_functions();
void register_action_control_functions();
void register_action_score_functions();
void register_action_draw_functions();

}  // namespace vx
