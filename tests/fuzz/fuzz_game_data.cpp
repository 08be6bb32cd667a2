// Fuzzes the game file reader with the bytes that follow the magic word: any input
// must end in a load status or a caught exception, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "runner/game_file.h"

namespace {

struct QuietObserver : vx::ILoadObserver {
  void settings_read(const vx::RGameSettings&, bool) override {}
  void progress(int, const std::string&) override {}
  bool library_read(const std::string&, const vx::Bytes&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::CStream after_magic(vx::Bytes(data, data + size));
  vx::CGameData game;
  QuietObserver observer;
  try {
    vx::read_game_data(after_magic, game, observer);
  } catch (const std::exception&) {
    // the loader's guard turns these into its "corrupted" message
  }
  return 0;
}
