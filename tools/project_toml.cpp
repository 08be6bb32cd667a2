/*
 * Turns TOML files into checked values and reports each problem it finds as a ProjectError.
 * parse_toml_file builds a tree whose nodes remember their place in the file, the as_ functions
 * take typed values from nodes, and fail_at puts a node's place in front of a message.
 * CTableReader looks keys up in one table and notes each key asked for; finish then compares the
 * table with those notes, so it must be called after the last lookup. The reader holds only a
 * pointer, so the table has to outlive it.
 */
#include "project_toml.h"

#include <fstream>
#include <sstream>

#include "base/text_encoding.h"

namespace vx {

namespace {

std::string position_text(const toml::source_region& source) {
  std::string out = source.path ? *source.path : std::string("<text>");
  if (source.begin.line) out += ":" + std::to_string(source.begin.line) + ":" + std::to_string(source.begin.column);
  return out;
}

const char* type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "a boolean";
    default: return "a date or time";
  }
}

[[noreturn]] void wrong_type(const toml::node& node, const char* wanted) {
  fail_at(node, std::string("expected ") + wanted + ", found " + type_name(node));
}

}  // namespace

void fail_at(const toml::node& node, std::string_view message) {
  throw ProjectError(position_text(node.source()) + ": " + std::string(message));
}

toml::table parse_toml_file(const std::filesystem::path& path) {
  // Binary mode keeps the platform from translating line ends before the parser sees them.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProjectError(path.string() + ": cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The path passed here is stored with the nodes, which is how later messages can name the
    // file.
    return toml::parse(text.str(), path.string());
  } catch (const toml::parse_error& e) {
    // The parser's own exception is turned into ProjectError, so callers have one type to catch
    // for both syntax and value errors.
    throw ProjectError(position_text(e.source()) + ": " + std::string(e.description()));
  }
}

std::int32_t as_int(const toml::node& node) {
  const auto* v = node.as_integer();
  if (!v) wrong_type(node, "an integer");
  const std::int64_t value = v->get();
  // The check comes before the cast: 4294967295 is refused instead of turning into -1.
  if (value < INT32_MIN || value > INT32_MAX) fail_at(node, "integer out of the 32-bit range");
  return static_cast<std::int32_t>(value);
}

bool as_bool(const toml::node& node) {
  const auto* v = node.as_boolean();
  if (!v) wrong_type(node, "true or false");
  return v->get();
}

double as_real(const toml::node& node) {
  // This lets a file say volume = 1 where 1.0 is meant. Integers beyond 2^53 may be rounded.
  if (const auto* i = node.as_integer()) return static_cast<double>(i->get());
  const auto* v = node.as_floating_point();
  if (!v) wrong_type(node, "a number");
  return v->get();
}

std::string as_text(const toml::node& node) {
  const auto* v = node.as_string();
  if (!v) wrong_type(node, "a string");
  RTextError error;
  // The parsed string is UTF-8. A character with no Windows-1252 form, such as U+4E2D, fails at
  // this node with the converter's message.
  auto text = utf8_to_game_text(v->get(), &error);
  if (!text) fail_at(node, error.message);
  return *text;
}

const toml::table& as_table(const toml::node& node) {
  const auto* v = node.as_table();
  if (!v) wrong_type(node, "a table");
  return *v;
}

const toml::array& as_array(const toml::node& node) {
  const auto* v = node.as_array();
  if (!v) wrong_type(node, "an array");
  return *v;
}

const toml::node* CTableReader::find(std::string_view key) {
  // The key is noted before the lookup, so asking for an optional key that is absent is harmless
  // to finish.
  known_.emplace(key);
  return table_->get(key);
}

const toml::node& CTableReader::require(std::string_view key) {
  const toml::node* n = find(key);
  // There is no value node to point at, so the message carries the position of the table.
  if (!n) fail("missing key \"" + std::string(key) + "\"");
  return *n;
}

std::int32_t CTableReader::get_int(std::string_view key, std::int32_t fallback) {
  const toml::node* n = find(key);
  // The fallback covers only an absent key. A value of the wrong type throws.
  return n ? as_int(*n) : fallback;
}

bool CTableReader::get_bool(std::string_view key, bool fallback) {
  const toml::node* n = find(key);
  return n ? as_bool(*n) : fallback;
}

double CTableReader::get_real(std::string_view key, double fallback) {
  const toml::node* n = find(key);
  return n ? as_real(*n) : fallback;
}

std::string CTableReader::get_text(std::string_view key, std::string_view fallback) {
  const toml::node* n = find(key);
  return n ? as_text(*n) : std::string(fallback);
}

void CTableReader::finish() const {
  // Only the keys of this table are checked; a nested table needs a reader of its own.
  for (const auto& [key, value] : *table_)
    if (!known_.contains(key.str())) fail_at(value, "unknown key \"" + std::string(key.str()) + "\"");
}

}  // namespace vx
