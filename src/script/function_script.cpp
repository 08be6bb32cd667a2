// script_execute: calling a script by its index.
#include "script/code_error.h"
#include "script/function_misc.h"
#include "script/function_table.h"
#include "script/script_main.h"

namespace vx {

namespace {

VX_BUILTIN(f_script_execute) {
  std::int32_t index = int_argument(args[0]);
  if (!script_exists(index) || !script_code(index)) {
    report_error("Trying to execute non-existing script.", false);
    return;
  }
  // At most 15 arguments follow the index.
  if (!script_call(index, self, other, argc > 0 ? argc - 1 : 0, args + 1, result)) {
    report_error(error_text, false);
    error_pending = false;
  }
}

}  // namespace

void register_script_functions() { register_function("script_execute", f_script_execute, -1); }

}  // namespace vx
