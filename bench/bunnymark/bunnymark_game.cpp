// Builds the bunnymark game with the pack tool library:
//
//   bunnymark_game N DRAW OUT      (OUT: bare game data, played as vexlor-runner OUT)
//
// N bunnies (26 x 37 pixels) start at random places near the top of a 640 x 480 room
// with a random horizontal speed. Built-in motion pulls them down (gravity 0.5); their
// Intersect Boundary event bounces them off the sides and the floor, the floor taking
// some speed and now and then adding a random kick, as love/main.lua does. DRAW 0 turns
// automatic drawing off, so that a step is the game logic alone.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game_builder.h"
#include "world/object_main.h"

using namespace vx;

namespace {

constexpr int kOtherIntersectBoundary = 1;

// Sides at 0 and room width - sprite width; the floor at room height - sprite height.
constexpr const char* kBounce = R"(
if (x > room_width - sprite_width) { x = room_width - sprite_width; hspeed = -hspeed; }
else if (x < 0) { x = 0; hspeed = -hspeed; }
if (y > room_height - sprite_height) {
  y = room_height - sprite_height;
  vspeed = -vspeed * 0.85;
  if (random(1) < 0.5) vspeed -= random(6);
}
else if (y < 0) { y = 0; vspeed = 0; }
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bunnymark_game N DRAW OUT\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const bool draw = std::strtol(argv[2], nullptr, 10) != 0;
  if (count < 1) {
    std::fprintf(stderr, "bunnymark_game: N must be at least 1\n");
    return 2;
  }
  GameBuilder game;
  game.settings().show_progress = false;
  game.settings().vsync = false;
  game.add_sprite("spr_bunny", 26, 37, 0xFFE0B080u);
  ObjectBuilder bunny = game.add_object("obj_bunny");
  bunny.sprite("spr_bunny");
  bunny.event(kEventCreate).code("hspeed = random(10) - 5; gravity_direction = 270; gravity = 0.5;");
  bunny.event(kEventOther, kOtherIntersectBoundary).code(kBounce);
  ObjectBuilder control = game.add_object("obj_control");
  control.event(kEventCreate)
      .code("random_set_seed(1); set_automatic_draw(" + std::string(draw ? "true" : "false") + "); repeat (" +
            std::to_string(count) + ") instance_create(random(room_width - 26), random(100), obj_bunny);");
  game.add_room("rm_bunnies").size(640, 480).speed(60).instance("obj_control", 0, 0).record().background_color = 0;
  const Bytes data = game.build();
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return out.good() ? 0 : 1;
}
