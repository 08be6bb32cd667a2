/*
 * Holds the one table of hooks through which script code reaches the rest of the program, and
 * finds functions through it. Each hook begins as a small function that finds or does nothing,
 * until its owner replaces it. Scripts, extension functions and built-in functions share one range
 * of ids: resolve_function adds the offset of the kind, and resolved_argument_count takes it off
 * again.
 */
#include "script/script_host.h"

namespace vx {

namespace {

std::int32_t no_name(std::string_view) { return -1; }
std::int32_t no_count(std::int32_t) { return -100; }
const char* no_variable_name(std::int32_t) { return nullptr; }
std::int32_t no_slot(std::int32_t) { return -1; }
void no_builtin(std::int32_t, CInstance*, CInstance*, int, RValue*, RValue&) {}
bool no_call(std::int32_t, CInstance*, CInstance*, int, RValue*, RValue&) { return false; }
void no_get(CInstance*, std::int32_t, std::int32_t, RValue& out) { out.set_real(0); }
bool no_set(CInstance*, std::int32_t, std::int32_t, const RValue&) { return false; }
CVariableList* no_variables(CInstance*) { return nullptr; }
bool not_marked(CInstance*) { return false; }
CInstance* no_instance(std::int32_t) { return nullptr; }
std::int32_t no_instances() { return 0; }
std::int32_t no_object_instances(std::int32_t) { return 0; }
CInstance* no_object_instance(std::int32_t, std::int32_t) { return nullptr; }
void no_report(std::string_view, bool) {}

// A hook added to RScriptHost needs a line here too; otherwise it stays null and calling it
// crashes.
RScriptHost default_host() {
  RScriptHost h{};
  h.find_resource_name = no_name;
  h.find_trigger_constant = no_name;
  h.find_script = no_name;
  h.find_extension_function = no_name;
  h.find_builtin_function = no_name;
  h.extension_argument_count = no_count;
  h.builtin_argument_count = no_count;
  h.find_builtin_variable = no_name;
  h.builtin_variable_name = no_variable_name;
  h.argument_slot = no_slot;
  h.call_builtin = no_builtin;
  h.call_script = no_call;
  h.call_extension = no_call;
  h.get_builtin_variable = no_get;
  h.set_builtin_variable = no_set;
  h.instance_variables = no_variables;
  h.instance_marked = not_marked;
  h.find_instance = no_instance;
  h.instance_count = no_instances;
  h.instance_at = no_instance;
  h.object_instance_count = no_object_instances;
  h.object_instance_at = no_object_instance;
  h.report_error = no_report;
  return h;
}

}  // namespace

RScriptHost& script_host() {
  static RScriptHost host = default_host();
  return host;
}

// Assigns into the same object, so references from script_host() stay valid, but hooks installed
// earlier are gone.
void reset_script_host() { script_host() = default_host(); }

std::int32_t resolve_function(std::string_view name) {
  const RScriptHost& h = script_host();
  // The first match wins, so a script hides a built-in function of the same name. Script 7 becomes
  // id 100007.
  if (std::int32_t i = h.find_script(name); i >= 0) return kFirstScriptFunction + i;
  if (std::int32_t i = h.find_extension_function(name); i >= 0) return kFirstExtensionFunction + i;
  return h.find_builtin_function(name);
}

std::int32_t resolved_argument_count(std::int32_t id) {
  const RScriptHost& h = script_host();
  // Tested from the highest range down, because extension ids also pass the script test: 500002
  // asks for extension function 2.
  if (id >= kFirstExtensionFunction) return h.extension_argument_count(id - kFirstExtensionFunction);
  if (id >= kFirstScriptFunction) return kAnyArguments;
  if (id >= 0) return h.builtin_argument_count(id);
  return -100;
}

void report_error(std::string_view message, bool fatal) { script_host().report_error(message, fatal); }

}  // namespace vx
