#include "script/code_exec.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "script/argument_stack.h"
#include "script/code_error.h"
#include "script/code_operator.h"
#include "script/code_variable.h"
#include "script/script_host.h"
#include "script/script_main.h"
#include "script/script_stress.h"
#include "script/variable_main.h"

namespace vx {

std::int64_t script_step_budget = -1;

namespace {

struct RExecContext {
  CInstance* self;
  CInstance* other;
  CVariableList* self_variables;  // self's list, looked up once per change of self
  std::unique_ptr<CVariableList> locals;
  const CCode* code;
};

int run_depth = 0;
std::uintptr_t run_stack_base = 0;

// Counts nested runs; the outermost one marks where the stack started.
struct RunDepth {
  RunDepth() {
    if (run_depth++ == 0) run_stack_base = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  }
  ~RunDepth() { --run_depth; }
};

// Whether a nested run would use more than kRunStackBudget of stack from the outermost
// run's start.
[[gnu::always_inline]] inline bool too_deep() {
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return run_stack_base > here && run_stack_base - here > kRunStackBudget;
}

// The host record lives for the whole program; its hooks change, its place does not.
const RScriptHost& the_host = script_host();
const RScriptHost& host() { return the_host; }

bool fail(RExecContext& c, std::int32_t position, std::string_view message) {
  code_error(*c.code, position, message);
  return false;
}

int fail_code(RExecContext& c, std::int32_t position, std::string_view message) {
  code_error(*c.code, position, message);
  return kExecError;
}

// One more unit of work under the test-only step budget.
bool step(RExecContext& c, std::int32_t position) {
  if (script_step_budget < 0) return true;
  if (script_step_budget == 0) return fail(c, position, kStepBudgetMessage);
  --script_step_budget;
  return true;
}

bool usable(CInstance* instance) { return instance && !host().instance_marked(instance); }

CVariableList* variables_of(RExecContext& c, CInstance* instance) {
  return instance == c.self ? c.self_variables : host().instance_variables(instance);
}

CInstance* first_in_room() {
  const RScriptHost& h = host();
  std::int32_t count = h.instance_count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = h.instance_at(i); usable(instance)) return instance;
  return nullptr;
}

CInstance* first_of_object(std::int32_t object) {
  const RScriptHost& h = host();
  std::int32_t count = h.object_instance_count(object);
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = h.object_instance_at(object, i); usable(instance)) return instance;
  return nullptr;
}

// The list that holds a user variable without any instance search, or null.
[[gnu::always_inline]] inline CVariableList* direct_list(RExecContext& c, std::int32_t instance, std::int32_t id) {
  if (instance == kInstanceLocal) return c.locals.get();
  switch (instance) {
    case kInstanceSelf: return c.self_variables;
    case kInstanceUnqualified: return is_globalvar(id) ? &global_variables() : c.self_variables;
    case kInstanceGlobal: return &global_variables();
    default: return nullptr;
  }
}

// ---- reading and writing variables ----

bool read_from(RExecContext& c, CInstance* instance, std::int32_t id, std::int32_t index, RValue& out) {
  if (id < kUserVariableThreshold) {
    host().get_builtin_variable(instance, id, index, out);
    return true;
  }
  CVariableList* list = variables_of(c, instance);
  return list && list->get(id, index, out);
}

// Finds the value; false is a miss.
bool lookup(RExecContext& c, std::int32_t id, std::int32_t instance, std::int32_t index, RValue& out) {
  switch (instance) {
    case kInstanceLocal: return c.locals && c.locals->get(id, index, out);
    case kInstanceUnqualified:
      if (is_globalvar(id)) return global_variables().get(id, index, out);
      return read_from(c, c.self, id, index, out);
    case kInstanceSelf: return read_from(c, c.self, id, index, out);
    case kInstanceGlobal: return global_variables().get(id, index, out);
    case kInstanceOther: return read_from(c, c.other, id, index, out);
    case kInstanceAll: {
      CInstance* first = first_in_room();
      return first && read_from(c, first, id, index, out);
    }
    default:
      if (instance >= kFirstInstanceId) {
        CInstance* target = host().find_instance(instance);
        return usable(target) && read_from(c, target, id, index, out);
      }
      if (instance >= 0) {
        CInstance* first = first_of_object(instance);
        return first && read_from(c, first, id, index, out);
      }
      return false;
  }
}

