// The game's included files at run time: exported when the game is prepared, exported
// again or discarded by the game, and their exported copies removed at shutdown.
// Folders and names use "\" or "/" as the game gives them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runner/included_file.h"

namespace vx {

// The first included file with exactly this name, or -1.
std::int32_t included_file_find(std::string_view name);
// The included file with this index, or null.
CDataFile* included_file_at(std::int32_t index);
// Writes the data to the target path: false when the data is not held, when the target
// exists and overwrite is off, or when writing fails.
bool included_file_write_to(const CDataFile& file, const std::string& target);
// Exports the file as its export kind says, then drops its data when free after export
// is set. A name that would leave its target folder (an absolute path, "..") is
// refused and the export fails.
bool included_file_export(CDataFile& file);
// Drops the data.
void included_file_discard(CDataFile& file);
// Exports every included file in list order.
bool export_all_included_files();
// Deletes the exported copies of the files marked for removal at game end.
void remove_included_files();

// A path of the game with "\" turned into "/".
std::string game_path(std::string_view path);
// The name stays inside any folder it is put in: not empty, not absolute, no drive,
// no ".." part.
bool stays_in_folder(std::string_view name);

// Hands the export and removal to the preparation and the shutdown.
void install_included_files();

}  // namespace vx
