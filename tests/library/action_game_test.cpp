// A game made only of drag-and-drop actions (tests/games/action_game), packed from its
// project by the pack tool and played headless; what it did is read from screenshots.
// Room one: the ball starts at x = 24 moving right at 4 (action_move, keypad 6), so it
// stands at 24 + 4 * (n + 1) after step n; it takes the coins at 60 and 100 (10 points
// each, drawn as a bar of score pixels and as text), bounces off the wall at 144, and the
// room changes once the score is 20 (an alarm every few steps from step 40). Room two
// (lime) makes three coins, kills the middle one by position, draws a bar of 10 pixels per
// coin and, with exactly two left, a red-to-blue gradient; a ball floats up and wraps to
// the bottom; the game ends itself 30 steps after the room starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/picture_loader.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kLime = 0x00FF00,
                        kBlack = 0x000000;

class ActionGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = new vx::testing::ScratchDir("vx_action_game");
    const fs::path project = fs::path(VEXLOR_SOURCE_DIR) / "tests/games/action_game";
    const fs::path game = scratch->path() / "game";
    pack = vx::testing::run_process(VEXLOR_PACK_PATH, {project.string(), game.string()}, scratch->path() / "pack", false);
    std::vector<std::string> args = {"--unpaced", "--max-steps", "200"};
    for (int step : {12, 30, 35, 60, 150}) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(step) + ":" + (scratch->path() / ("shot" + std::to_string(step) + ".png")).string());
    }
    run = vx::testing::run_game(game, scratch->path() / "work", args);
  }
  static void TearDownTestSuite() {
    delete scratch;
    scratch = nullptr;
  }

  static std::optional<RPicture> shot(int step) {
    return load_picture((scratch->path() / ("shot" + std::to_string(step) + ".png")).string());
  }
  static std::uint32_t at(const RPicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)] & 0xFFFFFF;
  }
  // The leftmost column of row y with the colour, or -1.
  static int first_x(const RPicture& p, int y, std::uint32_t colour) {
    for (int x = 0; x < p.width; ++x)
      if (at(p, x, y) == colour) return x;
    return -1;
  }
  // How many pixels of the rectangle have the colour.
  static int count(const RPicture& p, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += at(p, x, y) == colour;
    return n;
  }

  static inline vx::testing::ScratchDir* scratch = nullptr;
  static inline vx::testing::RGameRun pack, run;
};

TEST_F(ActionGame, PacksAndPlaysWithoutErrorsAndEndsItself) {
  ASSERT_EQ(pack.exit_status, 0) << pack.out << pack.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(scratch->path() / "work" / "game_errors.log"))
      << vx::testing::read_text(scratch->path() / "work" / "game_errors.log");
  // action_end_game ended it 30 steps into the second room, long before step 150.
  EXPECT_TRUE(shot(60).has_value());
  EXPECT_FALSE(shot(150).has_value());
}

TEST_F(ActionGame, TheBallMovesTakesACoinAndTheScoreIsDrawn) {
  const auto p = shot(12);
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(p->width, 160);
  EXPECT_EQ(first_x(*p, 44, kRed), 24 + 4 * 13);
  EXPECT_EQ(at(*p, 100, 44), kYellow);                   // the second coin waits
  EXPECT_EQ(count(*p, 60, 44, 67, 51, kYellow), 0);      // the first one is taken
  EXPECT_EQ(count(*p, 0, 0, 20, 3, kBlack), 10 * 4);     // the score bar: 10 pixels wide
  EXPECT_EQ(at(*p, 10, 1), kWhite);
  EXPECT_GT(count(*p, 4, 100, 100, 119, kBlack), 10);    // "Score: 10" in the default font
  EXPECT_EQ(count(*p, 144, 40, 159, 55, kBlue), 16 * 16);
}

TEST_F(ActionGame, TheBallBouncesOffTheWallAfterTakingBothCoins) {
  const auto before = shot(30), after = shot(35);
  ASSERT_TRUE(before.has_value() && after.has_value());
  const int x30 = first_x(*before, 44, kRed), x35 = first_x(*after, 44, kRed);
  EXPECT_LT(x30, 137);  // never inside the wall
  EXPECT_EQ(x35, x30 - 5 * 4);
  EXPECT_EQ(count(*after, 0, 0, 30, 3, kBlack), 20 * 4);
  EXPECT_EQ(count(*after, 0, 40, 143, 55, kYellow), 0);
}

TEST_F(ActionGame, TheSecondRoomCountsCoinsAfterAKillAndWrapsTheFloater) {
  const auto p = shot(60);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(at(*p, 150, 50), kLime);  // the room changed
  EXPECT_EQ(at(*p, 20, 80), kYellow);
  EXPECT_EQ(at(*p, 60, 80), kYellow);
  EXPECT_EQ(count(*p, 40, 80, 47, 87, kYellow), 0);  // killed by position
  EXPECT_EQ(count(*p, 0, 0, 30, 3, kBlack), 20 * 4);  // two coins
  EXPECT_EQ(at(*p, 0, 115), kRed);                   // the gradient of exactly two
  EXPECT_EQ(at(*p, 159, 115), kBlue);
  // The floater left the top and came back from the bottom.
  EXPECT_EQ(count(*p, 120, 0, 127, 40, kRed), 0);
  EXPECT_GT(count(*p, 120, 60, 127, 109, kRed), 0);
}

}  // namespace
}  // namespace vx
