// The seed files of the game data fuzzer: each must still be read as it was meant
// to be. VEXLOR_WRITE_FUZZ_CORPUS=1 (re)writes them from the games below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runner/game_file.h"
#include "runner/sample_game.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct QuietObserver : ILoadObserver {
  void settings_read(const RGameSettings&, bool) override {}
  void progress(int, const std::string&) override {}
  bool library_read(const std::string&, const Bytes&) override { return true; }
};

struct Seed {
  const char* file;
  CGameData game;
};

CGameData minimal_game() {
  CGameData game;
  game.d3dx8_file_name = "D3DX8.dll";
  game.d3dx8_bytes = Bytes(16, 0x5A);
  game.resources.room_order = {0};
  return game;
}

}  // namespace

TEST(FuzzCorpus, SeedsAreGameDataThatLoads) {
  const fs::path corpus = fs::path(VEXLOR_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "game_data";
  const Seed seeds[] = {{"minimal", minimal_game()}, {"every_resource_kind", vx::testing::sample_game()}};
  const bool write = std::getenv("VEXLOR_WRITE_FUZZ_CORPUS") != nullptr;
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.file);
    const fs::path path = corpus / seed.file;
    if (write) {
      const Bytes data = write_game_data(seed.game);
      // The fuzzer is given what follows the magic word.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()) + 4, static_cast<std::streamsize>(data.size() - 4));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing seed";
    CStream stream(Bytes(std::istreambuf_iterator<char>(in), {}));
    EXPECT_LT(stream.size(), 8192u) << "seeds stay small";
    CGameData read;
    QuietObserver observer;
    ASSERT_EQ(read_game_data(stream, read, observer), LoadStatus::ok);
    EXPECT_FALSE(read.resources.room_order.empty());
  }
}
