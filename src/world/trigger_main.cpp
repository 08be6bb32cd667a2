/*
 * Compiles the condition of each trigger before play and, at each step moment, raises trigger
 * events for the instances whose condition holds. prepare_triggers fills a table of programs with
 * the same indices as the trigger list; perform_trigger_events passes over a trigger without an
 * entry there, so preparation has to come first. The test handed to the event walk receives just
 * an instance, so the index of the trigger under test travels in a shared variable set before each
 * walk. install_triggers connects this to the step and script code.
 */
#include "world/trigger_main.h"

#include <memory>
#include <vector>

#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/error_report.h"
#include "script/script_host.h"
#include "world/event_name.h"
#include "world/object_main.h"
#include "world/step_events.h"
#include "world/step_hooks.h"

namespace vx {

namespace {

// Parallel to the trigger list: each existing trigger's compiled condition.
std::vector<std::unique_ptr<CCode>> conditions;
// The trigger whose condition the walk of its event list tests.
std::int32_t testing_trigger = -1;

// Borrowed and not deleted here, so the owner must keep the list alive while it is set.
CResourceList<CTrigger>* trigger_resources = nullptr;

const CResourceList<CTrigger>& triggers() { return trigger_list(); }

bool condition_holds(const CInstance& instance) {
  const CCode* code = trigger_condition(testing_trigger);
  if (code == nullptr) return false;
  // The condition runs with the instance as self and other.
  auto* self = const_cast<CInstance*>(&instance);
  RValue result;
  if (!execute(*code, self, self, result)) {
    show_error_message("ERROR in trigger " + trigger_name(testing_trigger) + "\r\n" + error_text, false);
    // The error has been reported; clearing the flag and answering false skips this instance for
    // the trigger.
    error_pending = false;
    return false;
  }
  // A string result counts as false.
  return result.is_real() && result.real >= 0.5;
}

}  // namespace

void set_trigger_list(CResourceList<CTrigger>* list) { trigger_resources = list; }

CResourceList<CTrigger>& trigger_list() {
  static CResourceList<CTrigger> none("");
  return trigger_resources ? *trigger_resources : none;
}

bool prepare_triggers() {
  const CResourceList<CTrigger>& list = triggers();
  // Destroys the earlier programs, so pointers obtained from trigger_condition before this call
  // are no longer valid.
  conditions.clear();
  conditions.resize(static_cast<std::size_t>(list.count()));
  for (std::int32_t i = 0; i < list.count(); ++i) {
    const CTrigger* trigger = list.get(i);
    if (trigger == nullptr) continue;
    auto& code = conditions[static_cast<std::size_t>(i)];
    code = std::make_unique<CCode>(trigger->condition, false);
    if (!code->compile()) {
      show_error_message("COMPILATION ERROR in condition of trigger " + trigger->name + "\r" + error_text, true);
      return false;
    }
  }
  return true;
}

const CCode* trigger_condition(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= conditions.size()) return nullptr;
  return conditions[static_cast<std::size_t>(index)].get();
}

std::string trigger_name(std::int32_t index) {
  const CTrigger* trigger = triggers().get(index);
  return trigger ? trigger->name : "<Deleted>";
}

std::int32_t trigger_find_constant(std::string_view name) {
  const CResourceList<CTrigger>& list = triggers();
  for (std::int32_t i = 0; i < list.count(); ++i)
    if (const CTrigger* trigger = list.get(i); trigger && trigger->constant_name == name) return i;
  return -1;
}

void perform_trigger_events(int moment) {
  const CResourceList<CTrigger>& list = triggers();
  for (std::int32_t t = 0; t < list.count(); ++t) {
    const CTrigger* trigger = list.get(t);
    if (trigger == nullptr || trigger->moment != moment || trigger_condition(t) == nullptr) continue;
    testing_trigger = t;
    perform_event_list_where(kEventTrigger, t, condition_holds);
  }
  // With -1, trigger_condition gives null and condition_holds answers false outside a walk.
  testing_trigger = -1;
}

void install_triggers() {
  step_hooks().trigger_events = perform_trigger_events;
  script_host().find_trigger_constant = trigger_find_constant;
  resource_names.trigger = trigger_name;
}

}  // namespace vx
