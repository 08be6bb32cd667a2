/*
 * Loads, saves, prepares and runs the actions of an event. Preparation turns an action's texts
 * into constants and compiled code, and RActionWalk then runs the flat list as nested statements,
 * with run_once carrying out a single action for one pair of instances. Functions are found by
 * resolve_action_function, which must have set function_id before a function action can call
 * anything. State is shared through globals: event_action holds the index of the current action,
 * pending_room ends a walk early, and argument_values and argument_relative pass arguments to
 * code.
 */
#include "world/event_action.h"

#include <algorithm>

#include "base/record_io.h"
#include "base/run_state.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/error_report.h"
#include "script/script_host.h"
#include "script/script_main.h"
#include "world/event_main.h"
#include "world/object_main.h"
#include "world/world_host.h"

namespace vx {

// Reads into a local copy and moves it out at the end, so on failure the caller has a default
// action and never a half-read one. The stream is not wound back. The order of reads must match
// write_action_record.
bool read_action_record(CStream& stream, CAction& action) {
  action = CAction{};
  if (stream.read_int() != kActionVersion) return false;
  CAction a;
  a.library_id = stream.read_int();
  a.action_id = stream.read_int();
  a.kind = stream.read_int();
  a.may_be_relative = stream.read_bool();
  a.is_question = stream.read_bool();
  a.has_applies_to = stream.read_bool();
  a.execution_kind = stream.read_int();
  a.function_name = stream.read_string();
  a.code = stream.read_string();
  a.argument_count = stream.read_int();
  const std::size_t kinds = read_count(stream, 4);
  // Kinds and texts carry counts of their own, which need not equal argument_count; prepare_action
  // evens out the difference.
  if (kinds > kMaxActionArguments) return false;
  a.argument_kinds.resize(kinds);
  for (std::int32_t& k : a.argument_kinds) k = stream.read_int();
  a.applies_to = stream.read_int();
  a.relative = stream.read_bool();
  const std::size_t texts = read_count(stream, 4);
  if (texts > kMaxActionArguments) return false;
  a.argument_texts.resize(texts);
  for (std::string& t : a.argument_texts) t = stream.read_string();
  a.not_flag = stream.read_bool();
  action = std::move(a);
  return true;
}

void write_action_record(CWriteStream& out, const CAction& a) {
  out.write_int(kActionVersion);
  out.write_int(a.library_id);
  out.write_int(a.action_id);
  out.write_int(a.kind);
  out.write_bool(a.may_be_relative);
  out.write_bool(a.is_question);
  out.write_bool(a.has_applies_to);
  out.write_int(a.execution_kind);
  out.write_string(a.function_name);
  out.write_string(a.code);
  out.write_int(a.argument_count);
  write_count(out, a.argument_kinds.size());
  for (std::int32_t k : a.argument_kinds) out.write_int(k);
  out.write_int(a.applies_to);
  out.write_bool(a.relative);
  write_count(out, a.argument_texts.size());
  for (const std::string& t : a.argument_texts) out.write_string(t);
  out.write_bool(a.not_flag);
}

}  // namespace vx

// ---------------------------------------------------------------------------------------
// Preparing and running actions.

