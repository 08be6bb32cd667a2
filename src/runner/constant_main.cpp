/*
 * Turns the game's stored name and value texts into registered constants. install_constants puts
 * define_constants behind a runner hook; when called, it trims and checks each name, compiles and
 * runs its value as an expression, and registers the result before going on to the next.
 */
#include "runner/constant_main.h"

#include "base/message_box.h"
#include "runner/runner_shell.h"
#include "script/code_class.h"
#include "script/code_constant.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "world/instance_class.h"

namespace vx {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Blanks and control characters at both ends go.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// The value of the expression, evaluated for a blank instance that lives only for it.
bool constant_value_of(const std::string& text, RValue& value) {
  CCode code(text, true);
  if (!code.compile()) {
    // A bad value is reported through the false result and the caller's message, so the pending
    // error is cleared and does not linger; the same is done after execution.
    error_pending = false;
    return false;
  }
  CInstance blank;
  const bool ok = execute(code, &blank, &blank, value);
  error_pending = false;
  return ok;
}

}  // namespace

bool is_valid_constant_name(std::string_view name) {
  // Testing for empty first keeps front() valid.
  if (name.empty() || !is_letter(name.front())) return false;
  for (char c : name)
    if (!is_letter(c) && !is_digit(c)) return false;
  return true;
}

bool define_constants(const std::vector<RUserConstant>& constants) {
  for (const RUserConstant& constant : constants) {
    const std::string name(trim_blanks(constant.name));
    if (!is_valid_constant_name(name)) {
      show_message("Constant name " + name + "  is not valid.");
      return false;
    }
    RValue value;
    if (!constant_value_of(constant.value, value)) {
      show_message("Value for constant " + name + "  is not valid.");
      return false;
    }
    // Registered at once, so constants before a failing one stay defined.
    register_constant(name, value);
  }
  return true;
}

void install_constants() {
  // game_data() is read when the hook runs, not when it is installed.
  runner_hooks().define_constants = [] { return define_constants(game_data().resources.constants); };
}

}  // namespace vx
