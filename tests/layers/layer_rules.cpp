/*
 * Turns a text table of folder arrows into a map, then reads the sources line by line and checks
 * their includes against it. The checks are regular expressions on single lines and nothing is
 * preprocessed, so an include inside an #if counts too. layer_violations does not look at
 * table.errors; a caller has to check them itself, since a line that failed to parse adds no
 * arrow.
 */
#include "layer_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace vx::testing {

namespace fs = std::filesystem;

RLayerTable read_layer_table(const fs::path& file) {
  RLayerTable table;
  std::ifstream in(file);
  // The loop below then runs zero times, so an unreadable file gives this one error and no arrows.
  if (!in) table.errors.push_back("cannot read " + file.string());
  const std::regex edge(R"(^([a-z_]+) -> ([a-z_]+): \S.*$)");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::smatch m;
    if (std::regex_match(line, m, edge))
      table.allowed[m[1]].insert(m[2]);
    else
      table.errors.push_back(file.filename().string() + ":" + std::to_string(number) + ": " + line);
  }
  return table;
}

std::vector<std::string> layer_violations(const fs::path& src, const RLayerTable& table) {
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(src))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  // Captures the part before the first slash; an include without a slash, such as "a.h", is not
  // checked.
  const std::regex quoted(R"(^\s*#\s*include\s*"([^/"]+)/[^"]*")");
  const std::regex system(R"(^\s*#\s*include\s*<(SDL|GL/|X11/|ft2build|freetype|fontconfig|sqlite3|gif_lib|EGL/))");
  std::vector<std::string> found;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src))
    if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
      files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the reports the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string folder = fs::relative(file, src).begin()->string();
    const auto allowed = table.allowed.find(folder);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string where = fs::relative(file, src).string() + ":" + std::to_string(number) + ": ";
      std::smatch m;
      if (std::regex_search(line, m, quoted)) {
        const std::string target = m[1];
        if (target == folder) continue;
        // Asked before the table, so an arrow to a folder that does not exist cannot hide the
        // include.
        if (!folders.count(target))
          found.push_back(where + "includes " + target + "/, which is no folder of src/");
        else if (allowed == table.allowed.end() || !allowed->second.count(target))
          found.push_back(where + folder + " -> " + target + " is not an arrow of the layers");
      } else if (folder != "platform" && std::regex_search(line, m, system)) {
        found.push_back(where + "a system header of the platform outside platform/: " + line);
      }
    }
  }
  return found;
}

}  // namespace vx::testing
