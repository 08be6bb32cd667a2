/*
 * Fills in the fixed fields of a code action, leaving only the code text and its target to the
 * caller.
 */
#include "action_forms.h"

namespace vx {

CAction code_action(std::string code, std::int32_t applies_to) {
  CAction a;
  a.library_id = 1;
  a.action_id = 603;
  a.kind = kActionCode;
  a.has_applies_to = true;
  a.execution_kind = kExecuteCode;
  a.argument_count = 1;
  a.argument_kinds = {1};
  a.applies_to = applies_to;
  a.argument_texts = {std::move(code)};
  return a;
}

}  // namespace vx
