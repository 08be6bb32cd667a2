/*
 * Chooses file names for resources and moves bytes and text between the project folder and memory.
 * make_file_stems keeps a resource's name where is_safe_file_stem allows it and builds a numbered
 * stem otherwise, while resolve_project_file checks the paths that manifests contain. The text
 * functions sit on top of the whole-file byte functions and add the conversion between UTF-8 and
 * game text.
 */
#include "project_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "base/text_encoding.h"

namespace vx {

bool is_safe_file_stem(std::string_view text) {
  if (text.empty() || text.size() > 100 || text[0] == '.' || text[0] == '-') return false;
  // isalnum is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// names and exists must have the same length. Names that clash when case is ignored all lose their
// claim: "Ball" and "ball" at 0 and 1 become sprite_0 and sprite_1 with the fallback "sprite_".
std::vector<std::string> make_file_stems(const std::vector<std::string>& names, const std::vector<bool>& exists,
                                         std::string_view fallback) {
  std::vector<std::string> stems(names.size());
  std::multiset<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (exists[i] && is_safe_file_stem(names[i])) taken.insert(lower(names[i]));
  std::set<std::string> used;
  // Names first, so that a generated stem never takes a name's place.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (exists[i] && is_safe_file_stem(names[i]) && taken.count(lower(names[i])) == 1) {
      stems[i] = names[i];
      used.insert(lower(names[i]));
    }
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A safe name is never empty, so an empty stem here means that none has been given yet.
    if (!exists[i] || !stems[i].empty()) continue;
    // If entry 0 is named "sprite_3" and entry 3 has an unsafe name, entry 3 becomes "sprite_3_".
    std::string stem = std::string(fallback) + std::to_string(i);
    while (used.contains(lower(stem)) || taken.contains(lower(stem))) stem += "_";
    used.insert(lower(stem));
    stems[i] = stem;
  }
  return stems;
}

fs::path resolve_project_file(const fs::path& manifest_folder, const toml::node& node) {
  const std::string text = as_text(node);
  if (text.empty()) fail_at(node, "empty file name");
  if (text.find('\\') != std::string::npos) fail_at(node, "file names use \"/\" between folders");
  const fs::path relative(text);
  // Joining an absolute path with "/" would discard manifest_folder altogether.
  if (relative.is_absolute()) fail_at(node, "file names are relative to the manifest's folder");
  for (const fs::path& part : relative)
    if (part == "..") fail_at(node, "file names may not leave the project folder (\"..\")");
  return manifest_folder / relative;
}

Bytes read_whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ProjectError(path.string() + ": cannot read the file");
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_whole_file(const fs::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw ProjectError(path.string() + ": cannot write the file");
}

std::string read_text_file(const fs::path& path) {
  const Bytes bytes = read_whole_file(path);
  const std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  RTextError error;
  auto text = utf8_to_game_text(utf8, &error);
  if (!text) {
    const auto line = 1 + std::count(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(error.offset), '\n');
    throw ProjectError(path.string() + ":" + std::to_string(line) + ": " + error.message);
  }
  return *text;
}

void write_text_file(const fs::path& path, std::string_view game_text) {
  const std::string utf8 = game_text_to_utf8(game_text);
  write_whole_file(path, Bytes(utf8.begin(), utf8.end()));
}

}  // namespace vx
