/*
 * Exports the game's included files to disk, drops their data from memory and deletes the exported
 * copies at the end. All of it works on the one list in the game data, reached through files(). An
 * export picks the folder from the export kind, checks the name and then writes the data. No
 * record of exports is kept: removal works out the path again from the name and the kind, so
 * exported_path must follow the same folder rules as included_file_export.
 */
#include "runner/included_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/game_settings.h"
#include "base/temp_directory.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kExportNone = 0, kExportTemporary = 1, kExportCurrent = 2, kExportFolder = 3;

std::vector<CDataFile>& files() { return game_data().resources.included_files; }

void report(const std::string& message) { script_host().report_error(message, false); }

bool has_separator(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

// Only "/" counts as a trailing separator, so a folder given by the game goes through game_path
// first. Both "out" and "out/" with "a.txt" give "out/a.txt".
std::string join(const std::string& folder, std::string_view name) {
  if (folder.empty() || folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// Writes the file's data under its name inside folder ("" for the current directory).
bool write_into(const CDataFile& file, const std::string& folder) {
  if (!stays_in_folder(file.name)) return false;
  const std::string name = game_path(file.name);
  return included_file_write_to(file, folder.empty() ? name : join(folder, name));
}

// Where remove_included_files deletes the file's exported copy; empty for none.
std::string exported_path(const CDataFile& file) {
  if (!stays_in_folder(file.name)) return {};
  const std::string name = game_path(file.name);
  switch (file.export_kind) {
    case kExportTemporary: return join(temp_directory().path(), name);
    case kExportCurrent: return name;
    // Secure mode refuses this kind of export, so there is no copy to delete.
    case kExportFolder: return secure_mode ? std::string() : join(game_path(file.export_folder), name);
    default: return {};
  }
}

}  // namespace

std::string game_path(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool stays_in_folder(std::string_view name) {
  const std::string path = game_path(name);
  if (path.empty() || path.front() == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive
  std::size_t start = 0;
  // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
  // passes. The loop also runs when start equals the length, which is the empty part after a
  // trailing slash.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// The -1 of included_file_find gives null here. The pointer leads into the list itself and is
// valid only until the list is resized.
CDataFile* included_file_at(std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < files().size() ? &files()[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

// Names are compared as stored, so case matters and "\" does not match "/".
std::int32_t included_file_find(std::string_view name) {
  const std::vector<CDataFile>& list = files();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<std::int32_t>(i);
  return -1;
}

bool included_file_write_to(const CDataFile& file, const std::string& target) {
  if (!file.stored || target.empty()) return false;
  std::error_code ec;
  if (!file.overwrite && fs::exists(fs::symlink_status(target, ec))) return false;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(file.data.data()), static_cast<std::streamsize>(file.data.size()));
  // Closing flushes the buffered bytes, so a write that fails this late still shows in the stream
  // state tested below.
  out.close();
  return static_cast<bool>(out);
}

bool included_file_export(CDataFile& file) {
  if (!file.stored) return false;
  // Nothing to write counts as success, and the data stays in memory whatever free_after_export
  // says.
  if (file.export_kind == kExportNone) return true;
  // Stricter than stays_in_folder, which would accept a subfolder name such as "sub/a.txt".
  if (secure_mode && has_separator(file.name)) {
    report("In secure mode you cannot export a data file to " + file.name);
    return false;
  }
  bool written = false;
  switch (file.export_kind) {
    case kExportTemporary: written = write_into(file, temp_directory().path()); break;
    case kExportCurrent: written = write_into(file, ""); break;
    case kExportFolder: {
      if (secure_mode) {
        report("In secure mode you cannot export a data file to an indicated directory.");
        return false;
      }
      const std::string folder = game_path(file.export_folder);
      std::error_code ec;
      // An error here is not reported; if the folder is missing, opening the file in it fails and
      // the export returns false.
      if (!folder.empty()) fs::create_directories(folder, ec);
      written = write_into(file, folder);
      break;
    }
    default: break;
  }
  // Once the data is dropped, stored is false and a further export of this file returns false.
  if (file.free_after_export) included_file_discard(file);
  return written;
}

void included_file_discard(CDataFile& file) {
  file.stored = false;
  // Swapping with an empty temporary releases the memory at once, where clear() could keep the
  // capacity.
  Bytes().swap(file.data);
}

bool export_all_included_files() {
  // The result of each file is ignored, so one failed export does not stop the rest.
  for (CDataFile& file : files()) included_file_export(file);
  return true;
}

void remove_included_files() {
  for (const CDataFile& file : files()) {
    if (!file.remove_at_game_end) continue;
    if (secure_mode && has_separator(file.name)) continue;
    const std::string path = exported_path(file);
    std::error_code ec;
    // The error code overload keeps a missing or locked file from throwing during shutdown.
    if (!path.empty()) fs::remove(path, ec);
  }
}

void install_included_files() {
  RRunnerHooks& hooks = runner_hooks();
  hooks.export_included_files = export_all_included_files;
  hooks.remove_included_files = remove_included_files;
}

}  // namespace vx
