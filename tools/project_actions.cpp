// Action lists in a project. An action is written briefly when it has a brief form (a
// code action: code or code_file), else field by field, each field only when it differs
// from an empty action's.
#include "action_forms.h"
#include "project_context.h"

namespace vx {

namespace {

// The position in the list is the number stored in the game, so "repeat" is 5. Reordering would
// change what existing projects mean.
constexpr const char* kKinds[] = {"normal", "begin", "end", "else", "exit", "repeat", "variable", "code"};
constexpr const char* kExecutions[] = {"nothing", "function", "code"};

// Names become their position, so "else" gives 3. An integer is passed through without a range
// check, which lets values that have no name survive being written and read again.
template <std::size_t N>
std::int32_t read_named_number(const toml::node& node, const char* const (&names)[N], std::string_view what) {
  if (node.is_integer()) return as_int(node);
  const std::string text = as_text(node);
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<std::int32_t>(i);
  std::string list;
  for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
  fail_at(node, std::string(what) + " is one of " + list + " or a number");
}

// The inverse of read_named_number: 3 with kKinds gives "else", while 9 or a negative value is
// written as a bare number.
template <std::size_t N>
std::string named_number_text(std::int32_t value, const char* const (&names)[N]) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? toml_string(names[value]) : toml_int(value);
}

// Any other string is looked up as an object name, and a number is taken as it stands, so -1 and
// -2 also work as self and other.
std::int32_t read_applies_to(CProjectReader& project, const toml::node& node) {
  if (const auto* s = node.as_string()) {
    if (s->get() == "self") return -1;
    if (s->get() == "other") return -2;
  }
  return read_reference(node, project.data.resources.objects, "object");
}

std::string applies_to_text(CProjectWriter& project, std::int32_t applies_to) {
  if (applies_to == -1) return toml_string("self");
  if (applies_to == -2) return toml_string("other");
  return reference_text(applies_to, project.data.resources.objects);
}

// The presence of code or code_file selects the brief form, in which only applies_to is looked up
// besides. Otherwise each missing key keeps the value of an empty action, the counterpart of what
// write_action leaves out.
CAction read_action(CProjectReader& project, CTableReader& t, const fs::path& folder) {
  const std::int32_t applies_to = t.find("applies_to") ? read_applies_to(project, *t.find("applies_to")) : -1;
  if (t.find("code") || t.find("code_file")) {
    CAction a = code_action(read_code(t, "code", folder), applies_to);
    t.finish();
    return a;
  }
  CAction a;
  a.applies_to = applies_to;
  a.library_id = t.get_int("library", a.library_id);
  a.action_id = t.get_int("id", a.action_id);
  if (const toml::node* n = t.find("kind")) a.kind = read_named_number(*n, kKinds, "kind");
  a.may_be_relative = t.get_bool("may_be_relative", a.may_be_relative);
  a.is_question = t.get_bool("question", a.is_question);
  a.has_applies_to = t.get_bool("has_applies_to", a.has_applies_to);
  if (const toml::node* n = t.find("execute")) a.execution_kind = read_named_number(*n, kExecutions, "execute");
  a.function_name = t.get_text("function");
  // Stored under another key than code, since that one would select the brief form.
  a.code = read_code(t, "exec_code", folder);
  if (const toml::node* n = t.find("argument_kinds"))
    for (const toml::node& k : as_array(*n)) a.argument_kinds.push_back(as_int(k));
  if (const toml::node* n = t.find("arguments"))
    for (const toml::node& k : as_array(*n)) a.argument_texts.push_back(as_text(k));
  if (a.argument_kinds.size() > kMaxActionArguments || a.argument_texts.size() > kMaxActionArguments)
    t.fail("an action has at most 8 arguments");
  // Read after the arguments because their number is the default: three texts without this key
  // give 3. write_action omits the key in just that case.
  a.argument_count = t.get_int("argument_count", static_cast<std::int32_t>(a.argument_texts.size()));
  a.relative = t.get_bool("relative", a.relative);
  a.not_flag = t.get_bool("not", a.not_flag);
  t.finish();
  return a;
}

void write_action(CTomlWriter& out, CProjectWriter& project, const CAction& a, const fs::path& folder,
                  const std::string& code_file) {
  // Rebuilds a code action from the single text and compares it whole. One differing field, such
  // as relative being set, forces the long form, so the brief form never drops anything.
  if (a.argument_texts.size() == 1 && a == code_action(a.argument_texts[0], a.applies_to)) {
    put_code(out, "code", a.argument_texts[0], folder, code_file);
    if (a.applies_to != -1) out.put("applies_to", applies_to_text(project, a.applies_to));
    return;
  }
  const CAction d;
  if (a.library_id != d.library_id) out.put_int("library", a.library_id);
  if (a.action_id != d.action_id) out.put_int("id", a.action_id);
  // Unlike the other fields, kind is written even when it equals the default.
  out.put("kind", named_number_text(a.kind, kKinds));
  // An omitted flag is read back with the empty action's value, so writing flags only when true
  // counts on them being false there.
  if (a.may_be_relative) out.put_bool("may_be_relative", true);
  if (a.is_question) out.put_bool("question", true);
  if (a.has_applies_to) out.put_bool("has_applies_to", true);
  if (a.execution_kind != d.execution_kind) out.put("execute", named_number_text(a.execution_kind, kExecutions));
  if (!a.function_name.empty()) out.put_string("function", a.function_name);
  if (!a.code.empty()) put_code(out, "exec_code", a.code, folder, code_file);
  if (a.applies_to != d.applies_to) out.put("applies_to", applies_to_text(project, a.applies_to));
  if (a.relative) out.put_bool("relative", true);
  if (a.not_flag) out.put_bool("not", true);
  if (!a.argument_texts.empty()) {
    std::vector<std::string> texts;
    for (const std::string& s : a.argument_texts) texts.push_back(toml_string(s));
    out.put("arguments", toml_inline_array(texts));
  }
  if (!a.argument_kinds.empty()) {
    std::vector<std::string> kinds;
    for (std::int32_t k : a.argument_kinds) kinds.push_back(toml_int(k));
    out.put("argument_kinds", toml_inline_array(kinds));
  }
  if (a.argument_count != static_cast<std::int32_t>(a.argument_texts.size()))
    out.put_int("argument_count", a.argument_count);
}

}  // namespace

