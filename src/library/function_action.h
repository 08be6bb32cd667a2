// Function_Action: the action functions, the built-in functions named action_ that carry
// out one drag-and-drop step of an action list for the calling instance, and the rules
// they share: relative arguments, comparisons and the calls into other modules.
#pragma once

#include <cstdint>
#include <initializer_list>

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

// A built-in function of another module, called by name; the name is looked up in the
// function table at the first call that finds it. A name not (yet) in the table gives
// a result of real 0 and does nothing.
class CNamedFunction {
 public:
  explicit constexpr CNamedFunction(const char* name) : name_(name) {}
  RValue operator()(CInstance* self, CInstance* other, std::initializer_list<RValue> args);

 private:
  const char* name_;
  std::int32_t id_ = -1;
};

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
