// The lexer, the first step of compiling: source bytes to raw tokens with their positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class CCode;

struct RToken1 {
  std::int32_t kind = 0;
  std::string text;
  std::int32_t position = 0;  // 1-based index of the token's first character
};

// Scans the whole text of code; the list ends with the end token. On a character
// that starts no token, records "Unexpected symbol." and fails.
bool scan_tokens(const CCode& code, std::vector<RToken1>& tokens);

}  // namespace vx
