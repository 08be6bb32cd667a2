/*
 * Converts text between Windows-1252 bytes and UTF-8. Towards UTF-8 each byte becomes a character
 * and is then encoded, which cannot fail. The way back decodes one character at a time, looks for
 * its byte, and stops at the first character that is malformed or has none. Both directions share
 * one table, so every byte comes back as itself after a round trip.
 */
#include "text_encoding.h"

#include <cstdint>
#include <cstdio>

namespace vx {

namespace {

// Windows-1252 characters 0x80 to 0x9F; 0 where the code page leaves the byte undefined
// (those bytes stand for the control characters of the same number).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t byte_to_char(unsigned char b) {
  // Byte 0x80 becomes U+20AC, while 0x81 has a 0 in the table and stays U+0081. From 0xA0 on, byte
  // and character numbers are the same.
  if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0) return kHighControls[b - 0x80];
  return b;
}

std::optional<unsigned char> char_to_byte(char32_t c) {
  // Characters below 0x100 return before the search, so the zeros in the table can never match.
  if (c < 0x100) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough because the largest character byte_to_char can give is U+2122. U+20AC
    // becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string game_text_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) append_utf8(out, byte_to_char(static_cast<unsigned char>(ch)));
  return out;
}

std::optional<std::string> utf8_to_game_text(std::string_view utf8, RTextError* error) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  auto fail = [&](std::string message) -> std::optional<std::string> {
    // The lambda sees i by reference, and i moves on only after a whole character is converted, so
    // the offset is that of the character's first byte.
    if (error) *error = {i, std::move(message)};
    return std::nullopt;
  };
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t c = b;
    if (b >= 0xF0 && b < 0xF8) {
      extra = 3;
      c = b & 0x07;
    } else if (b >= 0xE0) {
      extra = 2;
      c = b & 0x0F;
    } else if (b >= 0xC0) {
      extra = 1;
      c = b & 0x1F;
    } else if (b >= 0x80) {
      return fail("invalid UTF-8");
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is refused before the loop reads past it.
    if (i + extra >= utf8.size() && extra) return fail("invalid UTF-8");
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) return fail("invalid UTF-8");
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      c = c << 6 | (cont & 0x3F);
    }
    const auto byte = char_to_byte(c);
    if (!byte) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      return fail(std::string("character ") + name + " has no 8-bit form (Windows-1252)");
    }
    out += static_cast<char>(*byte);
    i += 1 + extra;
  }
  return out;
}

}  // namespace vx