namespace vx {

namespace {

// Negative, so it can never be a list index; the walk tests for next >= 0 before using one.
constexpr int kStop = -1;

// Tells literal text from an expression. Kinds 1 and 15 are always literal; kind 2 is literal
// unless it starts with a quote, so hello is taken as it stands while 'hello' is compiled.
bool is_string_argument(std::int32_t kind, const std::string& text) {
  if (kind == 1 || kind == 15) return true;
  return kind == 2 && (text.empty() || (text[0] != '\'' && text[0] != '"'));
}

// Limits the stored count to 0 through kMaxActionArguments, because it comes from the file and is
// used to index the argument arrays.
int argument_count(const CAction& a) {
  return a.argument_count < 0 ? 0 : a.argument_count > kMaxActionArguments ? kMaxActionArguments : a.argument_count;
}

// Argument i: a constant copied or an expression run (an error is reported and leaves 0).
void evaluate_argument(const CAction& a, int i, CInstance* self, CInstance* other, RValue& out) {
  if (const CCode* code = a.argument_codes[i].get()) {
    RValue value;
    out = execute_and_report(*code, self, other, value) ? std::move(value) : RValue();
  } else {
    out = a.argument_values[i];
  }
}

// The id's range selects the kind of function, tested from the highest range down, and the range's
// start is subtracted to get the callee's own index. A negative id calls nothing and leaves the
// result as it was.
void call_function(const CAction& a, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  const RScriptHost& host = script_host();
  const std::int32_t id = a.function_id;
  bool ok = true;
  if (id >= kFirstExtensionFunction) {
    ok = host.call_extension(id - kFirstExtensionFunction, self, other, argc, args, result);
  } else if (id >= kFirstScriptFunction) {
    ok = host.call_script(id - kFirstScriptFunction, self, other, argc, args, result);
  } else if (id >= 0) {
    host.call_builtin(id, self, other, argc, args, result);
  }
  // A failing script has no code of its own around it to report the error.
  if (!ok && error_pending) {
    // Cleared before reporting, so the failure does not stay pending after it has been dealt with
    // here.
    error_pending = false;
    report_error(error_text, false);
  }
}

// Runs the action once for self and other; the result of its function or code.
RValue run_once(const CAction& a, CInstance* self, CInstance* other) {
  RValue result;
  const bool relative = a.may_be_relative && a.relative;
  if (a.execution_kind == kExecuteFunction) {
    argument_relative = relative;
    // A function gets its arguments in this local array; code actions read theirs from the global
    // argument_values instead.
    RValue args[kMaxArguments];
    for (int i = 0; i < argument_count(a); ++i) evaluate_argument(a, i, self, other, args[i]);
    call_function(a, self, other, argument_count(a), args, result);
  } else if (a.execution_kind == kExecuteCode && a.compiled) {
    const int n = argument_count(a);
    // The code may itself run inside a script or another action that is using the same globals, so
    // their values are put aside and restored afterwards, even when the code fails.
    RValue saved[kMaxActionArguments];
    for (int i = 0; i < n; ++i) saved[i] = argument_values[i];
    const bool saved_relative = argument_relative;
    argument_relative = relative;
    // One by one, so a later argument already sees the earlier ones.
    for (int i = 0; i < n; ++i) {
      RValue value;
      evaluate_argument(a, i, self, other, value);
      argument_values[i] = std::move(value);
    }
    execute_and_report(*a.compiled, self, other, result);
    for (int i = 0; i < n; ++i) argument_values[i] = std::move(saved[i]);
    argument_relative = saved_relative;
  }
  return result;
}

// Calls run(self, other) for the instances the action applies to; false as soon as one
// call gives false (questions: every instance must answer true, none counts as true).
template <class Run>
bool for_applies_to(const CAction& a, CInstance* self, CInstance* other, Run run) {
  // -1 and anything below -2 mean self. -2 means other, with the two roles swapped; 0 and up is an
  // object whose instances each become self.
  if (!a.has_applies_to || a.applies_to == -1 || a.applies_to < -2) return run(self, other);
  if (a.applies_to == -2) return run(other, self);
  const RScriptHost& host = script_host();
  const std::int32_t object = a.applies_to;
  const std::int32_t count = host.object_instance_count(object);
  for (std::int32_t k = 0; k < count; ++k) {
    // The count is taken once, but a call may remove instances, so the index is checked again each
    // turn; one past the end gives null and is skipped.
    CInstance* instance = k < host.object_instance_count(object) ? host.object_instance_at(object, k) : nullptr;
    if (instance == nullptr || host.instance_marked(instance)) continue;
    if (!run(instance, other)) return false;
  }
  return true;
}

bool answer(const CAction& a, CInstance* self, CInstance* other) {
  const bool yes = for_applies_to(a, self, other, [&a](CInstance* s, CInstance* o) {
    // A result of 0.5 or more is true. The not flag turns each instance's answer round, not the
    // combined one: with it set, the question passes only if every instance answers false.
    const bool truth = run_once(a, s, o).real >= 0.5;
    return truth != a.not_flag;
  });
  return yes;
}

// Walks the flat list by recursion: statement runs one whole statement and returns the index after
// it, while skip finds that index without running. For question 0, action 1, else 2, action 3, a
// yes runs 1 and skips 3, a no skips 1 and runs 3, and both return 4.
class RActionWalk {
 public:
  // The actions are held by their first element: a list changed or cleared while it runs
  // keeps its old actions alive until the end of the step (retire_action_list).
  RActionWalk(const std::vector<CAction>& list, CInstance* self, CInstance* other)
      : list_(list.data()), n_(static_cast<int>(list.size())), self_(self), other_(other) {}