bool read_variable(RExecContext& c, const RToken& node, std::int32_t instance, std::int32_t index, RValue& out) {
  if (lookup(c, node.id, instance, index, out)) return true;
  if (uninitialized_zero) {
    out.set_real(0);
    return true;
  }
  std::string message = "Unknown variable " + variable_name(node.id);
  if (index != 0) message += " or array index out of bounds";
  return fail(c, node.position, message);
}

bool write_into(RExecContext& c, CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value) {
  if (id < kUserVariableThreshold) {
    ++argument_stack::builtin_writes;
    return host().set_builtin_variable(instance, id, index, value);
  }
  CVariableList* list = variables_of(c, instance);
  if (!list) return false;
  list->set(id, index, value);
  return true;
}

bool write_all(RExecContext& c, std::int32_t count, CInstance* (*at)(std::int32_t, std::int32_t),
               std::int32_t object, std::int32_t id, std::int32_t index, const RValue& value) {
  bool ok = true;
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = at(object, i); usable(instance)) ok = write_into(c, instance, id, index, value) && ok;
  return ok;
}

CInstance* room_instance_at(std::int32_t, std::int32_t position) { return host().instance_at(position); }

bool store(RExecContext& c, std::int32_t id, std::int32_t instance, std::int32_t index, const RValue& value) {
  switch (instance) {
    case kInstanceLocal:
      if (!c.locals) c.locals = std::make_unique<CVariableList>();
      c.locals->set(id, index, value);
      return true;
    case kInstanceUnqualified:
      if (is_globalvar(id)) {
        global_variables().set(id, index, value);
        return true;
      }
      return write_into(c, c.self, id, index, value);
    case kInstanceSelf: return write_into(c, c.self, id, index, value);
    case kInstanceGlobal: global_variables().set(id, index, value); return true;
    case kInstanceNoone: return false;
    case kInstanceAll: return write_all(c, host().instance_count(), room_instance_at, 0, id, index, value);
    case kInstanceOther: return write_into(c, c.other, id, index, value);
    default:
      if (instance >= kFirstInstanceId) {
        CInstance* target = host().find_instance(instance);
        return !usable(target) || write_into(c, target, id, index, value);
      }
      if (instance >= 0)
        return write_all(c, host().object_instance_count(instance), host().object_instance_at, instance, id, index,
                         value);
      return false;
  }
}

// ---- expressions ----

bool eval(RExecContext& c, const RToken& node, RValue& out);

// ---- direct nodes (RToken::direct): computed on doubles, variables read in place ----

bool direct_real(RExecContext& c, const RToken& node, double& out, const RString*& text);

[[gnu::noinline]] RVariable* find_and_remember(CVariableList& list, const RToken& node) {
  RVariable* variable = list.find(node.id);
  if (variable) {
    node.cached_stamp = list.stamp();
    node.cached_variable = variable;
  }
  return variable;
}

// The variable of a direct variable node, or null when it does not exist (yet).
[[gnu::always_inline]] inline RVariable* direct_variable(RExecContext& c, const RToken& node) {
  CVariableList* list = direct_list(c, node.instance, node.id);
  if (!list) return nullptr;
  if (list->stamp() == node.cached_stamp) return node.cached_variable;
  return find_and_remember(*list, node);
}

// Evaluates a direct node: true with its real and the string field the general walk
// leaves in a real it computes (its leftmost operand's, see RValue); false, with
// nothing changed, when a value is missing or a string or an operation fails.
// Constants and simple variables, the usual operands, are read here; the rest is
// computed by direct_real.
[[gnu::always_inline]] inline bool direct_operand(RExecContext& c, const RToken& node, double& out,
                                                  const RString*& text) {
  const RValue* value;
  if (node.kind == kTkConstant) {
    value = &node.value;
  } else if (node.kind == kTkSimpleVariable) {
    const RVariable* variable = direct_variable(c, node);
    if (!variable || !variable->value.is_real()) return false;
    value = &variable->value;
  } else {
    return direct_real(c, node, out, text);
  }
  out = value->real;
  text = &value->str;
  return true;
}

// One index of a direct variable node; false for an index that is missing, a string,
// negative or 32000 and more, which the general walk then reports.
[[gnu::always_inline]] inline bool direct_index_part(RExecContext& c, const RToken& child, std::int32_t& n) {
  double real;
  const RString* text;
  if (!direct_operand(c, child, real, text)) return false;
  n = round_int32(real);
  return static_cast<std::uint32_t>(n) < static_cast<std::uint32_t>(kArrayRowLength);
}

