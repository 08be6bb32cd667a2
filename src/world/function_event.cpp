// The event functions: performing an event of the instance's own object or of another
// object, user events and the inherited event.
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/event_main.h"
#include "world/event_name.h"
#include "world/object_main.h"
#include "world/world_host.h"

namespace vx {

namespace {

VX_BUILTIN(f_event_perform) {
  perform_event(self, other, world_host().instance_object(self), int_argument(args[0]), int_argument(args[1]));
}
VX_BUILTIN(f_event_perform_object) {
  perform_event(self, other, int_argument(args[0]), int_argument(args[1]), int_argument(args[2]));
}
VX_BUILTIN(f_event_user) {
  perform_event(self, other, world_host().instance_object(self), kEventOther, int_argument(args[0]) + 10);
}
VX_BUILTIN(f_event_inherited) {
  if (!object_exists(event_object)) return;
  const std::int32_t parent = object_parent(event_object);
  if (parent >= 0) perform_event(self, other, parent, event_type, event_number);
}

}  // namespace

void register_event_functions() {
  register_function("event_inherited", f_event_inherited, 0);
  register_function("event_perform", f_event_perform, 2);
  register_function("event_user", f_event_user, 1);
  register_function("event_perform_object", f_event_perform_object, 3);
}

}  // namespace vx
