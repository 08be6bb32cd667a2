// Sprites per frame on the real device, headless: N sprites of 26 x 37 pixels
// bouncing under gravity in a 640 x 480 region, each drawn as draw_sprite draws it,
// the frame presented. Frames per second with the device's batch on and off, and the
// driver draw calls per frame.
//
//   bench_sprites [N ...]      (default 1000 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_texture.h"
#include "platform/window_system.h"

using namespace vx;

namespace {

// Moves, draws and presents a set of bouncing sprites for a fixed number of frames and compares
// the frame rates of the two drawing modes. The window, the graphics setup and the texture must
// exist before the first run, because run draws on the one global device. Both modes replay the
// same motion from the same seed, so their ratio reflects the batching, though the time also
// includes moving the sprites.
struct Sprite {
  double x, y, hspeed, vspeed;
};

constexpr int kWidth = 640, kHeight = 480, kSpriteWidth = 26, kSpriteHeight = 37;

std::uint32_t g_seed = 1;
double random_real(double high) {
  // Unsigned arithmetic wraps at 2^32, and the top 24 bits over 2^24 give a value from 0 up to but
  // not including high. From seed 1 the state becomes 1015568748, so random_real(10) returns about
  // 2.36.
  g_seed = g_seed * 1664525u + 1013904223u;
  return high * static_cast<double>(g_seed >> 8) / 16777216.0;
}

void step(std::vector<Sprite>& sprites) {
  for (Sprite& s : sprites) {
    s.vspeed += 0.5;
    s.x += s.hspeed;
    s.y += s.vspeed;
    // x is not clamped; the reversed speed brings it back on the next step: 612 + 4 = 616 passes
    // 614, then 616 - 4 = 612.
    if (s.x < 0 || s.x > kWidth - kSpriteWidth) s.hspeed = -s.hspeed;
    if (s.y > kHeight - kSpriteHeight) {
      s.y = kHeight - kSpriteHeight;
      // A landing at speed 10 leaves at -8.5; the random kick makes it more negative, so higher.
      s.vspeed = -s.vspeed * 0.85;
      if (random_real(1) < 0.5) s.vspeed -= random_real(6);
    }
  }
}

struct Result {
  double fps = 0;
  double calls_per_frame = 0;
};

Result run(int texture, int count, bool batching, int frames) {
  std::vector<Sprite> sprites(static_cast<std::size_t>(count));
  // Restarting the sequence gives every run with the same count identical sprites and kicks.
  g_seed = 1;
  for (Sprite& s : sprites) s = Sprite{random_real(kWidth - kSpriteWidth), random_real(100), random_real(10) - 5, 0};
  Device3D* device = d3d_device();
  device->set_batching(batching);
  const auto calls_before = device->stats().draw_calls;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    step(sprites);
    device->clear(true, false, 0xFF000000u, 1);
    for (const Sprite& s : sprites) texture_draw(texture, s.x, s.y);
    d3d_present();
    // Leaves a scene open for the next frame, or for the next run.
    d3d_begin_scene();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return Result{frames / seconds, static_cast<double>(device->stats().draw_calls - calls_before) / frames};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000};
  platform_select_drivers(true);
  set_message_boxes_headless(true);
  std::string error;
  if (!graphics_open_window(&error)) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  RGraphicsSetup setup;
  setup.scaling = -100;
  if (!graphics_prepare(setup)) return 1;
  d3d_set_region_size(kWidth, kHeight);
  // a sprite image with a transparent margin, as sprites have
  std::vector<std::uint32_t> pixels(kSpriteWidth * kSpriteHeight, 0xFFE0B080u);
  // Clears the top row only, alpha included.
  for (int x = 0; x < kSpriteWidth; ++x) pixels[x] = 0;
  const int texture = texture_create_from_pixels(kSpriteWidth, kSpriteHeight, pixels.data());
  std::printf("%8s %14s %14s %8s %12s\n", "sprites", "batched fps", "one by one", "ratio", "calls/frame");
  for (const int n : counts) {
    const int frames = n >= 10000 ? 60 : 300;
    // The result is dropped, so first-use costs weigh less on the measured runs.
    run(texture, n, true, 5);  // warm up
    const Result on = run(texture, n, true, frames);
    const Result off = run(texture, n, false, frames);
    std::printf("%8d %14.1f %14.1f %8.2f %12.1f\n", n, on.fps, off.fps, on.fps / off.fps, on.calls_per_frame);
  }
  graphics_shutdown();
  return 0;
}
