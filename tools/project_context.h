// What the readers and writers of the resource files of a project share: the project's
// folder, the game data being filled or written, the file stems of the resources, and
// references from one resource to another by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project_files.h"
#include "project_toml.h"
#include "runner/game_file.h"
#include "toml_writer.h"

namespace vx {

struct CProjectReader {
  fs::path root;
  CGameData& data;
  // Instances and tiles written without an id, numbered once every room is read.
  std::vector<std::pair<CRoom*, std::size_t>> instances_without_id;
  std::vector<std::pair<CRoom*, std::size_t>> tiles_without_id;
};

struct CProjectWriter {
  fs::path root;
  const CGameData& data;
};

// A reference to a resource: its name (the first resource of that name) or its index;
// -1 is none.
// Appends a resource under its own name (a list's add names entries by number).
template <class T>
int add_named(CResourceList<T>& list, std::string name, std::unique_ptr<T> item) {
  const int index = list.add(nullptr);
  list.set(index, std::move(item), std::move(name));
  return index;
}

template <class T>
std::int32_t read_reference(const toml::node& node, const CResourceList<T>& list, std::string_view kind) {
  if (node.is_integer()) return as_int(node);
  const std::string name = as_text(node);
  const int index = list.find(name);
  if (index < 0) fail_at(node, "no " + std::string(kind) + " named \"" + name + "\"");
  return index;
}

template <class T>
std::int32_t read_reference(CTableReader& table, std::string_view key, const CResourceList<T>& list,
                            std::string_view kind) {
  const toml::node* node = table.find(key);
  return node ? read_reference(*node, list, kind) : -1;
}

// The name when it leads back to this index, else the number.
template <class T>
std::string reference_text(std::int32_t index, const CResourceList<T>& list) {
  if (list.exists(index) && list.find(list.name(index)) == index) return toml_string(list.name(index));
  return toml_int(index);
}

template <class T>
void put_reference(CTomlWriter& out, std::string_view key, std::int32_t index, const CResourceList<T>& list) {
  if (index != -1) out.put(key, reference_text(index, list));
}

// Code is written inline when it is one line, else into its own file next to the
// manifest; code_key / code_file_key name the two forms.
void put_code(CTomlWriter& out, std::string_view key, std::string_view code,
              const fs::path& manifest_folder, const std::string& file_name);
std::string read_code(CTableReader& table, std::string_view key, const fs::path& manifest_folder);
// Code files as the game keeps them: lines end in CR LF. Files written on Linux have bare LF
// ends, and the runner's compile errors show "the line" up to the next CR, so a code file
// with LFs and no CR at all gets CR LF line ends; one holding a CR is kept as it is.
std::string code_with_game_line_ends(std::string code);
std::string code_item(std::string_view key, std::string_view code,
                      const fs::path& manifest_folder, const std::string& file_name);

// Action lists (events of objects, moments of time lines).
CEvent read_action_list(CProjectReader& project, CTableReader& owner, const fs::path& folder);
// Writes the entries of [[array_name]] for each action; file_base names code files.
void write_action_list(CTomlWriter& out, CProjectWriter& project, const CEvent& event, std::string_view array_name,
                       const fs::path& folder, const std::string& file_base);

// One reader and writer per resource file kind.
void read_project_script(CProjectReader& project, const fs::path& file, CScript& script);
void write_project_script(CProjectWriter& project, const fs::path& file, const CScript& script);
void read_project_sound(CProjectReader& project, const fs::path& file, CSound& sound);
void write_project_sound(CProjectWriter& project, const fs::path& file, const CSound& sound);
void read_project_path(CProjectReader& project, const fs::path& file, CPath& path);
void write_project_path(CProjectWriter& project, const fs::path& file, const CPath& path);
void read_project_font(CProjectReader& project, const fs::path& file, CFont& font);
void write_project_font(CProjectWriter& project, const fs::path& file, const CFont& font);
void read_project_timeline(CProjectReader& project, const fs::path& file, CTimeLine& timeline);
void write_project_timeline(CProjectWriter& project, const fs::path& file, const CTimeLine& timeline);
void read_project_object(CProjectReader& project, const fs::path& file, CObject& object);
void write_project_object(CProjectWriter& project, const fs::path& file, const CObject& object);
void read_project_room(CProjectReader& project, const fs::path& file, CRoom& room);
void write_project_room(CProjectWriter& project, const fs::path& file, const CRoom& room);
void read_project_sprite(CProjectReader& project, const fs::path& file, CSprite& sprite);
void write_project_sprite(CProjectWriter& project, const fs::path& file, const CSprite& sprite);
void read_project_background(CProjectReader& project, const fs::path& file, CBackground& background);
void write_project_background(CProjectWriter& project, const fs::path& file, const CBackground& background);
void read_project_extension(CProjectReader& project, const fs::path& file, CExtensionPackage& package);
void write_project_extension(CProjectWriter& project, const fs::path& file, const CExtensionPackage& package);

// The whole of a manifest file, checked for unknown keys.
void write_manifest(const fs::path& file, const CTomlWriter& text);

}  // namespace vx
