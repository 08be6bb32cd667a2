// A played game whose particle system sits among instances and tiles in depth, with
// ties, drawn by the real runner headless and compared with a golden image.
#include <gtest/gtest.h>

#include "../tools/game_builder.h"
#include "support/game_process.h"
#include "support/golden_image.h"
#include "support/scratch_dir.h"

using namespace vx;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

TEST(ParticleGolden, SystemsAmongInstancesAndTilesByDepth) {
  GameBuilder b;
  vx::testing::ScratchDir dir{"vx_particle_golden"};
  b.add_background("bg_red", 12, 12, kRed);
  b.add_sprite("spr_blue", 12, 12, kBlue);
  b.add_sprite("spr_green", 12, 12, kGreen);
  b.add_sprite("spr_yellow", 12, 12, kYellow);
  b.add_object("obj_under").sprite("spr_blue").depth(10);
  b.add_object("obj_level").sprite("spr_green").depth(5);
  b.add_object("obj_over").sprite("spr_yellow").depth(0);
  auto room = b.add_room("rm");
  room.size(96, 64)
      .instance("obj_under", 2, 2)     // below the system: the square covers its lower right
      .instance("obj_level", 42, 10)   // equal depth: drawn after the system, on top
      .tile("bg_red", 74, 10, 0, 0, 12, 12, 5)  // equal depth: the tile too
      .instance("obj_over", 10, 42)    // above the system
      // white squares of about 15 pixels centred at (16, 16), (48, 16), (80, 16) and
      // (16, 48); a grey square at depth 20 behind the blue one at (64, 48), turned; an
      // aqua disk moving right 4 pixels a step from (36, 48): at 40 after the first update
      .code("ps = part_system_create(); part_system_depth(ps, 5);"
            "back = part_system_create(); part_system_depth(back, 20);"
            "sq = part_type_create(); part_type_shape(sq, pt_shape_square); part_type_size(sq, 0.25, 0.25, 0, 0);"
            "part_particles_create(ps, 16, 16, sq, 1); part_particles_create(ps, 48, 16, sq, 1);"
            "part_particles_create(ps, 80, 16, sq, 1); part_particles_create(ps, 16, 48, sq, 1);"
            "grey = part_type_create(); part_type_shape(grey, pt_shape_square); part_type_size(grey, 0.3, 0.3, 0, 0);"
            "part_type_orientation(grey, 45, 45, 0, 0, false); part_type_color1(grey, c_gray);"
            "part_particles_create(back, 64, 48, grey, 1);"
            "disk = part_type_create(); part_type_shape(disk, pt_shape_disk); part_type_size(disk, 0.25, 0.25, 0, 0);"
            "part_type_speed(disk, 4, 4, 0, 0); part_type_color1(disk, c_aqua);"
            "part_particles_create(ps, 36, 48, disk, 1);"
            "instance_create(60, 44, obj_under);");
  b.later([](CGameData& d) { d.resources.rooms.get(0)->background_color = 0x402020; });
  b.write_game(dir / "game", VEXLOR_RUNNER_PATH);
  const auto shot = dir / "shot0.png";
  const auto run = vx::testing::run_game(dir / "game", dir / "work",
                                         {"--unpaced", "--max-steps", "2", "--screenshot", "0:" + shot.string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  TBitmap32 image;
  ASSERT_TRUE(image.load_picture_file(shot.string())) << run.err;
  EXPECT_TRUE(vx::testing::matches_golden("particles/golden/particles_depth", image));
}

}  // namespace
