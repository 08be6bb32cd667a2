// Code in a project: inline in a manifest when it is one line, else in a .vxs file.
#include "project_context.h"

namespace vx {

namespace {

bool fits_inline(std::string_view code) { return code.find_first_of("\r\n") == std::string_view::npos; }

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

std::string read_code(CTableReader& table, std::string_view key, const fs::path& manifest_folder) {
  const toml::node* inline_code = table.find(key);
  const toml::node* file = table.find(std::string(key) + "_file");
  if (inline_code && file) fail_at(*file, "give either " + std::string(key) + " or " + std::string(key) + "_file");
  if (file) return read_text_file(resolve_project_file(manifest_folder, *file));
  return inline_code ? as_text(*inline_code) : std::string();
}

void write_manifest(const fs::path& file, const CTomlWriter& text) {
  write_whole_file(file, Bytes(text.text().begin(), text.text().end()));
}

}  // namespace vx