// Accepts one piece of code on the owner or a list of actions, but not both; with neither, the
// event is empty. The owner's finish is left to the caller, who may have more keys to read.
CEvent read_action_list(CProjectReader& project, CTableReader& owner, const fs::path& folder) {
  CEvent event;
  const bool brief = owner.find("code") || owner.find("code_file");
  const toml::node* list = owner.find("actions");
  if (brief && list) fail_at(*list, "give either code or actions");
  if (brief) event.actions.push_back(code_action(read_code(owner, "code", folder)));
  if (list)
    for (const toml::node& item : as_array(*list)) {
      CTableReader t(as_table(item));
      event.actions.push_back(read_action(project, t, folder));
    }
  return event;
}

// Counterpart of read_action_list, which looks for the key actions, so array_name must lead to
// that key in the owner's table. An event without actions writes nothing and is read back as
// empty.
void write_action_list(CTomlWriter& out, CProjectWriter& project, const CEvent& event, std::string_view array_name,
                       const fs::path& folder, const std::string& file_base) {
  // One code action alone is written on its owner.
  if (event.actions.size() == 1 && event.actions[0].argument_texts.size() == 1 &&
      event.actions[0] == code_action(event.actions[0].argument_texts[0])) {
    put_code(out, "code", event.actions[0].argument_texts[0], folder, file_base + ".vxs");
    return;
  }
  // The number in the file name keeps actions from overwriting each other's code: for base step
  // the names are step.vxs, step_1.vxs, step_2.vxs.
  for (std::size_t k = 0; k < event.actions.size(); ++k) {
    // Must come before write_action, whose keys belong to the entry opened here. In TOML later
    // keys join it too, so the owner's own plain keys have to be written before this function is
    // called.
    out.array_table(array_name);
    write_action(out, project, event.actions[k], folder,
                 file_base + (k == 0 ? std::string() : "_" + std::to_string(k)) + ".vxs");
  }
}

}  // namespace vx
