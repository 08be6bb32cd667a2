/*
 * Lets game code run text or a file as code, reach variables by name, write debug messages and
 * read the window handle. A variable call turns its index arguments into one combined index, then
 * goes to the global table, to a built-in variable's hook or to the variable list of self. Text to
 * be executed is compiled, run with its own arguments and discarded. Errors are reported here, and
 * the calling code goes on with the result it already had, real 0.
 */
#include "script/function_misc.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "base/game_settings.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/code_variable.h"
#include "script/error_report.h"
#include "script/function_table.h"
#include "script/script_main.h"
#include "script/value_text.h"
#include "script/variable_class.h"
#include "script/variable_main.h"

namespace vx {

void (*debug_message_sink)(std::string_view text) = nullptr;
bool debug_messages_to_stderr = false;
std::int64_t (*game_window_handle)() = nullptr;

namespace {

// The combined array index of `count` index arguments starting at args[first]; reports a
// negative index or one of 32000 and more, and then gives false.
bool array_index(const RValue* args, int first, int count, std::int32_t& index) {
  // No index arguments leave 0, the plain variable. Two are folded as row * 32000 + column, so [2,
  // 5] gives 2 * 32000 + 5 = 64005. The largest pair, [31999, 31999], gives 1023999999, which
  // still fits 32 bits.
  index = 0;
  for (int i = first; i < first + count; ++i) {
    std::int32_t part = int_argument(args[i]);
    if (part < 0) {
      report_error("Negative array index", false);
      return false;
    }
    if (part >= kArrayRowLength) {
      report_error("Array index >= 32000", false);
      return false;
    }
    index = index * kArrayRowLength + part;
  }
  return true;
}

// Compiles text as a program and runs it for self and other with the arguments after the
// first one as argument0 and up; a compile failure shows `failure` and the error.
void execute_text(std::string text, const char* failure, CInstance* self, CInstance* other, int argc, RValue* args,
                  RValue& result) {
  // Both callers have made sure that argc is at least 1, so the count can't be negative. The scope
  // lasts until this function returns, and then the caller's own arguments are back, on the
  // failure path too.
  RArgumentScope arguments(args + 1, argc - 1);
  auto code = std::make_unique<CCode>(std::move(text), false);
  if (!code->compile()) {
    show_error_message(std::string(failure) + "\r" + error_text, false);
    // The error has been shown, so the flag is cleared; left set, it would still mark an error as
    // waiting after this handler returns.
    error_pending = false;
    return;
  }
  execute_and_report(*code, self, other, result);
}

// Every line of the file followed by a carriage return; false when it cannot be read.
bool read_code_file(std::string name, std::string& text) {
  // Scripts may write paths with backslashes; name is a private copy, so the caller's string keeps
  // them.
  for (char& c : name)
    if (c == '\\') c = '/';
  // Binary mode keeps the line endings as they are in the file, for the loop below to sort out.
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::string line;
  char c;
  bool pending = false;  // a line has started
  while (in.get(c)) {
    if (c == '\r' || c == '\n') {
      // A carriage return with a line feed behind it counts as one line end, so "a\r\nb" becomes
      // "a\rb\r" without an empty line between them.
      if (c == '\r' && in.peek() == '\n') in.get();
      text += line;
      text += '\r';
      line.clear();
      pending = false;
    } else {
      line += c;
      pending = true;
    }
  }
  // A last line without a line end still gets its carriage return, while a file that ends in a
  // line end gains no extra empty line.
  if (pending) text += line + '\r';
  return true;
}

bool is_builtin_variable(std::int32_t id) { return id < kUserVariableThreshold; }

// Variables of self by name: built-in ones through their getters and setters.
bool local_get(CInstance* self, std::int32_t id, std::int32_t index, RValue& out) {
  // A built-in variable counts as found whatever the index, so variable_local_exists gives 1 for
  // it. For other ids the instance's list decides.
  if (is_builtin_variable(id)) {
    script_host().get_builtin_variable(self, id, index, out);
    return true;
  }
  const CVariableList* list = self ? script_host().instance_variables(self) : nullptr;
  if (list) return list->get(id, index, out);
  // Without a variable list, the uninitialized_zero setting decides whether the variable reads as
  // a found 0 or as missing.
  if (!uninitialized_zero) return false;
  out.set_real(0);
  return true;
}

void local_set(CInstance* self, std::int32_t id, std::int32_t index, const RValue& value) {
  if (is_builtin_variable(id)) {
    // Counted before the setter runs, so a refused write counts as well.
    ++argument_stack::builtin_writes;
    script_host().set_builtin_variable(self, id, index, value);  // read-only ones refuse silently
    return;
  }
  // Without a variable list the value is dropped and nothing is reported.
  if (CVariableList* list = self ? script_host().instance_variables(self) : nullptr) list->set(id, index, value);
}

std::int32_t name_id(const RValue& name) { return variable_id(name.str.view()); }

// get: the value, or 0 when it cannot be read.
template <bool kGlobal, int kIndices>
void variable_get(CInstance* self, RValue* args, RValue& result) {
  std::int32_t index = 0;
  if (!array_index(args, 1, kIndices, index)) return;
  // The lookup fills a local value first, so a failed one can't disturb result, which keeps the
  // real 0 set by call_builtin_function.
  RValue value;
  bool found = kGlobal ? global_get(name_id(args[0]), index, value) : local_get(self, name_id(args[0]), index, value);
  if (found) result = value;
}

template <bool kGlobal, int kIndices>
void variable_set(CInstance* self, RValue* args) {
  std::int32_t index = 0;
  if (!array_index(args, 1, kIndices, index)) return;
  // The value follows the name and the indices: with two indices the name is args[0], the indices
  // are args[1] and args[2], and the value is args[3].
  const RValue& value = args[1 + kIndices];
  if (kGlobal) {
    global_set(name_id(args[0]), index, value);
  } else {
    local_set(self, name_id(args[0]), index, value);
  }
}

// Asks for element 0 and throws the value away; only whether the lookup succeeded matters.
VX_BUILTIN(f_variable_global_exists) {
  RValue value;
  result.set_real(global_get(name_id(args[0]), 0, value) ? 1 : 0);
}
VX_BUILTIN(f_variable_local_exists) {
  RValue value;
  result.set_real(local_get(self, name_id(args[0]), 0, value) ? 1 : 0);
}
VX_BUILTIN(f_variable_global_get) { variable_get<true, 0>(self, args, result); }
VX_BUILTIN(f_variable_local_get) { variable_get<false, 0>(self, args, result); }
VX_BUILTIN(f_variable_global_array_get) { variable_get<true, 1>(self, args, result); }
VX_BUILTIN(f_variable_local_array_get) { variable_get<false, 1>(self, args, result); }
VX_BUILTIN(f_variable_global_array2_get) { variable_get<true, 2>(self, args, result); }
VX_BUILTIN(f_variable_local_array2_get) { variable_get<false, 2>(self, args, result); }
VX_BUILTIN(f_variable_global_set) { variable_set<true, 0>(self, args); }
VX_BUILTIN(f_variable_local_set) { variable_set<false, 0>(self, args); }
VX_BUILTIN(f_variable_global_array_set) { variable_set<true, 1>(self, args); }
VX_BUILTIN(f_variable_local_array_set) { variable_set<false, 1>(self, args); }
VX_BUILTIN(f_variable_global_array2_set) { variable_set<true, 2>(self, args); }
VX_BUILTIN(f_variable_local_array2_set) { variable_set<false, 2>(self, args); }

VX_BUILTIN(f_execute_string) {
  // Registered for any number of arguments, so a call with none gets here and has to be turned
  // away before args[0] is taken as code.
  if (argc <= 0) return;
  execute_text(args[0].str.str(), "COMPILATION ERROR in string to be executed", self, other, argc, args, result);
}
VX_BUILTIN(f_execute_file) {
  if (argc <= 0) return;
  std::string text;
  if (!read_code_file(args[0].str.str(), text)) {
    report_error("Trying to execute non-existing file.", false);
    return;
  }
  execute_text(std::move(text), "COMPILATION ERROR in file to be executed", self, other, argc, args, result);
}

VX_BUILTIN(f_show_debug_message) {
  RString text = value_to_text(args[0]);
  if (debug_message_sink) {
    // The view points into the local text, so a sink that wants to keep the message must copy it
    // before returning.
    debug_message_sink(text.view());
  } else if (debug_messages_to_stderr || debug_mode) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
VX_BUILTIN(f_window_handle) {
  // Game code has only real numbers, and a double holds whole numbers exactly up to 2^53. Without
  // an installed hook the result stays 0.
  if (game_window_handle) result.set_real(static_cast<double>(game_window_handle()));
}
}  // namespace

// The order of these calls sets the function ids, as an id is the position in the table. A count
// covers the name, the indices and the value, so variable_global_array2_set takes 1 + 2 + 1 = 4;
// -1 accepts any number.
void register_function_misc_general() {
  register_function("execute_string", f_execute_string, -1);
  register_function("execute_file", f_execute_file, -1);
  register_function("variable_global_exists", f_variable_global_exists, 1);
  register_function("variable_local_exists", f_variable_local_exists, 1);
  register_function("variable_global_get", f_variable_global_get, 1);
  register_function("variable_local_get", f_variable_local_get, 1);
  register_function("variable_global_array_get", f_variable_global_array_get, 2);
  register_function("variable_local_array_get", f_variable_local_array_get, 2);
  register_function("variable_global_array2_get", f_variable_global_array2_get, 3);
  register_function("variable_local_array2_get", f_variable_local_array2_get, 3);
  register_function("variable_global_set", f_variable_global_set, 2);
  register_function("variable_local_set", f_variable_local_set, 2);
  register_function("variable_global_array_set", f_variable_global_array_set, 3);
  register_function("variable_local_array_set", f_variable_local_array_set, 3);
  register_function("variable_global_array2_set", f_variable_global_array2_set, 4);
  register_function("variable_local_array2_set", f_variable_local_array2_set, 4);
  register_function("show_debug_message", f_show_debug_message, 1);
  register_function("window_handle", f_window_handle, 0);
}

}  // namespace vx
