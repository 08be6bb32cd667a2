/*
 * Maps variable names to ids and back through one table shared by the whole program. A name is
 * looked up among the script host's built-in variables first and only then in the user table,
 * where a new name is added at the end. Ids below kFirstUserVariable therefore belong to the host
 * and the rest to this table.
 */
#include "script/code_variable.h"

#include <unordered_map>
#include <vector>

#include "script/script_host.h"
#include "script/variable_class.h"

namespace vx {

namespace {

// Names only grow while the program runs; the map finds a name without the
// linear search (names are unique, so the first match is the only one).
struct NameTable {
  // The position in names plus kFirstUserVariable is the id, so entries must not be removed or
  // reordered.
  std::vector<std::string> names;
  std::unordered_map<std::string, std::int32_t> index;
};

NameTable& table() {
  static NameTable t;
  return t;
}

}  // namespace

std::int32_t user_variable_id(std::string_view name) {
  NameTable& t = table();
  std::string key(name);
  auto it = t.index.find(key);
  if (it != t.index.end()) return kFirstUserVariable + it->second;
  auto at = static_cast<std::int32_t>(t.names.size());
  t.names.push_back(key);
  t.index.emplace(std::move(key), at);
  return kFirstUserVariable + at;
}

std::int32_t variable_id(std::string_view name) {
  std::int32_t id = script_host().find_builtin_variable(name);
  if (id >= 0 && id < kFirstUserVariable) return id;
  return user_variable_id(name);
}

std::string variable_name(std::int32_t id) {
  if (id < kFirstUserVariable) {
    const char* name = id >= 0 ? script_host().builtin_variable_name(id) : nullptr;
    return name ? std::string(name) : std::string("<unknown built-in variable>");
  }
  const NameTable& t = table();
  std::size_t at = static_cast<std::size_t>(id - kFirstUserVariable);
  if (at >= t.names.size()) return "<unknown variable>";
  return t.names[at];
}

std::int32_t argument_number(std::string_view name) {
  constexpr std::string_view kPrefix = "argument";
  if (name.size() < kPrefix.size() + 1 || name.size() > kPrefix.size() + 2 || name.substr(0, kPrefix.size()) != kPrefix)
    return -1;
  std::string_view digits = name.substr(kPrefix.size());
  // "argument7" gives 7 while "argument07" is refused, so each number has one spelling.
  if (digits.size() == 2 && digits[0] == '0') return -1;
  std::int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  // Two digits reach up to 99, so "argument16" ends here with -1.
  return n < 16 ? n : -1;
}

}  // namespace vx
