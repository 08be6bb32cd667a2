// Files of a project folder: safe names made from resource names, file references in the
// manifests (always inside the project folder), reading and writing bytes and code text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"
#include "project_toml.h"

namespace vx {

namespace fs = std::filesystem;

// Whether text can name a file of the project as it stands: letters, digits, "_", "-" and
// ".", not starting with "." or "-", at most 100 characters.
bool is_safe_file_stem(std::string_view text);

// Stems for the entries of a list (empty for empty slots): the resource's name when it is
// safe and no other entry's stem equals it ignoring case, else fallback + index.
std::vector<std::string> make_file_stems(const std::vector<std::string>& names, const std::vector<bool>& exists,
                                         std::string_view fallback);

// A relative file name written in a manifest (node), taken from the folder of that
// manifest: "/"-separated, no "..", not absolute, so it never leaves the project.
fs::path resolve_project_file(const fs::path& manifest_folder, const toml::node& node);

Bytes read_whole_file(const fs::path& path);
void write_whole_file(const fs::path& path, const Bytes& bytes);  // creates the folders
// Code and other text: UTF-8 in the file, 8-bit game text in the game.
std::string read_text_file(const fs::path& path);
void write_text_file(const fs::path& path, std::string_view game_text);

}  // namespace vx
