// Game text and the system's text. Games hold 8-bit characters (Windows-1252); the
// window system, the clipboard, font files and project files speak Unicode (UTF-8).
// Two mappings: the display one, where the five bytes the code page leaves unassigned
// and characters it cannot hold become "?", and the lossless one of project files,
// where those five bytes stand for the control characters of the same number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The code point of an 8-bit character; "?" for the five codes that have none.
char32_t cp1252_to_unicode(unsigned char c);
// The 8-bit character of a code point; "?" when the code page has none.
char unicode_to_cp1252(char32_t code);
// Game text to UTF-8 and back, as the window system shows and gives it.
std::string cp1252_to_utf8(std::string_view text);
std::string utf8_to_cp1252(std::string_view text);

// One UTF-8 sequence from text at i: the code point, or -1 for a malformed one;
// i moves past it (at least one byte).
std::int32_t next_code_point(std::string_view text, std::size_t& i);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code);

// The lossless mapping of project files: every byte has a character and back.
std::string game_text_to_utf8(std::string_view text);
// Where UTF-8 text cannot become game text: the byte offset of the first bad character.
struct RTextError {
  std::size_t offset = 0;
  std::string message;
};
// The game text for UTF-8 text, or the first character that has no 8-bit form.
std::optional<std::string> utf8_to_game_text(std::string_view utf8, RTextError* error = nullptr);

}  // namespace vx
