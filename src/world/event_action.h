// An action of an event's or a time-line moment's action list: a predefined operation
// with arguments chosen in the editor, or a piece of code.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "script/code_class.h"

namespace vx {

// Action kinds.
enum : std::int32_t {
  kActionNormal = 0,
  kActionBeginBlock = 1,
  kActionEndBlock = 2,
  kActionElse = 3,
  kActionExit = 4,
  kActionRepeat = 5,
  kActionSetVariable = 6,
  kActionCode = 7,
};

// Execution kinds.
enum : std::int32_t { kExecuteNothing = 0, kExecuteFunction = 1, kExecuteCode = 2 };

constexpr int kMaxActionArguments = 8;

class CAction {
 public:
  std::int32_t library_id = 0;  // kept, not used when running
  std::int32_t action_id = 0;   // kept, not used when running
  std::int32_t kind = kActionNormal;
  bool may_be_relative = false;
  bool is_question = false;
  bool has_applies_to = false;
  std::int32_t execution_kind = kExecuteNothing;
  std::string function_name;     // as stored; resolved into function_id
  std::int32_t function_id = -1;  // built-in, script or extension function; -1 none
  std::string code;
  std::int32_t argument_count = 0;
  std::vector<std::int32_t> argument_kinds;  // as stored, at most 8
  std::int32_t applies_to = -1;              // -1 self, -2 other, 0 and up an object
  bool relative = false;
  std::vector<std::string> argument_texts;  // as stored, at most 8
  bool not_flag = false;                    // negate the answer of a question

  // Filled by prepare_action: the compiled code (execution kind 2) and the arguments,
  // each a constant (kind -1) or a compiled expression (kind 0).
  std::shared_ptr<const CCode> compiled;
  std::array<RValue, kMaxActionArguments> argument_values{};
  std::array<std::shared_ptr<const CCode>, kMaxActionArguments> argument_codes{};

  bool operator==(const CAction&) const = default;
};

constexpr std::int32_t kActionVersion = 440;
// The size of an action record with empty strings and no arguments.
constexpr std::size_t kMinActionRecordBytes = 64;

// False on a wrong version word (the action is then left empty: kind 0, nothing to
// execute) or on more than 8 argument kinds or texts.
bool read_action_record(CStream& stream, CAction& action);
void write_action_record(CWriteStream& out, const CAction& action);

class CEvent;
class CInstance;


// Looks the function name up (scripts, extension functions, built-in functions) into
// function_id; an action that calls a function whose name is not found shows
// "Failed to locate action function " + name and will call nothing.
void resolve_action_function(CAction& action, void (*show_message)(const std::string& text));

// Compiles the code and the arguments of an action once, before the game starts. A
// compile error is reported as fatal and gives false.
bool prepare_action(CAction& action);
// prepare_action for every action of the list; stops at the first failure.
bool prepare_action_list(CEvent& event);

// Walks an action list for self and other: blocks, questions, else, repeat, exit and
// applies-to. Stops early at an exit or as soon as a room change or game end is pending.
void run_action_list(const CEvent& event, CInstance* self, CInstance* other);

// Takes the actions out of a list that is changed or cleared while the game runs and
// keeps them until free_retired_action_lists, so that a walk of that very list (an
// event that clears or extends itself) goes on over the actions it started with.
void retire_action_list(std::vector<CAction>& actions);
// Once per step, when no action list is running.
void free_retired_action_lists();

// Runs the library initialisation texts in order, each compiled afresh, for a temporary
// instance that is self and other.
void run_library_init_code(const std::vector<std::string>& texts);

}  // namespace vx
