// The misc module's functions that reach the system: program priority, application title
// and the clipboard, registered by the runner between the general misc functions and the
// dates.
#pragma once

namespace vx {

void register_function_misc_system();

// Called after set_application_title has changed the application title; the runner
// installs what applies it.
extern void (*application_title_changed)();

}  // namespace vx
