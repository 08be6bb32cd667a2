// Writes TOML text in a fixed layout, so that the same data always gives the same file
// and small changes give small diffs. Strings are game text (8-bit) and are written as
// UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Value texts, for building inline arrays and tables.
std::string toml_string(std::string_view game_text);
std::string toml_int(std::int64_t value);
std::string toml_real(double value);
std::string toml_bool(bool value);
std::string toml_colour(std::int32_t colour);  // 0xBBGGRR in hex when it is a plain colour
std::string toml_key(std::string_view key);    // bare when it can be, else quoted
std::string toml_inline_array(const std::vector<std::string>& values);
// { a = 1, b = "x" } from "a = 1"-style items.
std::string toml_inline_table(const std::vector<std::string>& items);

class CTomlWriter {
 public:
  void comment(std::string_view text);
  void table(std::string_view name);        // [name]
  void array_table(std::string_view name);  // [[name]]

  void put(std::string_view key, std::string value_text);
  void put_int(std::string_view key, std::int64_t v) { put(key, toml_int(v)); }
  void put_bool(std::string_view key, bool v) { put(key, toml_bool(v)); }
  void put_real(std::string_view key, double v) { put(key, toml_real(v)); }
  void put_string(std::string_view key, std::string_view v) { put(key, toml_string(v)); }
  void put_colour(std::string_view key, std::int32_t v) { put(key, toml_colour(v)); }
  // An array with one value per line.
  void put_lines(std::string_view key, const std::vector<std::string>& values);

  const std::string& text() const { return text_; }

 private:
  void section_break();
  std::string text_;
};

}  // namespace vx
