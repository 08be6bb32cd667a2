// Particles in a played game: effects cleared when a room is entered, other systems
// kept, and types and systems surviving a game restart. The game runs in debug mode,
// where show_debug_message writes its text to stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "world/event_action.h"

using namespace vx;

namespace {

TEST(ParticleGame, RoomEntryClearsTheEffectsAndARestartKeepsTypesAndSystems) {
  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_particle_game"};
  b.data().debug_mode = true;
  // The effect systems are made first (0 below, 1 above) and its 35 types; the game's
  // own system is then 2 and its type 35.
  const std::string counts = "string(part_particles_count(1)) + \" \" + string(part_particles_count(2))";
  b.add_object("obj_first")
      .event(kEventStep, 0)
      .code("show_debug_message(" + counts + "); room_goto_next();");
  b.add_object("obj_second").event(kEventCreate).code("show_debug_message(" + counts + "); game_restart();");
  b.add_room("rm_first")
      .code("show_debug_message(\"start \" + string(part_system_exists(2)) + \" \" + string(part_type_exists(35)));"
            "effect_create_above(ef_explosion, 10, 10, 0, c_red);"
            "if (!part_system_exists(2)) { ps = part_system_create(); pt = part_type_create();"
            "part_type_life(pt, 50, 50); part_particles_create(ps, 0, 0, pt, 3); }")
      .instance("obj_first", 0, 0);
  b.add_room("rm_second").instance("obj_second", 0, 0);
  b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
  const auto run = vx::testing::run_game(dir / "game", dir / "work", {"--unpaced", "--max-steps", "3"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::vector<std::string> lines = vx::testing::lines_of(run.err);
  ASSERT_GE(lines.size(), 5u) << run.err;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"start 0 0", "21 3", "0 3", "start 1 1", "21 3"}));
}

}  // namespace