  void run() {
    for (int i = 0; i >= 0 && i < n_;) i = statement(i);
  }

 private:
  // statement -> block | repeat | question | action; gives the next index or kStop.
  int statement(int i) {
    if (i >= n_) return n_;
    const CAction& a = list_[i];
    int next;
    if (a.kind == kActionBeginBlock) {
      // Inner blocks are consumed whole by statement, so the end block found here is this block's
      // own. If it is missing, the block reaches to the end of the list.
      next = i + 1;
      while (next >= 0 && next < n_ && list_[next].kind != kActionEndBlock) next = statement(next);
      if (next >= 0 && next < n_) ++next;  // past the end block
    } else if (a.kind == kActionRepeat) {
      event_action = i;
      // Evaluated once, before the first pass, so the body cannot change the number of passes.
      const int count = repeat_count(a);
      // Found by skipping, so that a count of zero or less still moves past the body.
      next = skip(i + 1);
      for (int k = 0; k < count && next >= 0; ++k)
        if (statement(i + 1) == kStop) next = kStop;
    } else if (a.is_question) {
      event_action = i;
      const bool yes = answer(a, self_, other_);
      // The question itself may have asked for a room change; then neither branch runs.
      if (pending_room != kRoomNone) return kStop;
      next = yes ? statement(i + 1) : skip(i + 1);
      if (next >= 0 && next < n_ && list_[next].kind == kActionElse) next = yes ? skip(next + 1) : statement(next + 1);
    } else {
      event_action = i;
      // The stop passes up through all enclosing blocks, repeats and questions and ends the whole
      // list.
      if (a.kind == kActionExit) return kStop;
      // Always true, so that no result ends the loop and every instance gets the action.
      for_applies_to(a, self_, other_, [&a](CInstance* s, CInstance* o) {
        run_once(a, s, o);
        return true;
      });
      next = i + 1;
    }
    // Tested after the statement, so an action applied to several instances finishes with all of
    // them before a room change stops the walk.
    return pending_room != kRoomNone ? kStop : next;
  }

  // The index after the statement at i, without running it.
  int skip(int i) const {
    if (i >= n_) return n_;
    const CAction& a = list_[i];
    if (a.kind == kActionBeginBlock) {
      // Counts nested blocks: for begin 0, begin 1, end 2, end 3 the depth returns to 0 at 3, and
      // the result is 4.
      int depth = 0;
      for (int j = i; j < n_; ++j) {
        if (list_[j].kind == kActionBeginBlock) ++depth;
        if (list_[j].kind == kActionEndBlock && --depth == 0) return j + 1;
      }
      return n_;
    }
    // A repeat or question owns the statement after it, so that goes too: a question at 3 over a
    // plain action at 4 gives 5.
    if (a.kind == kActionRepeat || a.is_question) return skip(i + 1);
    return i + 1;
  }

  // Uses the first argument only. No argument, or an expression that fails, gives 0 and the body
  // is left out.
  int repeat_count(const CAction& a) const {
    if (argument_count(a) == 0) return 0;
    if (const CCode* code = a.argument_codes[0].get()) {
      RValue value;
      if (!execute_and_report(*code, self_, other_, value)) return 0;
      return int_argument(value);
    }
    return int_argument(a.argument_values[0]);
  }