// The combined index of a direct variable node (0 for a simple variable).
[[gnu::always_inline]] inline bool direct_index(RExecContext& c, const RToken& node, std::int32_t& index) {
  index = 0;
  if (node.kind == kTkSimpleVariable) return true;
  const RToken* child = node.children.data() + 1;
  if (!direct_index_part(c, child[0], index)) return false;
  if (node.children.size() < 3) return true;
  std::int32_t column;
  if (!direct_index_part(c, child[1], column)) return false;
  index = index * kArrayRowLength + column;
  return true;
}

// The existing cell at index of a direct variable node, or null.
[[gnu::always_inline]] inline RValue* direct_cell_at(RExecContext& c, const RToken& node, std::int32_t index) {
  RVariable* variable = direct_variable(c, node);
  return variable ? variable->cell(index) : nullptr;
}

// The storage a direct variable node reads, or null where the general walk decides
// (a missing variable or cell, a bad index).
[[gnu::always_inline]] inline const RValue* direct_cell(RExecContext& c, const RToken& node) {
  std::int32_t index;
  return direct_index(c, node, index) ? direct_cell_at(c, node, index) : nullptr;
}

[[gnu::noinline]] bool direct_real(RExecContext& c, const RToken& node, double& out, const RString*& text) {
  switch (node.kind) {
    case kTkVariable: {
      const RValue* cell = direct_cell(c, node);
      if (!cell || !cell->is_real()) return false;
      out = cell->real;
      text = &cell->str;
      return true;
    }
    case kNodeUnary: return direct_operand(c, node.children[0], out, text) && apply_real_unary(node.id, out);
    case kNodeBinary: {
      double right;
      const RString* right_text;
      return direct_operand(c, node.children[0], out, text) && direct_operand(c, node.children[1], right, right_text) &&
             apply_real_binary(node.id, out, right);
    }
    default: return false;  // constants and simple variables are read by direct_operand
  }
}

// A direct node evaluated into out as the general walk would; false leaves out alone.
bool eval_direct(RExecContext& c, const RToken& node, RValue& out) {
  double real;
  const RString* text;
  if (!direct_operand(c, node, real, text)) return false;
  out.str = *text;
  out.set_real(real);
  return true;
}

// A variable node's instance and combined array index.
bool address(RExecContext& c, const RToken& node, std::int32_t& instance, std::int32_t& index) {
  if (node.kind == kTkSimpleVariable) {
    instance = node.instance;
    index = 0;
    return true;
  }
  RValue value;
  const RToken& target = node.children[0];
  if (target.kind == kTkConstant && target.value.is_real()) {
    instance = round_int32(target.value.real);
  } else {
    if (!eval(c, target, value)) return false;
    if (!value.is_real()) return fail(c, target.position, "Wrong type of variable index");
    instance = round_int32(value.real);
  }
  index = 0;
  for (std::size_t i = 1; i < node.children.size(); ++i) {
    const RToken& child = node.children[i];
    if (!eval(c, child, value)) return false;
    if (!value.is_real()) return fail(c, child.position, "Wrong type of array index");
    std::int32_t n = round_int32(value.real);
    if (n < 0) return fail(c, child.position, "Negative array index");
    if (n >= kArrayRowLength) return fail(c, child.position, "Array index >= 32000");
    index = index * kArrayRowLength + n;
  }
  return true;
}

[[gnu::noinline]] bool read_simple(RExecContext& c, const RToken& node, RValue& out) {
  if (node.id >= kUserVariableThreshold) {
    if (CVariableList* list = direct_list(c, node.instance, node.id))
      if (const RVariable* variable = list->find(node.id)) {
        out = variable->value;
        return true;
      }
  } else if (node.instance == kInstanceSelf || node.instance == kInstanceUnqualified) {
    // A built-in variable of self (an unqualified one is never a globalvar).
    host().get_builtin_variable(c.self, node.id, 0, out);
    return true;
  }
  return read_variable(c, node, node.instance, 0, out);
}

[[gnu::noinline]] void copy_text(RValue& out, const RValue& value) { out.str = value.str; }

// argument0..15 of the running script (RToken::argument), the most common simple
// variables, without setting up a frame: only a value that holds text on either side
// takes a call.
[[gnu::noinline]] bool read_argument(const RToken& node, RValue& out) {
  const RValue& value = argument_values[node.argument];
  out.kind = value.kind;
  out.real = value.real;
  if (!value.str.empty() || !out.str.empty()) copy_text(out, value);
  return true;
}

