// Built-in functions on code, variables by name, dates, the clipboard and a few general
// matters (debug messages, program priority, application title).
#pragma once

#include <cstdint>
#include <string_view>

namespace vx {

// The module in its order is: these general functions, the system ones (program priority,
// application title, clipboard; library/function_misc_system.cpp), then the dates.
void register_function_misc_general();
void register_function_date();
// script_execute (function_script.cpp), in the place of the resource functions.
void register_script_functions();
// show_error (function_error.cpp), in the place of the interaction functions.
void register_error_functions();

// Where show_debug_message puts its text: the debug window installs itself here. Unset,
// the text goes to stderr when the game runs in debug mode (or this flag is set).
extern void (*debug_message_sink)(std::string_view text);
extern bool debug_messages_to_stderr;

// The game window's handle as window_handle gives it; installed at start-up.
extern std::int64_t (*game_window_handle)();

}  // namespace vx
