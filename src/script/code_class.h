// Compiled code: the token and node kinds shared by the compile phases and the
// interpreter, the tree node RToken, and CCode, one piece of source text with its
// compiled tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/value.h"

namespace vx {

// Token kinds of the lexer; the same numbers are node kinds and operator codes.
enum : std::int32_t {
  kTkEndOfCode = -2,
  kTkError = -1,
  kTkName = 0,
  kTkNumber = 1,
  kTkString = 2,
  kTkConstant = 5,  // resolved tokens and nodes from here
  kTkFunction = 6,
  kTkVariable = 7,
  kTkSimpleVariable = 8,
  kTkBegin = 11,
  kTkEnd = 12,
  kTkIf = 13,
  kTkThen = 14,
  kTkElse = 15,
  kTkWhile = 16,
  kTkDo = 17,
  kTkFor = 18,
  kTkUntil = 19,
  kTkRepeat = 20,
  kTkExit = 21,
  kTkBreak = 22,
  kTkContinue = 23,
  kTkWith = 24,
  kTkReturn = 25,
  kTkSwitch = 26,
  kTkCase = 27,
  kTkDefault = 28,
  kTkVar = 29,
  kTkGlobalvar = 30,
  kTkAssign = 101,
  kTkAddAssign = 102,
  kTkSubAssign = 103,
  kTkMulAssign = 104,
  kTkDivAssign = 105,
  kTkOpen = 106,
  kTkClose = 107,
  kTkSemicolon = 108,
  kTkComma = 109,
  kTkIndexOpen = 110,
  kTkIndexClose = 111,
  kTkDot = 112,
  kTkColon = 113,
  kTkOrAssign = 114,
  kTkAndAssign = 115,
  kTkXorAssign = 116,
  kTkAnd = 201,
  kTkOr = 202,
  kTkNot = 203,
  kTkLess = 204,
  kTkLessEqual = 205,
  kTkEqual = 206,
  kTkNotEqual = 207,
  kTkGreaterEqual = 208,
  kTkGreater = 209,
  kTkPlus = 210,
  kTkMinus = 211,
  kTkTimes = 212,
  kTkDivide = 213,
  kTkDiv = 214,
  kTkMod = 215,
  kTkXor = 216,
  kTkBitOr = 217,
  kTkBitAnd = 218,
  kTkBitXor = 219,
  kTkBitNot = 220,
  kTkShiftLeft = 221,
  kTkShiftRight = 222,
};

// Node kinds beyond the token kinds.
enum : std::int32_t {
  kNodeEmptyProgram = -2,
  kNodeEmpty = -1,
  kNodeBlock = 1000,
  kNodeUnary = 1010,
  kNodeBinary = 1011,
};

// Instance values of variable accesses and with.
enum : std::int32_t {
  kInstanceSelf = -1,
  kInstanceOther = -2,
  kInstanceAll = -3,
  kInstanceNoone = -4,
  kInstanceGlobal = -5,
  kInstanceUnqualified = -6,
  kInstanceLocal = -7,
  kFirstInstanceId = 100000,
};

// Whether the user variables of an instance value live in a list the interpreter
// reaches without searching for an instance (self, local, global, or unqualified,
// which is global or self).
constexpr bool direct_instance(std::int32_t instance) {
  return instance == kInstanceSelf || instance == kInstanceUnqualified || instance == kInstanceLocal ||
         instance == kInstanceGlobal;
}

// Nesting limits that keep the recursive phases and the tree walk within the
// stack: deeper code fails to compile with kNestingMessage.
constexpr int kMaxParseDepth = 500;
constexpr int kMaxTreeHeight = 2000;
inline constexpr const char* kNestingMessage = "Code nested too deeply.";

struct RVariable;

struct RToken {
  std::int32_t kind = kNodeEmpty;
  std::int32_t id = 0;
  std::int32_t instance = 0;  // kinds 7 and 8 with a constant instance: its rounded value
  std::int32_t position = 0;
  std::int32_t height = 1;  // longest path to a leaf; checked while parsing
  std::int32_t argument = -1;  // kind 8 reading argumentN of self: N (see RScriptHost::argument_slot)
  // Evaluates on reals alone, with no side effect: a real constant, a user variable
  // (or cell with such indices) of a direct_instance, or an operator of reals on such
  // nodes. The interpreter computes these on doubles and falls back to the general
  // walk when a value turns out missing or a string.
  bool direct = false;
  // Direct variable nodes: the variable last found for this node and the stamp of its
  // list then (see CVariableList::stamp); the interpreter's cache, valid only while
  // the list it reaches has that stamp.
  mutable std::uint64_t cached_stamp = 0;
  mutable RVariable* cached_variable = nullptr;
  RValue value;             // kind 5: the constant
  std::vector<RToken> children;
};

enum : std::int32_t { kCodeProgram = 1, kCodeExpression = 2, kCodeConstant = 3 };

class CCode {
 public:
  CCode(std::string text, bool is_expression)
      : kind_(is_expression ? kCodeExpression : kCodeProgram), text_(std::move(text)) {}

  // Runs the four compile phases; on failure error_text holds the message.
  bool compile();

  std::int32_t kind() const { return kind_; }
  bool compiled() const { return compiled_; }
  const std::string& text() const { return text_; }
  const RToken& root() const { return root_; }
  const RValue& constant() const { return constant_; }

 private:
  std::int32_t kind_;
  bool compiled_ = false;
  std::string text_;
  RToken root_;
  RValue constant_;
};

}  // namespace vx