int exec(RExecContext& c, const RToken& node, RValue& result);

// Runs the context's code; a program's statements are walked here.
[[gnu::always_inline]] inline int run(RExecContext& c, RValue& result) {
  const RToken& root = c.code->root();
  if (c.code->kind() == kCodeExpression) return eval(c, root, result) ? kExecDone : kExecError;
  if (root.kind == kNodeEmptyProgram) return kExecDone;
  if (root.kind != kNodeBlock) return fail_code(c, root.position, "This is not a program.");
  for (const RToken& statement : root.children)
    if (int code = exec(c, statement, result)) return code;
  return kExecDone;
}

// A run with the checks every run makes: stack depth, the step budget, memory.
[[gnu::always_inline]] inline bool run_checked(RExecContext& c, RValue& result) {
  if (too_deep()) return fail(c, 0, kDeepCallsMessage);
  if (!step(c, 0)) return false;
  try {
    return run(c, result) != kExecError;
  } catch (const std::bad_alloc&) {
    return fail(c, 0, "Out of memory.");
  }
}

// A script of the game's own list, run here with the caller's self and other: what
// script_call and evaluate do, without the host hook and execute's general checks (the
// code is a compiled program, and a running piece of code never has an empty self or
// other). args becomes argument0..15 for the run.
[[gnu::always_inline]] inline bool run_script(RExecContext& c, std::int32_t index, const CCode& code, RValue* args,
                                  RValue& destination) {
  RValue* const saved_arguments = argument_values;
  argument_values = args;
  destination.set_real(0);
  if (!destination.str.empty()) destination.str = RString();
  error_pending = false;
  RExecContext inner{c.self, c.other, c.self_variables, nullptr, &code};
  const bool ok = run_checked(inner, destination);
  argument_values = saved_arguments;
  if (ok) return true;
  destination = RValue(std::string_view("ERROR"));
  add_script_to_error(index);
  return false;
}

// The arguments are evaluated straight into the next argument frame; a script takes
// that frame over as its arguments.
// Gives the number of arguments, or -1 when one of them failed.
[[gnu::always_inline]] inline int eval_arguments(RExecContext& c, const RToken& node, RValue* args) {
  int count = 0;
  for (const RToken& argument : node.children)
    if (!eval(c, argument, args[count++])) return -1;
  return count;
}

// Built-in functions, extension functions, and scripts through the host's hook.
[[gnu::noinline]] bool call(RExecContext& c, const RToken& node, RValue& destination) {
  RArgumentFrame frame;
  RValue* args = frame.values();
  const int argc = eval_arguments(c, node, args);
  if (argc < 0) return false;
  const RScriptHost& h = host();
  if (node.id >= kFirstExtensionFunction)
    return h.call_extension(node.id - kFirstExtensionFunction, c.self, c.other, argc, args, destination);
  if (node.id >= kFirstScriptFunction) {
    const std::uint32_t writes = argument_stack::builtin_writes;
    argument_stack::handoff = args;
    bool ok = h.call_script(node.id - kFirstScriptFunction, c.self, c.other, argc, args, destination);
    argument_stack::handoff = nullptr;
    if (argument_stack::builtin_writes == writes) frame.limit(argc);
    return ok;
  }
  frame.limit(argc);
  RValue result;
  h.call_builtin(node.id, c.self, c.other, argc, args, result);
  destination = std::move(result);
  return true;
}

// A call of a script of the game's own list whose code is compiled runs the script
// right here (run_script); any other goes the general way.
[[gnu::noinline]] bool call_script_here(RExecContext& c, const RToken& node, RValue& destination) {
  const std::int32_t index = node.id - kFirstScriptFunction;
  const CCode* code = host().call_script == script_call ? script_code_to_call(index) : nullptr;
  if (!code || !code->compiled() || code->kind() != kCodeProgram) return call(c, node, destination);
  RArgumentFrame frame;
  RValue* args = frame.values();
  const int argc = eval_arguments(c, node, args);
  if (argc < 0) return false;
  const std::uint32_t writes = argument_stack::builtin_writes;
  bool ok = run_script(c, index, *code, args, destination);
  if (argument_stack::builtin_writes == writes) frame.limit(argc);
  return ok;
}

