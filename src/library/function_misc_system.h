// The misc module's functions that reach the system: program priority, application title
// and the clipboard, registered by the runner between the general misc functions and the
// dates.
#pragma once

namespace vx {

void register_function_misc_system();

}  // namespace vx
