/*
 * Joins game data to a copy of the runner to make a game, and reads the data back from either a
 * game or a bare data file. Packing draws a new permutation table before serialising; writing puts
 * the result behind the runner's bytes. Reading finds the magic word, skips it and hands the rest
 * to the loader with an observer that shows nothing. Corrupt data or a wrong version becomes a
 * ProjectError naming the file.
 */
#include "game_packer.h"

#include <cstring>
#include <string>

#include "project_files.h"
#include "runner/runner_shell.h"

namespace vx {

namespace {

// Copies the word out because pos need not be aligned for an int32; fewer than 4 bytes at pos
// gives false.
bool magic_at(const Bytes& file, std::size_t pos) {
  if (pos + 4 > file.size()) return false;
  std::int32_t word;
  std::memcpy(&word, file.data() + pos, 4);
  return word == kGameMagic;
}

// The loading form's part of reading: nothing to show; the library bytes are kept.
class CQuietLoad : public ILoadObserver {
 public:
  void settings_read(const RGameSettings&, bool) override {}
  void progress(int, const std::string&) override {}
  bool library_read(const std::string&, const Bytes&) override { return true; }
};

}  // namespace

Bytes pack_game_data(CGameData& data) {
  data.permutation = make_random_permutation();
  return write_game_data(data);
}

void write_bytes_file(const std::filesystem::path& out, const Bytes& bytes) { write_whole_file(out, bytes); }

void write_game_executable(const std::filesystem::path& out, const std::filesystem::path& runner,
                           const Bytes& game_data) {
  write_whole_file(out, append_game_data(read_whole_file(runner), game_data));
  namespace fs = std::filesystem;
  // With add, the read and write bits stay; the default would replace them by these three.
  fs::permissions(out, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
}

std::optional<std::size_t> locate_game_data(const Bytes& file) {
  if (magic_at(file, 0)) return 0;
  return find_game_data(file);
}

CGameData read_game_file(const std::filesystem::path& path) {
  const Bytes file = read_whole_file(path);
  const auto start = locate_game_data(file);
  if (!start) throw ProjectError(path.string() + ": no game data found (not a game file)");
  // Parsing starts behind the 4-byte magic word: data found at 798736 is read from 798740.
  CStream in(Bytes(file.begin() + static_cast<std::ptrdiff_t>(*start + 4), file.end()));
  CGameData data;
  CQuietLoad quiet;
  LoadStatus status;
  try {
    status = read_game_data(in, data, quiet);
  } catch (const std::exception& e) {
    throw ProjectError(path.string() + ": the game data is corrupt (" + e.what() + ")");
  }
  if (status != LoadStatus::ok) throw ProjectError(path.string() + ": the game data has a wrong version word");
  return data;
}

}  // namespace vx