[[gnu::always_inline]] inline bool call_function(RExecContext& c, const RToken& node, RValue& destination) {
  if (node.id >= kFirstScriptFunction && node.id < kFirstExtensionFunction) return call_script_here(c, node, destination);
  return call(c, node, destination);
}

// eval dispatches to one function per node kind with a tail call, so every kind pays
// only for the registers and locals it needs itself.
[[gnu::noinline]] bool read_indexed(RExecContext& c, const RToken& node, RValue& out) {
  if (node.direct)
    if (const RValue* cell = direct_cell(c, node)) {
      out = *cell;
      return true;
    }
  std::int32_t instance, index;
  return address(c, node, instance, index) && read_variable(c, node, instance, index, out);
}

[[gnu::noinline]] bool eval_unary(RExecContext& c, const RToken& node, RValue& out) {
  if (node.direct && eval_direct(c, node, out)) return true;
  const RToken& operand = node.children[0];
  if (!eval(c, operand, out)) return false;
  if (const char* message = apply_unary(node.id, out)) return fail(c, operand.position, message);
  return true;
}

// The operator applied to the left operand (in out) and a right one.
[[gnu::noinline]] bool apply_binary_node(RExecContext& c, const RToken& node, RValue& out, const RValue& right) {
  if (const char* message = apply_binary(node.id, out, right)) return fail(c, node.children[1].position, message);
  return true;
}

// eval_binary once the left operand is in out and the right one is not a constant.
[[gnu::noinline]] bool eval_right_and_apply(RExecContext& c, const RToken& node, RValue& out) {
  RValue value;
  if (!eval(c, node.children[1], value)) return false;
  if (out.is_real() && value.is_real() && apply_real_binary(node.id, out.real, value.real)) return true;
  return apply_binary_node(c, node, out, value);
}

// Kept small for the common case of a constant right operand: the rest is handed on.
[[gnu::noinline]] bool eval_binary(RExecContext& c, const RToken& node, RValue& out) {
  if (node.direct && eval_direct(c, node, out)) return true;
  // Both operands always: && and || do not short-circuit.
  if (!eval(c, node.children[0], out)) return false;
  const RToken& right = node.children[1];
  if (right.kind != kTkConstant) return eval_right_and_apply(c, node, out);
  if (out.is_real() && right.value.is_real() && apply_real_binary(node.id, out.real, right.value.real)) return true;
  return apply_binary_node(c, node, out, right.value);
}

[[gnu::noinline]] bool not_an_expression(RExecContext& c, const RToken& node) {
  return fail(c, node.position, "(Sub-)expression expected.");
}

bool eval(RExecContext& c, const RToken& node, RValue& out) {
  switch (node.kind) {
    case kTkConstant:
      out = node.value;
      return true;
    case kTkSimpleVariable: return node.argument >= 0 ? read_argument(node, out) : read_simple(c, node, out);
    case kTkVariable: return read_indexed(c, node, out);
    case kTkFunction: return call_function(c, node, out);
    case kNodeUnary: return eval_unary(c, node, out);
    case kNodeBinary: return eval_binary(c, node, out);
    default: return not_an_expression(c, node);
  }
}

// ---- statements ----

int exec(RExecContext& c, const RToken& node, RValue& result);

std::int32_t compound_operator(std::int32_t assign) {
  switch (assign) {
    case kTkAddAssign: return kTkPlus;
    case kTkSubAssign: return kTkMinus;
    case kTkMulAssign: return kTkTimes;
    case kTkDivAssign: return kTkDivide;
    case kTkOrAssign: return kTkBitOr;
    case kTkAndAssign: return kTkBitAnd;
    default: return kTkBitXor;  // kTkXorAssign
  }
}

// The compound part and the write of an assignment whose target is at instance and
// index and whose source evaluated to value.
int assign_value(RExecContext& c, const RToken& node, std::int32_t instance, std::int32_t index, RValue& value) {
  const RToken& target = node.children[0];
  if (node.id != kTkAssign) {
    RValue current;
    if (!read_variable(c, target, instance, index, current)) return kExecError;
    if (const char* message = apply_binary(compound_operator(node.id), current, value))
      return fail_code(c, node.children[1].position, message);
    value = std::move(current);
  }
  if (!store(c, target.id, instance, index, value)) return fail_code(c, target.position, "Cannot assign to the variable");
  return kExecDone;
}

