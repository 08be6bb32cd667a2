// Name resolution, the second step of compiling: names become function, constant or variable
// tokens, numbers and strings become constants.
#pragma once

#include <cstdint>
#include <vector>

#include "script/code_lexer.h"
#include "script/value.h"

namespace vx {

struct RToken2 {
  std::int32_t kind = 0;
  std::int32_t id = 0;
  RValue value;
  std::int32_t position = 0;
};

// Resolves every raw token; fails with "Unknown function or script: " + name.
bool resolve_tokens(const CCode& code, const std::vector<RToken1>& raw, std::vector<RToken2>& tokens);

// The value of a number token's text ("$" hex or decimal with optional dots).
double number_value(std::string_view text);

}  // namespace vx
