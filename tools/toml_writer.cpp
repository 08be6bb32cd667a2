/*
 * Builds TOML text in memory. The toml_ functions turn single values into text, and CTomlWriter
 * appends keys, headers and comments to one string strictly in call order. A key belongs to the
 * last header written before it, so top-level keys must be put before the first table or
 * array_table. put takes text that is already valid TOML and adds it unchanged; only the typed
 * variants format the value first.
 */
#include "toml_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/text_encoding.h"

namespace vx {

std::string toml_string(std::string_view game_text) {
  const std::string utf8 = game_text_to_utf8(game_text);
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04X", c);
          out += esc;
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
          // The C1 control characters are legal but invisible: escape them.
          char esc[8];
          // In UTF-8 these characters are C2 followed by a byte equal to their number: C2 85 is
          // U+0085. Moving i on here consumes the second byte, which would otherwise be written
          // again.
          std::snprintf(esc, sizeof esc, "\\u%04X", static_cast<unsigned char>(utf8[++i]));
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string toml_int(std::int64_t value) { return std::to_string(value); }

std::string toml_real(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[64];
  // to_chars gives the shortest text that reads back as the same double, and it ignores the
  // locale, so the decimal sign stays a point.
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  std::string out(buf, end);
  // 100 prints as "100", which TOML would read as an integer, so it becomes "100.0". Text with a
  // point or an exponent is already a float.
  if (out.find_first_of(".eE") == std::string::npos) out += ".0";
  return out;
}

std::string toml_bool(bool value) { return value ? "true" : "false"; }

std::string toml_colour(std::int32_t colour) {
  // TOML hex numbers cannot carry a sign, so a value such as -1 is written in decimal. 255 becomes
  // 0x0000FF.
  if (colour < 0 || colour > 0xFFFFFF) return toml_int(colour);
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(colour));
  return buf;
}

std::string toml_key(std::string_view key) {
  // An empty key is legal only in quotes. A dot also forces quotes, since a bare a.b would mean
  // key b inside table a.
  bool bare = !key.empty();
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      bare = false;
  return bare ? std::string(key) : toml_string(key);
}

std::string toml_inline_array(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i];
  return out + "]";
}

std::string toml_inline_table(const std::vector<std::string>& items) {
  if (items.empty()) return "{}";
  std::string out = "{ ";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + " }";
}

void CTomlWriter::section_break() {
  // A blank line goes before each header, except at the very start of the text.
  if (!text_.empty()) text_ += "\n";
}

void CTomlWriter::comment(std::string_view text) {
  text_ += "# ";
  text_ += text;
  text_ += "\n";
}

void CTomlWriter::table(std::string_view name) {
  section_break();
  // The name is not quoted or escaped here, so a dotted name opens a nested table.
  text_ += "[" + std::string(name) + "]\n";
}

void CTomlWriter::array_table(std::string_view name) {
  section_break();
  // Each call starts a new element of the array, even when the name repeats.
  text_ += "[[" + std::string(name) + "]]\n";
}

void CTomlWriter::put(std::string_view key, std::string value_text) {
  text_ += toml_key(key) + " = " + value_text + "\n";
}

void CTomlWriter::put_lines(std::string_view key, const std::vector<std::string>& values) {
  if (values.empty()) {
    put(key, "[]");
    return;
  }
  text_ += toml_key(key) + " = [\n";
  // TOML arrays allow a comma after the last value, so adding a value at the end leaves the
  // earlier lines untouched.
  for (const std::string& v : values) text_ += "  " + v + ",\n";
  text_ += "]\n";
}

}  // namespace vx
