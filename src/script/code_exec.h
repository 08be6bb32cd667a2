// The interpreter: executes the tree of a compiled CCode for an instance.
//
// Every statement gives a result code (0 done, -1 error, -2 exit or return,
// -3 break, -4 continue); every expression evaluates in place into an RValue.
// The first error of a run is recorded with code_error; error_text holds it.
#pragma once

#include "script/code_class.h"

namespace vx {

class CInstance;

// Statement result codes.
enum : int { kExecDone = 0, kExecError = -1, kExecExit = -2, kExecBreak = -3, kExecContinue = -4 };

// Runs a program or evaluates an expression into result. Fails only on an error
// (exit, break and continue at the top level succeed).
bool execute(const CCode& code, CInstance* self, CInstance* other, RValue& result);
// execute; a failure is reported through report_error (not fatal) and cleared.
bool execute_and_report(const CCode& code, CInstance* self, CInstance* other, RValue& result);
// execute; on failure result becomes the string "ERROR" and nothing is reported.
bool evaluate(const CCode& code, CInstance* self, CInstance* other, RValue& result);

// Nested runs (scripts calling scripts) stop with kDeepCallsMessage once they use
// more than this much stack, so deep recursion ends in an orderly error.
constexpr std::size_t kRunStackBudget = std::size_t(3) << 20;
inline constexpr const char* kDeepCallsMessage = "Calls nested too deeply.";

}  // namespace vx
