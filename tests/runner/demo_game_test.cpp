// The demo game under examples/demo, packed from its project folder and played headless
// with its scripted input, as scripts/run-demo does without a display: it reaches the
// game room, the score changes, nothing is logged as an error, and the screenshots of
// the title and the game are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../tools/game_packer.h"
#include "../tools/project_format.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

TEST(DemoGame, PlaysFromTheTitleIntoTheGameAndScores) {
  vx::testing::ScratchDir dir{"vx_demo_game"};
  const fs::path demo = fs::path(VEXLOR_SOURCE_DIR) / "examples" / "demo";
  CGameData data = read_project(demo);
  // Debug mode: the game's show_debug_message lines reach stderr.
  data.debug_mode = true;
  write_game_executable(dir / "demo", VEXLOR_RUNNER_PATH, pack_game_data(data));

  const auto run = vx::testing::run_game(
      dir / "demo", dir / "work",
      {"--unpaced", "--max-steps", "400", "--input", (demo / "demo-input.txt").string(), "--screenshot",
       "30:" + (dir / "title.png").string(), "--screenshot", "300:" + (dir / "game.png").string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find("game started"), std::string::npos) << run.err;
  // The first wave comes two seconds into the game, after the first star was caught.
  EXPECT_NE(run.err.find("wave 1 score 10"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "work" / "game_errors.log"));
  EXPECT_GT(fs::file_size(dir / "title.png"), 1000u);
  EXPECT_GT(fs::file_size(dir / "game.png"), 1000u);
}
