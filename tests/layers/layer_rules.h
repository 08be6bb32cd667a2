// The layer check: the allowed arrows between the folders of src/ (src/layers.txt) and
// the #include lines that break them.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vx::testing {

struct RLayerTable {
  std::map<std::string, std::set<std::string>> allowed;  // from -> the folders it may include
  std::vector<std::string> errors;                       // lines of the table that do not parse
};

// Reads "from -> to: why" lines; '#' lines and blank lines are skipped. A line without
// its reason is an error of the table.
RLayerTable read_layer_table(const std::filesystem::path& file);

// Every include of src/ that the table does not allow, as "file:line: what": an include
// of another folder without an arrow, an include of a folder that does not exist, and a
// system header of the platform (SDL, OpenGL, X11, FreeType, fontconfig, SQLite, GIF)
// outside platform/.
std::vector<std::string> layer_violations(const std::filesystem::path& src, const RLayerTable& table);

}  // namespace vx::testing
