// The instance functions: creating, copying, changing and destroying instances.
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/instance_class.h"
#include "world/instance_main.h"

namespace vx {

namespace {

bool truth(const RValue& value) { return value.real >= 0.5; }


VX_BUILTIN(f_instance_create) {
  CInstance* made = instance_create(int_argument(args[2]), args[0].real, args[1].real);
  // The create event may already have destroyed it; its id is still the answer.
  result.set_real(made ? made->id : kNoInstance);
}
VX_BUILTIN(f_instance_copy) { result.set_real(instance_copy(*self, truth(args[0])).id); }
VX_BUILTIN(f_instance_change) { instance_change(*self, int_argument(args[0]), truth(args[1])); }
VX_BUILTIN(f_instance_destroy) { instance_destroy(*self); }
VX_BUILTIN(f_position_destroy) { position_destroy(args[0].real, args[1].real); }
VX_BUILTIN(f_position_change) { position_change(args[0].real, args[1].real, int_argument(args[2]), truth(args[3])); }

}  // namespace

void register_instance_functions() {
  register_function("instance_create", f_instance_create, 3);
  register_function("instance_copy", f_instance_copy, 1);
  register_function("instance_change", f_instance_change, 2);
  register_function("instance_destroy", f_instance_destroy, 0);
  register_function("position_destroy", f_position_destroy, 2);
  register_function("position_change", f_position_change, 4);
}

}  // namespace vx
