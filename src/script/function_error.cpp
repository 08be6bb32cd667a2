// show_error: reporting an error from game code.
#include "script/error_report.h"
#include "script/function_misc.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx {

namespace {

VX_BUILTIN(f_show_error) { report_error(args[0].str.view(), args[1].real >= 0.5); }

}  // namespace

void register_error_functions() { register_function("show_error", f_show_error, 2); }

}  // namespace vx
