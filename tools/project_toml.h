// Reading the TOML files of a project: parsing with source positions, typed values with
// messages that name the file, line and column, and a table reader that reports keys it
// does not know (a misspelt key is an error, not a silently ignored line).
#pragma once

#ifndef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 0
#endif
#include <toml++/toml.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A project that cannot be read or written; the message names the file (and line).
struct ProjectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail_at(const toml::node& node, std::string_view message);

toml::table parse_toml_file(const std::filesystem::path& path);

std::int32_t as_int(const toml::node& node);
bool as_bool(const toml::node& node);
double as_real(const toml::node& node);  // integers are accepted
std::string as_text(const toml::node& node);  // game text (8-bit)
const toml::table& as_table(const toml::node& node);
const toml::array& as_array(const toml::node& node);

class CTableReader {
 public:
  explicit CTableReader(const toml::table& table) : table_(&table) {}

  const toml::table& table() const { return *table_; }
  // The value of key, or nullptr; either way the key counts as known.
  const toml::node* find(std::string_view key);
  const toml::node& require(std::string_view key);

  std::int32_t get_int(std::string_view key, std::int32_t fallback);
  bool get_bool(std::string_view key, bool fallback);
  double get_real(std::string_view key, double fallback);
  std::string get_text(std::string_view key, std::string_view fallback = {});

  // Fails at the first key that no getter asked for.
  void finish() const;
  [[noreturn]] void fail(std::string_view message) const { fail_at(*table_, message); }

 private:
  const toml::table* table_;
  std::set<std::string, std::less<>> known_;
};

}  // namespace vx
