/*
 * Converts between the one-byte Windows-1252 characters of game text and UTF-8. Input is decoded
 * by next_code_point, output is built by append_utf8, and kHigh translates bytes 0x80 to 0x9F,
 * while other bytes keep their own number as code point. The display conversions put a question
 * mark where a character has no counterpart; utf8_to_game_text instead stops there and reports the
 * position.
 */
#include "base/text_encoding.h"

#include <cstdio>

namespace vx {

namespace {

// Windows-1252 characters 0x80 to 0x9F; 0 where the code page leaves the byte unassigned.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point in the lossless mapping, if it has one.
std::optional<unsigned char> lossless_byte(char32_t c) {
  if (c < 0x100) return static_cast<unsigned char>(c);
  // The zero entries of kHigh cannot match here, because code points below 0x100 have already
  // returned.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char c) {
  if (c < 0x80 || c >= 0xA0) return c;
  // 0x80 gives U+20AC; 0x81 has a zero entry and gives the question mark.
  return kHigh[c - 0x80] ? kHigh[c - 0x80] : U'?';
}

char unicode_to_cp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] != 0 && kHigh[k] == code) return static_cast<char>(0x80 + k);
  return '?';
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp1252_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) append_utf8(out, cp1252_to_unicode(c));
  return out;
}

// The caller must ensure i < text.size(), since the lead byte is read unchecked.
std::int32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  std::int32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up; i has moved past this one byte.
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts on it: C3 41 yields -1 and then
    // the letter A.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return code;
}

std::string utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t code = next_code_point(text, i);
    out += code < 0 ? '?' : unicode_to_cp1252(static_cast<char32_t>(code));
  }
  return out;
}

std::string game_text_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // An unassigned byte keeps its number, so 0x81 becomes U+0081 (C2 81), and lossless_byte turns
    // that back into 0x81.
    const bool unassigned = c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0;
    append_utf8(out, unassigned ? c : cp1252_to_unicode(c));
  }
  return out;
}

std::optional<std::string> utf8_to_game_text(std::string_view utf8, RTextError* error) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // next_code_point advances i even on failure, so the offset to report is saved first.
    const std::size_t start = i;
    const std::int32_t code = next_code_point(utf8, i);
    if (code < 0) {
      if (error) *error = {start, "invalid UTF-8"};
      return std::nullopt;
    }
    const auto byte = lossless_byte(static_cast<char32_t>(code));
    if (!byte) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
      if (error) *error = {start, std::string("character ") + name + " has no 8-bit form (Windows-1252)"};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace vx
