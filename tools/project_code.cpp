// Code in a project: inline in a manifest when it is one line, else in a .vxs file.
#include <algorithm>

#include "project_context.h"

namespace vx {

namespace {

// One-line code is written inline; so is code with line feeds and no CR (which a file would
// not give back as it is, files being read with the game's line ends).
bool fits_inline(std::string_view code) {
  return code.find('\r') == std::string_view::npos;
}

}  // namespace

void put_code(CTomlWriter& out, std::string_view key, std::string_view code,
              const fs::path& manifest_folder, const std::string& file_name) {
  if (fits_inline(code)) {
    out.put_string(key, code);
    return;
  }
  write_text_file(manifest_folder / file_name, code);
  out.put_string(std::string(key) + "_file", file_name);
}

std::string code_item(std::string_view key, std::string_view code,
                      const fs::path& manifest_folder, const std::string& file_name) {
  if (fits_inline(code)) return toml_string(code);
  write_text_file(manifest_folder / file_name, code);
  return toml_inline_table({std::string(key) + "_file = " + toml_string(file_name)});
}

std::string code_with_game_line_ends(std::string code) {
  // Text holding any CR came from the game (or a Windows editor) and is kept byte for byte.
  if (code.find('\r') != std::string::npos || code.find('\n') == std::string::npos) return code;
  std::string out;
  out.reserve(code.size() + static_cast<std::size_t>(std::count(code.begin(), code.end(), '\n')));
  for (const char c : code) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string read_code(CTableReader& table, std::string_view key, const fs::path& manifest_folder) {
  const toml::node* inline_code = table.find(key);
  const toml::node* file = table.find(std::string(key) + "_file");
  if (inline_code && file) fail_at(*file, "give either " + std::string(key) + " or " + std::string(key) + "_file");
  if (file) return code_with_game_line_ends(read_text_file(resolve_project_file(manifest_folder, *file)));
  return inline_code ? as_text(*inline_code) : std::string();
}

void write_manifest(const fs::path& file, const CTomlWriter& text) {
  write_whole_file(file, Bytes(text.text().begin(), text.text().end()));
}

}  // namespace vx