// A direct target is written in place in its list, which is found only after the source
// was evaluated (that may declare a globalvar or add variables). A compound operator on a
// cell that does not exist takes the general way (a miss, or 0 with uninitialized_zero).
int assign_direct(RExecContext& c, const RToken& node, std::int32_t index, RValue& value) {
  const RToken& target = node.children[0];
  if (target.instance == kInstanceLocal && !c.locals) c.locals = std::make_unique<CVariableList>();
  CVariableList* list = direct_list(c, target.instance, target.id);
  if (node.id == kTkAssign && list) {
    list->obtain(target.id).cell_for_write(index) = std::move(value);
    return kExecDone;
  }
  RValue* current = direct_cell_at(c, target, index);
  if (!current) return assign_value(c, node, target.instance, index, value);
  const std::int32_t op = compound_operator(node.id);
  if (current->is_real() && value.is_real() && apply_real_binary(op, current->real, value.real)) return kExecDone;
  if (const char* message = apply_binary(op, *current, value)) return fail_code(c, node.children[1].position, message);
  return kExecDone;
}

// assign_direct for a direct source computed on doubles (text: see direct_real).
int assign_direct_real(RExecContext& c, const RToken& node, std::int32_t index, double real, const RString& text) {
  const RToken& target = node.children[0];
  if (node.id != kTkAssign) {
    RValue* current = direct_cell_at(c, target, index);
    if (current && current->is_real() && apply_real_binary(compound_operator(node.id), current->real, real))
      return kExecDone;
  }
  RValue value(real);
  value.str = text;
  return assign_direct(c, node, index, value);
}

[[gnu::noinline]] int assignment_general(RExecContext& c, const RToken& node) {
  const RToken& target = node.children[0];
  const RToken& source = node.children[1];
  std::int32_t instance, index;
  if (target.direct && direct_index(c, target, index)) {
    double real;
    const RString* text;
    if (source.direct && direct_operand(c, source, real, text)) return assign_direct_real(c, node, index, real, *text);
    RValue value;
    if (!eval(c, source, value)) return kExecError;
    return assign_direct(c, node, index, value);
  }
  if (!address(c, target, instance, index)) return kExecError;
  RValue value;
  if (!eval(c, source, value)) return kExecError;
  return assign_value(c, node, instance, index, value);
}

// The common case first: a direct source into a cell of a direct target that exists.
[[gnu::noinline]] int assignment(RExecContext& c, const RToken& node) {
  const RToken& target = node.children[0];
  const RToken& source = node.children[1];
  if (target.direct && source.direct) {
    std::int32_t index = 0;
    double real;
    const RString* text;
    if ((target.kind == kTkSimpleVariable || direct_index(c, target, index)) && direct_operand(c, source, real, text)) {
      if (RValue* cell = direct_cell_at(c, target, index)) {
        if (node.id == kTkAssign) {
          cell->str = *text;
          cell->set_real(real);
          return kExecDone;
        }
        if (cell->is_real() && apply_real_binary(compound_operator(node.id), cell->real, real)) return kExecDone;
      }
      return assign_direct_real(c, node, index, real, *text);
    }
  }
  return assignment_general(c, node);
}

// Evaluates a statement's condition, which must be a real; a string fails at the
// statement's position (the token after its keyword).
[[gnu::noinline]] bool condition_general(RExecContext& c, const RToken& statement, const RToken& node,
                                         const char* message, bool& truth) {
  RValue value;
  if (!eval(c, node, value)) return false;
  if (!value.is_real()) return fail(c, statement.position, message);
  truth = value.real >= 0.5;
  return true;
}

[[gnu::always_inline]] inline bool condition(RExecContext& c, const RToken& statement, const RToken& node,
                                             const char* message, bool& truth) {
  double real;
  const RString* text;
  if (node.direct && direct_operand(c, node, real, text)) {
    truth = real >= 0.5;
    return true;
  }
  return condition_general(c, statement, node, message, truth);
}

// Runs body with instance as self and the current self as other.
int run_for(RExecContext& c, CInstance* instance, const RToken& body, RValue& result) {
  CInstance* saved_self = c.self;
  CInstance* saved_other = c.other;
  CVariableList* saved_variables = c.self_variables;
  c.other = c.self;
  c.self = instance;
  c.self_variables = host().instance_variables(instance);
  int code = exec(c, body, result);
  c.self = saved_self;
  c.other = saved_other;
  c.self_variables = saved_variables;
  return code;
}

