// An action of an event's or a time-line moment's action list: a predefined operation
// with arguments chosen in the editor, or a piece of code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/support_stream.h"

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

  bool operator==(const CAction&) const = default;
};

constexpr std::int32_t kActionVersion = 440;
// The size of an action record with empty strings and no arguments.
constexpr std::size_t kMinActionRecordBytes = 64;

// False on a wrong version word (the action is then left empty: kind 0, nothing to
// execute) or on more than 8 argument kinds or texts.
bool read_action_record(CStream& stream, CAction& action);
void write_action_record(CWriteStream& out, const CAction& action);

}  // namespace vx
