// Helpers of the builder's tests: temporary folders, reading game data back, and naming
// the first part in which two games differ.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "game_packer.h"
#include "project_format.h"
#include "project_toml.h"
#include "runner/game_file.h"

namespace vx::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    path_ = fs::temp_directory_path() / ("vexlor_pack_test_" + std::to_string(device()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The message of the first fault of the project, or "no error".
inline std::string project_error_of(const fs::path& root) {
  try {
    read_project(root);
  } catch (const ProjectError& e) {
    return e.what();
  }
  return "no error";
}

inline fs::path sample_project() { return fs::path(VEXLOR_SOURCE_DIR) / "tests/tools/sample_project"; }

// The game data as the runner reads it (magic word first).
inline CGameData read_back(const Bytes& data) {
  CStream in(Bytes(data.begin() + 4, data.end()));
  struct Quiet : ILoadObserver {
    void settings_read(const RGameSettings&, bool) override {}
    void progress(int, const std::string&) override {}
    bool library_read(const std::string&, const Bytes&) override { return true; }
  } quiet;
  CGameData out;
  if (read_game_data(in, out, quiet) != LoadStatus::ok) throw std::runtime_error("the game data did not load");
  return out;
}

// "" when equal (the permutation table aside), else the first part that differs.
inline std::string first_difference(const CGameData& a, const CGameData& b) {
  const CGameResources& r = a.resources;
  const CGameResources& s = b.resources;
  if (!(a.settings == b.settings)) return "settings";
  if (a.debug_mode != b.debug_mode || a.d3dx8_file_name != b.d3dx8_file_name || a.d3dx8_bytes != b.d3dx8_bytes ||
      a.preamble_flag != b.preamble_flag || a.game_id != b.game_id || a.guid != b.guid)
    return "header";
  if (!(r.extension_packages == s.extension_packages)) return "extension packages";
  if (!(r.triggers == s.triggers)) return "triggers";
  if (!(r.constants == s.constants)) return "constants";
  if (!(r.sounds == s.sounds)) return "sounds";
  if (!(r.sprites == s.sprites)) return "sprites";
  if (!(r.backgrounds == s.backgrounds)) return "backgrounds";
  if (!(r.paths == s.paths)) return "paths";
  if (!(r.scripts == s.scripts)) return "scripts";
  if (!(r.fonts == s.fonts)) return "fonts";
  if (!(r.timelines == s.timelines)) return "time lines";
  if (!(r.objects == s.objects)) return "objects";
  if (!(r.rooms == s.rooms)) return "rooms";
  if (r.room_last_instance_id != s.room_last_instance_id || r.room_last_tile_id != s.room_last_tile_id)
    return "last ids";
  if (!(r.included_files == s.included_files)) return "included files";
  if (!(r.game_information == s.game_information)) return "game information";
  if (r.library_init_code != s.library_init_code) return "library initialisation code";
  if (r.room_order != s.room_order) return "room order";
  return "";
}

}  // namespace vx::test