  const CAction* const list_;
  const int n_;
  CInstance* const self_;
  CInstance* const other_;
};

}  // namespace

// An unknown name leaves a negative id, which call_function ignores. The message is for function
// actions only, and a null show_message suppresses it.
void resolve_action_function(CAction& action, void (*show_message)(const std::string& text)) {
  action.function_id = action.function_name.empty() ? -1 : resolve_function(action.function_name);
  if (action.execution_kind == kExecuteFunction && action.function_id < 0 && show_message != nullptr)
    show_message("Failed to locate action function " + action.function_name);
}

// To be called once for each action, since it clears the texts it compiles from. Afterwards an
// argument of kind -1 has its value in argument_values, and one of kind 0 has compiled code in
// argument_codes. On false the action is only partly prepared.
bool prepare_action(CAction& a) {
  auto text = [&a](int i) { return i < static_cast<int>(a.argument_texts.size()) ? a.argument_texts[i] : std::string(); };
  if (a.kind == kActionSetVariable) {
    // Variable "x" and value "5" become "x = 5", or "x += 5" when relative. Both texts are now in
    // the code, so the argument count drops to 0. This must come before the compile step below.
    a.code = text(0) + (a.relative ? " += " : " = ") + text(1);
    a.kind = kActionNormal;
    a.argument_count = 0;
  } else if (a.kind == kActionCode) {
    a.code = text(0);
    a.kind = kActionNormal;
    a.argument_count = 0;
  }
  if (a.execution_kind == kExecuteCode) {
    auto code = std::make_shared<CCode>(a.code, false);
    if (!code->compile()) {
      report_error("COMPILATION ERROR in code action\r" + error_text, true);
      return false;
    }
    a.compiled = std::move(code);
  }
  const int n = argument_count(a);
  // Grows the list when the record held fewer kinds than arguments; the added kinds are 0, which
  // makes those arguments expressions. It never shrinks.
  a.argument_kinds.resize(static_cast<std::size_t>(std::max<int>(n, static_cast<int>(a.argument_kinds.size()))));
  for (int i = 0; i < n; ++i) {
    const std::string t = text(i);
    if (is_string_argument(a.argument_kinds[i], t)) {
      a.argument_values[i] = RValue(std::string_view(t));
      a.argument_kinds[i] = -1;
      continue;
    }
    auto code = std::make_shared<CCode>(t, true);
    if (!code->compile()) {
      report_error("COMPILATION ERROR in argument " + std::to_string(i) + "\r" + error_text, true);
      return false;
    }
    // A constant expression is stored as its value, so it need not be executed each time the
    // action runs.
    if (code->kind() == kCodeConstant) {
      a.argument_values[i] = code->constant();
      a.argument_kinds[i] = -1;
    } else {
      a.argument_codes[i] = std::move(code);
      a.argument_kinds[i] = 0;
    }
  }
  a.argument_texts.clear();
  a.code.clear();
  return true;
}

bool prepare_action_list(CEvent& event) {
  for (std::size_t i = 0; i < event.actions.size(); ++i) {
    // Set before each action, so after a failure it still holds the index of the one that failed.
    event_action = static_cast<std::int32_t>(i);
    if (!prepare_action(event.actions[i])) return false;
  }
  return true;
}

void run_action_list(const CEvent& event, CInstance* self, CInstance* other) {
  RActionWalk(event.actions, self, other).run();
}

namespace {
std::vector<std::vector<CAction>> retired_lists;
}  // namespace

// Moving a vector hands over its storage, so the actions stay at the same addresses and a walk
// that points at them can go on. The caller's list is left empty and ready for use.
void retire_action_list(std::vector<CAction>& actions) {
  if (actions.empty()) return;
  retired_lists.push_back(std::move(actions));
  actions = {};
}

// Frees the actions themselves, so no walk over a retired list may still be running.
void free_retired_action_lists() { retired_lists.clear(); }

// Empty texts are passed over, and one that does not compile is reported without keeping the rest
// from running.
void run_library_init_code(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    CCode code(text, false);
    if (!code.compile()) {
      show_error_message("COMPILATION ERROR in library initialization code\r" + error_text, true);
      continue;
    }
    // The code needs an instance to run in; each text gets its own, as both self and other, and it
    // is freed right after.
    CInstance* temporary = world_host().new_temporary();
    RValue result;
    execute_and_report(code, temporary, temporary, result);
    world_host().free_detached(temporary);
  }
}

}  // namespace vx
