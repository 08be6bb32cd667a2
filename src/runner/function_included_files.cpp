// The included-file functions: exporting a file, freeing it, and where it was exported.
#include "base/game_settings.h"
#include "runner/function_runner.h"
#include "runner/included_files.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx {

namespace {

void report(const std::string& message) { script_host().report_error(message, false); }

// The included file a game names; null after reporting `missing`.
CDataFile* find_for(const RValue& name, const char* missing) {
  // A name that is not a string takes the same path as a null file: the message is reported and
  // the caller stops.
  CDataFile* file = name.is_string() ? included_file_at(included_file_find(name.str.view())) : nullptr;
  if (!file) report(missing);
  return file;
}

VX_BUILTIN(f_export_include_file) {
  if (CDataFile* file = find_for(args[0], "Trying to export non-existing file."))
    result.set_real(included_file_export(*file) ? 1 : 0);
}
VX_BUILTIN(f_export_include_file_location) {
  CDataFile* file = find_for(args[0], "Trying to export non-existing file.");
  // The error is already reported here, and the result is left as it came in.
  if (file == nullptr) return;
  // Checked after the lookup, so a wrong name is reported as such in secure mode too.
  if (secure_mode) {
    report("In secure mode you cannot export a file to a location.");
    return;
  }
  // A location that is not a string gives 0 without writing anything; a string goes through
  // game_path first.
  result.set_real(args[1].is_string() && included_file_write_to(*file, game_path(args[1].str.view())) ? 1 : 0);
}
VX_BUILTIN(f_discard_include_file) {
  if (CDataFile* file = find_for(args[0], "Trying to discard non-existing file.")) included_file_discard(*file);
}

}  // namespace

void register_included_file_functions() {
  // The last number matches how many entries of args the function reads.
  register_function("export_include_file", f_export_include_file, 1);
  register_function("export_include_file_location", f_export_include_file_location, 2);
  register_function("discard_include_file", f_discard_include_file, 1);
}

}  // namespace vx
