/*
 * Keeps the table of built-in variables and serves the script host from it. Registration appends
 * an entry, a name lookup turns a name into its position, and reads and writes then use that
 * position to reach the entry's function pointers. Entries are not removed or reordered here, so
 * an id keeps its meaning once given.
 */
#include "script/variable_builtin.h"

#include <vector>

#include "base/message_box.h"
#include "script/script_host.h"

namespace vx {

namespace {

constexpr std::size_t kMaxNameLength = 63;

std::vector<RBuiltinVariable>& table() {
  static std::vector<RBuiltinVariable> variables = [] {
    std::vector<RBuiltinVariable> v;
    // Room for the full limit is taken at once, and register_variable refuses more, so the vector
    // does not reallocate. References from builtin_variable and name pointers from
    // variable_name_of therefore survive later registrations.
    v.reserve(kMaxBuiltinVariables);
    return v;
  }();
  return variables;
}

bool valid(std::int32_t id) { return id >= 0 && id < builtin_variable_count(); }

const char* variable_name_of(std::int32_t id) { return valid(id) ? table()[static_cast<std::size_t>(id)].name.c_str() : nullptr; }

void get_variable(CInstance* instance, std::int32_t id, std::int32_t index, RValue& out) {
  if (!valid(id)) {
    out.set_real(0);
    return;
  }
  table()[static_cast<std::size_t>(id)].getter(instance, index, out);
}

bool set_variable(CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value) {
  if (!valid(id)) return false;
  const RBuiltinVariable& variable = table()[static_cast<std::size_t>(id)];
  // A read-only entry is refused before its setter is looked at, and a missing setter counts as a
  // failed write.
  if (!variable.writable || !variable.setter) return false;
  return variable.setter(instance, index, value);
}

}  // namespace

void register_variable(std::string_view name, BuiltinGetter getter, BuiltinSetter setter, bool writable) {
  if (builtin_variable_count() >= kMaxBuiltinVariables) {
    show_message("INTERNAL ERROR: Adding too many variables");
    return;
  }
  table().push_back({std::string(name.substr(0, kMaxNameLength)), getter, setter, writable});
}

void install_builtin_variable_hooks() {
  RScriptHost& host = script_host();
  host.find_builtin_variable = find_builtin_variable;
  host.builtin_variable_name = variable_name_of;
  host.get_builtin_variable = get_variable;
  host.set_builtin_variable = set_variable;
}

std::int32_t builtin_variable_count() { return static_cast<std::int32_t>(table().size()); }

// Does not check id: the caller must pass 0 to builtin_variable_count() - 1.
const RBuiltinVariable& builtin_variable(std::int32_t id) { return table()[static_cast<std::size_t>(id)]; }

// With duplicate names the earliest registration wins; a later one can be reached by id alone.
std::int32_t find_builtin_variable(std::string_view name) {
  const auto& variables = table();
  for (std::size_t i = 0; i < variables.size(); ++i)
    if (variables[i].name == name) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace vx
