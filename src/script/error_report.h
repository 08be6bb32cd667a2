// Run-time error reporting: where an error happened is put in front of its message, the
// message is shown in the error form and/or appended to "game_errors.log", and remembered
// for error_last and error_occurred. A fatal error (or any error with the abort_errors
// setting) ends the game at the end of the step; later errors are then ignored.
#pragma once

#include <string>
#include <string_view>

namespace vx {

// What report_error (script/script_host.h, the one way in which built-in functions,
// actions and the code runner report an error) does: prefixes "ERROR in" with where the
// code runs (error_host.error_location), then passes the message on to
// show_error_message. install_function_hooks installs it in the script host.
void report_error_to_player(std::string_view message, bool fatal);
// The text report_error shows for message in the current event.
std::string compose_error_report(std::string_view message, bool fatal);
// Shows and logs one finished message.
void show_error_message(std::string_view message, bool fatal);

// The log file, in the current directory.
constexpr const char* kErrorLogName = "game_errors.log";

// error_last and error_occurred of the game.
const std::string& error_last();
void set_error_last(std::string_view message);
bool error_occurred();
void set_error_occurred(bool value);
// True once a fatal error is ending the game.
bool error_aborting();

// Services of other subsystems that error reporting uses; the owners install them.
struct RErrorHost {
  void (*clear_input)() = nullptr;  // clears the keyboard and mouse state
  void (*abort_game)() = nullptr;   // pending room change to the abort code, application terminates
  // Where the running code is, as the lines between "ERROR in" and the message (the
  // action, the event or time-line moment and the object); unset, nothing.
  std::string (*error_location)() = nullptr;
  // Shows the message in the error form and gives true when the player chose Ignore
  // (offered only when can_ignore); unset, the answer is Abort.
  bool (*show_error_form)(std::string_view message, bool can_ignore) = nullptr;
};
extern RErrorHost error_host;

// show_error, registered among the interaction functions.

// Back to the state at program start (for tests and a fresh run): not aborting, the
// next log write empties the file, no last message.
void reset_error_state();

}  // namespace vx
