// The collision phase on a busy room: 2000 instances of object A and 2000 of object B,
// both with a precise 16 x 16 round mask, moving through a 2000 x 2000 room; A has a
// collision event with B (it turns A round). The phase runs with every pair tried and
// with the grid search, from the same start, and must perform the same events in the
// same order; steps per second of each are printed.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "graphics/sprite_class.h"
#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/event_name.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/run_handle_collision.h"

using namespace vx;

namespace {

constexpr int kPerObject = 2000;
constexpr double kRoom = 2000;

std::vector<std::int64_t> event_log;  // self id * 2^20 + other id, per event

void bench_hit(CInstance* self, CInstance* other, int, RValue*, RValue&) {
  event_log.push_back(static_cast<std::int64_t>(self->id) * (1 << 20) + other->id);
  self->set_direction(self->get_direction() + 180);
}

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

std::int32_t round_sprite() {
  auto sprite = std::make_unique<CSprite>();
  TBitmap32 image(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (std::hypot(x - 7.5, y - 7.5) < 8) image.at(x, y) = make_pixel(255, 255, 255, 255);
  sprite->images.push_back(image);
  sprite->xorigin = sprite->yorigin = 8;
  sprite->build_masks(false, RMaskSettings{});
  return game_data().resources.sprites.add(std::move(sprite));
}

void prepare_game() {
  reset_script_host();
  register_all_functions();
  register_function("bench_hit", bench_hit, 0);
  install_instance_hooks();
  CGameResources& r = game_data().resources;
  set_object_list(&r.objects);
  const std::int32_t sprite = round_sprite();
  for (int k = 0; k < 2; ++k) {
    auto object = std::make_unique<CObject>();
    object->sprite = sprite;
    r.objects.add(std::move(object));
  }
  CAction hit;
  hit.execution_kind = kExecuteFunction;
  hit.function_id = find_builtin_function("bench_hit");
  r.objects.get(0)->event_at(kEventCollision, 1).actions.push_back(hit);
  build_event_lists(0);
}

void make_scene() {
  room_instances().clear();
  last_instance_id = 100000;
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> pos(0, kRoom), dir(0, 360);
  for (int object = 0; object < 2; ++object)
    for (int n = 0; n < kPerObject; ++n) {
      CInstance& i = create_instance_quietly(object, pos(rng), pos(rng));
      i.set_direction(dir(rng));
      i.set_speed(3);
    }
}

double wrap(double v) { return v < 0 ? v + kRoom : v >= kRoom ? v - kRoom : v; }

// The motion of a step, then the phase; returns the CPU seconds of the phase.
double step() {
  CInstanceList& room = room_instances();
  for (std::int32_t k = 0; k < room.count(); ++k) {
    CInstance* i = room.at(k);
    i->xprevious = i->x, i->yprevious = i->y;
    i->set_position(wrap(i->x + i->hspeed), wrap(i->y + i->vspeed));
  }
  const double start = cpu_seconds();
  handle_collisions();
  return cpu_seconds() - start;
}

struct RRun {
  double steps_per_second;
  std::vector<std::int64_t> events;
};

RRun run(CollisionSearch search, int steps) {
  set_collision_search(search);
  make_scene();
  event_log.clear();
  double seconds = 0;
  for (int s = 0; s < steps; ++s) seconds += step();
  return {steps / seconds, event_log};
}

}  // namespace

int main() {
  prepare_game();
  constexpr int kSteps = 30;
  const RRun every = run(CollisionSearch::all_pairs, kSteps);
  const RRun indexed = run(CollisionSearch::indexed, kSteps);
  const bool same = every.events == indexed.events;
  std::printf("collision phase, %d + %d instances, %d steps, %zu events\n", kPerObject, kPerObject, kSteps,
              every.events.size());
  std::printf("  all pairs : %10.1f steps/s\n", every.steps_per_second);
  std::printf("  grid      : %10.1f steps/s  (%.1fx)\n", indexed.steps_per_second,
              indexed.steps_per_second / every.steps_per_second);
  std::printf("  same events in the same order: %s\n", same ? "yes" : "NO");
  std::printf("RESULT collisions indexed: %.1f steps/s; all pairs %.1f steps/s; ratio %.1fx (target 10x)\n",
              indexed.steps_per_second, every.steps_per_second, indexed.steps_per_second / every.steps_per_second);
  return same ? 0 : 1;
}