int run_once(RExecContext& c, CInstance* instance, const RToken& body, RValue& result) {
  int code = run_for(c, instance, body, result);
  return code == kExecContinue ? kExecDone : code;  // a break passes on to an enclosing loop
}

int run_each(RExecContext& c, std::int32_t count, CInstance* (*at)(std::int32_t, std::int32_t), std::int32_t object,
             const RToken& body, RValue& result) {
  for (std::int32_t i = 0; i < count; ++i) {
    CInstance* instance = at(object, i);
    if (!usable(instance)) continue;
    if (!step(c, body.position)) return kExecError;
    int code = run_for(c, instance, body, result);
    if (code == kExecBreak) return kExecDone;
    if (code != kExecDone && code != kExecContinue) return code;
  }
  return kExecDone;
}

[[gnu::noinline]] int with_statement(RExecContext& c, const RToken& node, RValue& result) {
  const RToken& target = node.children[0];
  const RToken& body = node.children[1];
  RValue value;
  if (!eval(c, target, value)) return kExecError;
  if (!value.is_real()) return fail_code(c, node.position, "Object id expected");
  std::int32_t instance = round_int32(value.real);
  const RScriptHost& h = host();
  switch (instance) {
    case kInstanceLocal: return fail_code(c, node.position, "Cannot use local in with statement.");
    case kInstanceGlobal: return fail_code(c, node.position, "Cannot use global in with statement.");
    case kInstanceNoone: return kExecDone;
    case kInstanceSelf:
    case kInstanceUnqualified: return run_once(c, c.self, body, result);
    case kInstanceOther: return run_once(c, c.other, body, result);
    case kInstanceAll: return run_each(c, h.instance_count(), room_instance_at, 0, body, result);
    default:
      if (instance >= kFirstInstanceId) {
        CInstance* one = h.find_instance(instance);
        return usable(one) ? run_once(c, one, body, result) : kExecDone;
      }
      if (instance >= 0) return run_each(c, h.object_instance_count(instance), h.object_instance_at, instance, body, result);
      return kExecDone;
  }
}

[[gnu::noinline]] int switch_statement(RExecContext& c, const RToken& node, RValue& result) {
  RValue value;
  if (!eval(c, node.children[0], value)) return kExecError;
  std::size_t start = 0;
  for (std::size_t i = 1; i < node.children.size() && start == 0; ++i) {
    const RToken& label = node.children[i];
    if (label.kind == kTkDefault) {
      start = i + 1;
    } else if (label.kind == kTkCase) {
      RValue match;
      if (!eval(c, label.children[0], match)) return kExecError;
      bool equal = value.kind == match.kind &&
                   (value.is_real() ? value.real == match.real : value.str.view() == match.str.view());
      if (equal) start = i + 1;
    }
  }
  if (start == 0) return kExecDone;
  for (std::size_t i = start; i < node.children.size(); ++i) {
    const RToken& statement = node.children[i];
    if (statement.kind == kTkCase || statement.kind == kTkDefault) continue;  // fall through labels
    int code = exec(c, statement, result);
    if (code == kExecBreak) return kExecDone;
    if (code != kExecDone) return code;
  }
  return kExecDone;
}

// Loop body outcome: true to go on; otherwise code holds the loop's result.
bool loop_goes_on(int body_code, int& code) {
  if (body_code == kExecDone || body_code == kExecContinue) return true;
  code = body_code == kExecBreak ? kExecDone : body_code;
  return false;
}

// Like eval, exec hands every statement kind to its own function.
[[gnu::noinline]] int exec_block(RExecContext& c, const RToken& node, RValue& result) {
  for (const RToken& statement : node.children)
    if (int code = exec(c, statement, result)) return code;
  return kExecDone;
}

[[gnu::noinline]] int exec_call(RExecContext& c, const RToken& node, RValue& result) {
  return call_function(c, node, result) ? kExecDone : kExecError;
}

[[gnu::noinline]] int exec_if(RExecContext& c, const RToken& node, RValue& result) {
  bool truth;
  if (!condition(c, node, node.children[0], "Expression expected", truth)) return kExecError;
  if (truth) return exec(c, node.children[1], result);
  return node.children.size() > 2 ? exec(c, node.children[2], result) : kExecDone;
}

[[gnu::noinline]] int exec_while(RExecContext& c, const RToken& node, RValue& result) {
  for (int code;;) {
    bool truth;
    if (!step(c, node.position)) return kExecError;
    if (!condition(c, node, node.children[0], "Boolean expression expected", truth)) return kExecError;
    if (!truth) return kExecDone;
    if (!loop_goes_on(exec(c, node.children[1], result), code)) return code;
  }
}

