// Built-in functions on code, variables by name, dates, the clipboard and a few general
// matters (debug messages, program priority, application title).
#pragma once

#include <cstdint>
#include <string_view>

namespace vx {

// The whole module in its order: the general functions, the system ones (program
// priority, application title, clipboard), then the date functions.
void register_function_misc();
// The functions that need neither the window nor the platform layer.
void register_function_misc_general();
// The date functions, registered by register_function_misc in their place.
void register_function_date();

// Where show_debug_message puts its text: the debug window installs itself here. Unset,
// the text goes to stderr when the game runs in debug mode (or this flag is set).
extern void (*debug_message_sink)(std::string_view text);
extern bool debug_messages_to_stderr;

// The game window's handle as window_handle gives it; installed at start-up.
extern std::int64_t (*game_window_handle)();
// Called after set_application_title has changed the application title.
extern void (*application_title_changed)();

}  // namespace vx
