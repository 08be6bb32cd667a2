#include "script/code_error.h"

#include <algorithm>

#include "script/code_class.h"

namespace vx {

bool error_pending = false;
std::string error_text;

void code_error(const CCode& code, std::int32_t position, std::string_view message) {
  if (error_pending) return;
  error_pending = true;
  const std::string& s = code.text();
  auto length = static_cast<std::int32_t>(s.size());
  std::int32_t p = std::min(std::max(position, 1), length);

  // A CR, or an LF not right after a CR, starts a line; the LF of a CR LF pair
  // counts as a character of the new line.
  int line = 1;
  int column = 0;
  for (std::int32_t i = 0; i < p; ++i) {
    char c = s[i];
    if (c == '\r' || (c == '\n' && !(i > 0 && s[i - 1] == '\r'))) {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }

  if (code.kind() == kCodeProgram) {
    std::size_t start = 0;
    for (std::int32_t i = p - 2; i >= 0; --i)
      if (s[i] == '\r') {
        start = static_cast<std::size_t>(i) + 1;
        break;
      }
    std::size_t stop = s.find('\r', start);
    std::string line_text = s.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    error_text = "Error in code at line " + std::to_string(line) + ":\r   " + line_text + "\r" +
                 std::string(column + 1, ' ') + "^\rat position " + std::to_string(column) + ": " +
                 std::string(message);
  } else {
    error_text = "Error in expression:" + s + "\r position " + std::to_string(column) + ": " + std::string(message);
  }
}

}  // namespace vx
