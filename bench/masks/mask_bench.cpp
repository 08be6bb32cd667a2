// mask_overlap on pairs of 64 x 64 precise masks: the inner loop of the collision phase.
// Each case is timed over many calls; the worst case for the walk is a pair whose boxes
// overlap but whose masks do not touch, so the whole intersection is visited.
#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>

#include "graphics/sprite_mask.h"
#include "graphics/sprite_mask_hit.h"

using namespace vx;

namespace {

// A ring 64 x 64 (outer radius 31, inner 24), built like a sprite's precise mask.
TMask ring_mask() {
  TBitmap32 image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double r = std::hypot(x - 31.5, y - 31.5);
      if (r < 31 && r > 24) image.at(x, y) = make_pixel(255, 255, 255, 255);
    }
  return build_mask(image, RMaskSettings{});
}

TMask dot_mask() {
  TBitmap32 image(64, 64);
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x) image.at(x, y) = make_pixel(255, 255, 255, 255);
  return build_mask(image, RMaskSettings{});
}

RMaskTransform at(int x, int y, double scale, double angle) {
  RMaskTransform t;
  t.x = x, t.y = y, t.xscale = scale, t.yscale = scale, t.angle = angle;
  t.xorigin = 32, t.yorigin = 32;
  // The box of the turned and scaled 64 x 64 image about its centre.
  const double half = 32 * scale * (std::abs(std::cos(angle * 3.14159265358979 / 180)) +
                                    std::abs(std::sin(angle * 3.14159265358979 / 180)));
  t.bbox_left = static_cast<int>(std::floor(x - half)), t.bbox_right = static_cast<int>(std::ceil(x + half)) - 1;
  t.bbox_top = static_cast<int>(std::floor(y - half)), t.bbox_bottom = static_cast<int>(std::ceil(y + half)) - 1;
  return t;
}

// CPU time of this thread: time spent preempted by other work on the machine is not counted.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The best of five timings, so that other work on the machine disturbs the figure less.
void run(const char* name, const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb) {
  int iterations = 1000;
  int hits = 0;
  while (true) {
    const double start = cpu_seconds();
    for (int i = 0; i < iterations; ++i) hits += mask_overlap(a, ta, b, tb);
    if (cpu_seconds() - start > 0.05) break;
    iterations *= 2;
  }
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = cpu_seconds();
    for (int i = 0; i < iterations; ++i) hits += mask_overlap(a, ta, b, tb);
    best = std::min(best, cpu_seconds() - start);
  }
  std::printf("%-44s %10.1f ns/call  (%s)\n", name, best * 1e9 / iterations, hits ? "hit" : "miss");
  std::printf("RESULT mask_overlap %s: %.1f ns/call\n", name, best * 1e9 / iterations);
}

}  // namespace

int main() {
  const TMask ring = ring_mask(), dot = dot_mask();
  std::printf("mask_overlap, 64 x 64 precise masks\n");
  // The dot sits in the hole of the ring: boxes overlap fully, no pixel is shared.
  run("unrotated, unscaled, miss (64 x 64 walked)", ring, at(100, 100, 1, 0), dot, at(100, 100, 1, 0));
  run("unrotated, unscaled, hit", ring, at(100, 100, 1, 0), ring, at(110, 100, 1, 0));
  run("unrotated, unscaled, miss, corner overlap", ring, at(100, 100, 1, 0), dot, at(127, 127, 1, 0));
  run("scaled 1.5, miss", ring, at(100, 100, 1.5, 0), dot, at(100, 100, 1, 0));
  run("rotated 30 degrees, miss", ring, at(100, 100, 1, 30), dot, at(100, 100, 1, 0));
  run("rotated 30 degrees, hit", ring, at(100, 100, 1, 30), ring, at(110, 100, 1, 0));
  run("both rotated (30, 45), miss", ring, at(100, 100, 1, 30), dot, at(100, 100, 1, 45));
  return 0;
}
