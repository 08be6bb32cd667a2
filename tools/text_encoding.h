// Game text is 8-bit characters (Windows-1252); project files are UTF-8. Every byte has
// a character and back, so text survives a trip through a project unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

std::string game_text_to_utf8(std::string_view text);

// Where UTF-8 text cannot become game text: the byte offset of the first bad character.
struct RTextError {
  std::size_t offset = 0;
  std::string message;
};

// The game text for UTF-8 text, or the first character that has no 8-bit form.
std::optional<std::string> utf8_to_game_text(std::string_view utf8, RTextError* error = nullptr);

}  // namespace vx
