// The game file: the game data that follows the runner's executable, with its header,
// settings, D3DX8 library and scrambled body of resource sections; its reader and writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/byte_stream.h"
#include "base/game_settings.h"
#include "runner/game_resources.h"

namespace vx {

constexpr std::int32_t kGameMagic = 1234321;
constexpr std::int32_t kGameDataStart = 798736, kGameDataStep = 10000;
constexpr std::int32_t kGameFileVersion = 800;

using RPermutation = std::array<std::uint8_t, 256>;

struct CGameData {
  bool debug_mode = false;
  RGameSettings settings;
  std::string d3dx8_file_name;
  Bytes d3dx8_bytes;
  bool preamble_flag = false;  // stored before the game id; not used
  std::int32_t game_id = 0;
  std::array<std::uint8_t, 16> guid{};
  // The body's permutation table: as read, or the one to write with (a permutation of the
  // 256 byte values; make_random_permutation gives a fresh one per build).
  RPermutation permutation = identity_permutation();
  CGameResources resources;

  static RPermutation identity_permutation();
  bool operator==(const CGameData&) const = default;
};

RPermutation make_random_permutation();

enum class LoadStatus { ok, wrong_version, resource_error, library_failed };

// Implemented by the runner shell (loading form, temporary directory).
class ILoadObserver {
 public:
  virtual ~ILoadObserver() = default;
  virtual void settings_read(const RGameSettings& settings, bool debug_mode) = 0;  // then the shell shows the loading form
  virtual void progress(int percent, const std::string& message) = 0;              // ShowProgress
  virtual bool library_read(const std::string& file_name, const Bytes& bytes) = 0;  // D3DX8 bytes; false -> library_failed
  // A plain message box shown while loading (before the load fails).
  virtual void message(const std::string& text) { (void)text; }
};

// Reads the game data that follows the magic word (the stream is positioned just after
// it), in the order and with the progress percentages and messages of the loading
// sequence. Returns wrong_version for the header version, resource_error for the settings
// or any section failing; StreamError (or another std::exception) escapes on truncated or
// corrupt data. Once the scrambled body is read the stream is left empty, so a file
// it alone held is freed before the resources are read.
LoadStatus read_game_data(CStream& after_magic, CGameData& out, ILoadObserver& observer);
// Writes the game data starting with the magic word. Throws std::invalid_argument when the
// permutation table is not a permutation.
Bytes write_game_data(const CGameData& data);
// A runner executable with the game data appended at the first position 798736 + k*10000
// at or after its end (zero padding).
Bytes append_game_data(const Bytes& runner_executable, const Bytes& game_data);

}  // namespace vx
