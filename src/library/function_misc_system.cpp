/*
 * Exposes process priority, the application title and clipboard text to scripts, converting
 * clipboard text between the Windows-1252 strings of scripts and UTF-8.
 */
#include "library/function_misc_system.h"

#include "base/run_state.h"
#include "base/text_encoding.h"
#include "platform/clipboard.h"
#include "platform/program_priority.h"
#include "script/function_table.h"

namespace vx {

// Null until a handler is installed, so f_set_application_title tests it before calling.
void (*application_title_changed)() = nullptr;

namespace {

VX_BUILTIN(f_set_application_title) {
  if (!args[0].is_string()) return;
  // The title is stored before the handler runs, so the handler can read the new value from
  // application_title. An argument that is not a string changes nothing.
  application_title = args[0].str.str();
  if (application_title_changed) application_title_changed();
}
VX_BUILTIN(f_set_program_priority) { set_process_priority_level(int_argument(args[0])); }
VX_BUILTIN(f_clipboard_has_text) { result.set_real(clipboard_has_text() ? 1 : 0); }
VX_BUILTIN(f_clipboard_get_text) { result.set_string(RString(utf8_to_cp1252(clipboard_get_text()))); }
VX_BUILTIN(f_clipboard_set_text) { clipboard_set_text(cp1252_to_utf8(args[0].str.view())); }

}  // namespace

void register_function_misc_system() {
  register_function("set_program_priority", f_set_program_priority, 1);
  register_function("set_application_title", f_set_application_title, 1);
  register_function("clipboard_has_text", f_clipboard_has_text, 0);
  register_function("clipboard_get_text", f_clipboard_get_text, 0);
  register_function("clipboard_set_text", f_clipboard_set_text, 1);
}

}  // namespace vx
