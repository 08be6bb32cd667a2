/*
 * Carries a run-time error through its whole course: the location is put before the message, the
 * settings and the player's answer decide whether it is fatal, and it is logged and remembered. A
 * fatal one sets a flag that silences later errors until reset_error_state. The host's hooks are
 * optional and tested before each call.
 */
#include "script/error_report.h"

#include <cstdio>

#include "base/game_settings.h"
#include "script/function_table.h"

namespace vx {

RErrorHost error_host;

namespace {

bool aborting = false;
bool first_log_write = true;
std::string last_message;
bool occurred = false;

void write_log(std::string_view message) {
  std::FILE* file = std::fopen(kErrorLogName, first_log_write ? "wb" : "ab");
  // Cleared even when the open failed, so a later write appends instead of emptying the file.
  first_log_write = false;
  if (!file) return;  // a log that cannot be written is not an error of its own
  std::fwrite(message.data(), 1, message.size(), file);
  std::fputs("\r\n\r\n\r\n", file);
  std::fclose(file);
}

}  // namespace

std::string compose_error_report(std::string_view message, bool fatal) {
  std::string text = fatal ? "FATAL ERROR in\r\n" : "ERROR in\r\n";
  if (error_host.error_location) text += error_host.error_location();
  text += "\r\n";
  text += message;
  return text;
}

void report_error_to_player(std::string_view message, bool fatal) {
  show_error_message(compose_error_report(message, fatal), fatal);
}

void show_error_message(std::string_view message, bool fatal) {
  if (aborting) return;
  if (game_settings.abort_errors) fatal = true;
  if (game_settings.display_errors) {
    // Without a form, ignored is false and a displayed error turns fatal; with display off, fatal
    // keeps its value.
    const bool ignored = error_host.show_error_form && error_host.show_error_form(message, !fatal);
    if (!fatal) fatal = !ignored;
  }
  if (error_host.clear_input) error_host.clear_input();
  if (game_settings.write_errors) write_log(message);
  last_message = message;
  occurred = true;
  if (fatal) {
    // Set before the hook runs, so that errors raised inside abort_game are dropped by the check
    // at the top.
    aborting = true;
    if (error_host.abort_game) error_host.abort_game();
  }
}

const std::string& error_last() { return last_message; }
void set_error_last(std::string_view message) { last_message = message; }
bool error_occurred() { return occurred; }
void set_error_occurred(bool value) { occurred = value; }
bool error_aborting() { return aborting; }

void reset_error_state() {
  aborting = false;
  first_log_write = true;
  last_message.clear();
  occurred = false;
}

}  // namespace vx