[[gnu::noinline]] int exec_do(RExecContext& c, const RToken& node, RValue& result) {
  for (int code;;) {
    bool truth;
    if (!step(c, node.position)) return kExecError;
    if (!loop_goes_on(exec(c, node.children[0], result), code)) return code;
    if (!condition(c, node, node.children[1], "Boolean expression expected", truth)) return kExecError;
    if (truth) return kExecDone;
  }
}

[[gnu::noinline]] int exec_for(RExecContext& c, const RToken& node, RValue& result) {
  RValue scratch;
  if (int code = exec(c, node.children[0], scratch)) return code;
  for (int code;;) {
    bool truth;
    if (!step(c, node.position)) return kExecError;
    if (!condition(c, node, node.children[1], "Expression expected", truth)) return kExecError;
    if (!truth) return kExecDone;
    if (!loop_goes_on(exec(c, node.children[3], result), code)) return code;
    if (int step_code = exec(c, node.children[2], scratch)) return step_code;
  }
}

[[gnu::noinline]] int exec_repeat(RExecContext& c, const RToken& node, RValue& result) {
  RValue count;
  if (!eval(c, node.children[0], count)) return kExecError;
  if (!count.is_real()) return fail_code(c, node.position, "Repeat count must be a number");
  std::int64_t n = round_int64(count.real);
  for (std::int64_t i = 0; i < n; ++i) {
    int code;
    if (!step(c, node.position)) return kExecError;
    if (!loop_goes_on(exec(c, node.children[1], result), code)) return code;
  }
  return kExecDone;
}

[[gnu::noinline]] int exec_return(RExecContext& c, const RToken& node, RValue& result) {
  return eval(c, node.children[0], result) ? kExecExit : kExecError;
}

[[gnu::noinline]] int exec_globalvar(const RToken& node) {
  for (const RToken& name : node.children) declare_globalvar(name.id);
  return kExecDone;
}

[[gnu::noinline]] int exec_misplaced(RExecContext& c, const RToken& node) {
  if (node.kind == kTkCase) return fail_code(c, node.position, "Case statement only allowed inside switch statement.");
  if (node.kind == kTkDefault)
    return fail_code(c, node.position, "Default statement only allowed inside switch statement.");
  return fail_code(c, node.position, "Statement expected.");
}

int exec(RExecContext& c, const RToken& node, RValue& result) {
  if (node.kind == kTkAssign) return assignment(c, node);  // the most common statement
  switch (node.kind) {
    case kNodeBlock: return exec_block(c, node, result);
    case kTkFunction: return exec_call(c, node, result);
    case kTkIf: return exec_if(c, node, result);
    case kTkWhile: return exec_while(c, node, result);
    case kTkDo: return exec_do(c, node, result);
    case kTkFor: return exec_for(c, node, result);
    case kTkRepeat: return exec_repeat(c, node, result);
    case kTkExit: return kExecExit;
    case kTkBreak: return kExecBreak;
    case kTkContinue: return kExecContinue;
    case kTkReturn: return exec_return(c, node, result);
    case kTkVar: return kExecDone;
    case kTkGlobalvar: return exec_globalvar(node);
    case kTkWith: return with_statement(c, node, result);
    case kTkSwitch: return switch_statement(c, node, result);
    default: return exec_misplaced(c, node);
  }
}

}  // namespace

bool execute(const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  error_pending = false;
  if (!code.compiled()) {
    code_error(code, 0, "Internal Error: Executing non-compiled code.");
    return false;
  }
  if (code.kind() == kCodeConstant) {
    result = code.constant();
    return true;
  }
  if (!self || !other) {
    code_error(code, 0, "Internal Error: Executing code for nil instance.");
    return false;
  }
  RunDepth depth;
  RExecContext c{self, other, host().instance_variables(self), nullptr, &code};
  return run_checked(c, result);
}

bool execute_and_report(const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  if (execute(code, self, other, result)) return true;
  report_error(error_text, false);
  error_pending = false;
  return false;
}

bool evaluate(const CCode& code, CInstance* self, CInstance* other, RValue& result) {
  if (execute(code, self, other, result)) return true;
  result = RValue(std::string_view("ERROR"));
  return false;
}

}  // namespace vx
