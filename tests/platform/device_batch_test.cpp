// The device's batch: a scene of mixed primitives and state changes drawn once with
// every draw sent at once and once batched must give the same pixels, with fewer
// draw calls; reads and target changes see everything drawn before them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "device_fixture.h"
#include "platform/device3d.h"
#include "platform/window_system.h"

namespace vx {
namespace {

// Draws into a square of kSize pixels on the shared headless window and compares pixels and draw
// call counts. The first test draws one generated scene with batching off, then again with it on,
// resetting the states in between, and expects equal pixels from far fewer calls. The second fills
// a batch by hand and checks what leaves it waiting and what sends it: setting a state to its
// present value does not, while a read or a change of render target does. Counts are differences
// of device->stats(), so the moment each one is taken matters.
constexpr int kSize = 128;


// A small generator, so the scene is the same in both runs.
struct Lcg {
  // The start value is part of the scene: draw_scene makes a new Lcg each time, so both runs get
  // the same numbers as long as they call it in the same order.
  std::uint32_t state = 12345;
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
  // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a fraction from
  // 0 to just below 1.
  float real(float low, float high) { return low + (high - low) * static_cast<float>(next() >> 8) / 16777216.0f; }
};

class DeviceBatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = test_window();
    ASSERT_NE(window_, nullptr) << platform_video_error();
  }
  void SetUp() override {
    // Repeats the check of the suite's setup, so a test stops here instead of using a null window.
    ASSERT_NE(window_, nullptr);
    device = window_->create_device(false);
    ASSERT_NE(device, nullptr);
    int tw = 0, th = 0;
    for (int t = 0; t < 2; ++t) {
      textures[t] = device->create_texture(4, 4, false, &tw, &th);
      std::uint32_t texels[16];
      // The product can grow past 24 bits, but the excess lands in the alpha byte, which is
      // already all ones, so these texels stay opaque.
      for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (t ? 0x3080F0u : 0xF04010u) * (i + 1);
      texels[5] = 0x40FFFFFFu;  // a translucent texel
      ASSERT_TRUE(device->upload_texture(textures[t], 0, 0, 4, 4, texels, 16));
    }
  }

  // draw_scene leaves its last blend factors, shading and texture set, so this must run before
  // each scene. The viewport is set before the clear because a clear fills no more than the
  // viewport.
  void reset_states() {
    device->set_viewport(0, 0, kSize, kSize);
    device->set_transform(TransformKind::Projection, screen_projection(kSize, kSize));
    device->set_lighting(false);
    device->set_cull_mode(CullMode::None);
    device->set_alpha_blend(true);
    device->set_blend_factors(5, 6);
    device->set_shade_mode(ShadeMode::Gouraud);
    device->set_texture(0);
    device->clear(true, false, 0xFF000000u, 1);
  }

  std::vector<std::uint32_t> read_all() {
    std::vector<std::uint32_t> pixels(kSize * kSize);
    EXPECT_TRUE(device->read_pixels(0, DeviceRect{0, 0, kSize, kSize}, pixels.data()));
    return pixels;
  }

  // Rotated, scaled, tinted sprites on two textures, fans, strips, lines and points,
  // with blend, shading and texture changes between runs of same-state draws.
  void draw_scene() {
    Lcg r;
    for (int run = 0; run < 12; ++run) {
      // The three states change at different intervals, so runs meet in varied combinations:
      // factor 2 in runs 2, 5, 8 and 11, flat shading in 3, 7 and 11, filtering in the odd runs.
      device->set_blend_factors(5, run % 3 == 2 ? 2 : 6);
      device->set_shade_mode(run % 4 == 3 ? ShadeMode::Flat : ShadeMode::Gouraud);
      device->set_texture_filter(run % 2 == 1);
      for (int i = 0; i < 40; ++i) {
        const int kind = static_cast<int>(r.next() % 8);
        // The forced bits keep alpha at 64 or more in c1 and 128 or more in c2, so no draw is
        // fully transparent.
        const std::uint32_t c1 = r.next() | 0x40000000u, c2 = r.next() | 0x80000000u;
        // Positions reach 10 pixels past each edge, so some shapes are cut by the viewport.
        const float x = r.real(-10, kSize + 10), y = r.real(-10, kSize + 10);
        if (kind < 4) {  // a textured quad as sprites are drawn
          device->set_texture(textures[kind & 1]);
          const float a = r.real(0, 6.3f), w = r.real(2, 30), h = r.real(2, 30);
          const float c = std::cos(a), s = std::sin(a);
          // The corners are moved half a pixel up and left before the rotation, as for an
          // unrotated sprite.
          const float lx[4] = {-0.5f, w - 0.5f, w - 0.5f, -0.5f}, ly[4] = {-0.5f, -0.5f, h - 0.5f, h - 0.5f};
          const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
          VertexTex q[4];
          for (int k = 0; k < 4; ++k)
            q[k] = VertexTex{x + lx[k] * c + ly[k] * s, y - lx[k] * s + ly[k] * c, 0, k == 2 ? c2 : c1, u[k], v[k]};
          device->draw(PrimitiveKind::TriangleFan, 2, q);
        } else {
          device->set_texture(0);
          VertexColor v[7];
          for (int k = 0; k < 7; ++k)
            v[k] = VertexColor{x + r.real(-20, 20), y + r.real(-20, 20), 0, k % 2 ? c1 : c2};
          switch (kind) {
            // The second argument counts primitives, not vertices: 7 vertices make 5 triangles in
            // a fan or strip, 6 joined lines or 7 points.
            case 4: device->draw(PrimitiveKind::TriangleFan, 5, v); break;
            case 5: device->draw(PrimitiveKind::TriangleStrip, 5, v); break;
            case 6: device->draw(PrimitiveKind::LineStrip, 6, v); break;
            default: device->draw(PrimitiveKind::PointList, 7, v); break;
          }
        }
      }
    }
  }

  static PlatformWindow* window_;
  std::unique_ptr<Device3D> device;
  TextureHandle textures[2] = {};
};
PlatformWindow* DeviceBatchTest::window_ = nullptr;

TEST_F(DeviceBatchTest, BatchedSceneEqualsTheSceneDrawnOneByOne) {
  device->set_batching(false);
  reset_states();
  const std::uint64_t calls_before = device->stats().draw_calls;
  draw_scene();
  // With batching off each draw has already been sent, so the count can be taken before the read.
  const std::uint64_t unbatched_calls = device->stats().draw_calls - calls_before;
  const std::vector<std::uint32_t> expected = read_all();

  device->set_batching(true);
  reset_states();
  const std::uint64_t batched_before = device->stats().draw_calls;
  draw_scene();
  // The read comes before the count here because it sends what is still waiting, and that last
  // call belongs to the total.
  const std::vector<std::uint32_t> batched = read_all();
  const std::uint64_t batched_calls = device->stats().draw_calls - batched_before;

  // Counts every differing pixel but prints just the first five.
  int different = 0;
  for (int i = 0; i < kSize * kSize; ++i)
    if (batched[i] != expected[i] && ++different <= 5)
      ADD_FAILURE() << "pixel " << i % kSize << "," << i / kSize << std::hex << " batched " << batched[i]
                    << " one by one " << expected[i];
  EXPECT_EQ(different, 0);
  // 12 runs of 40 draws, one call each.
  EXPECT_EQ(unbatched_calls, 480u);
  EXPECT_LT(batched_calls, unbatched_calls / 2);
}

TEST_F(DeviceBatchTest, SameStateQuadsGoInOneCallAndEveryReadSeesThem) {
  reset_states();
  device->set_texture(textures[0]);
  const std::uint64_t before = device->stats().draw_calls;
  // A 10 x 10 grid of 4 x 4 quads, 10 pixels apart. Batching is never switched on here, so the
  // test also relies on it being on in a new device.
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>(i % 10) * 10, y = static_cast<float>(i / 10) * 10;
    const VertexTex q[4] = {{x - 0.5f, y - 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                            {x + 3.5f, y - 0.5f, 0, 0xFFFFFFFFu, 1, 0},
                            {x + 3.5f, y + 3.5f, 0, 0xFFFFFFFFu, 1, 1},
                            {x - 0.5f, y + 3.5f, 0, 0xFFFFFFFFu, 0, 1}};
    device->draw(PrimitiveKind::TriangleFan, 2, q);
  }
  // setting the states they already have keeps the batch
  device->set_texture(textures[0]);
  device->set_blend_factors(5, 6);
  device->set_texture_repeat(false);
  // All 100 quads are still waiting, so nothing has been counted.
  EXPECT_EQ(device->stats().draw_calls, before);
  std::uint32_t p = 0;
  // The right and bottom edges are exclusive, so this reads the one pixel (90, 90), the top-left
  // of the last quad.
  ASSERT_TRUE(device->read_pixels(0, DeviceRect{90, 90, 91, 91}, &p));  // the last quad is there
  EXPECT_NE(p, 0xFF000000u);
  EXPECT_EQ(device->stats().draw_calls, before + 1);

  // drawing into a surface: switching back sends the surface's batch first
  int tw = 0, th = 0;
  const TextureHandle target = device->create_texture(8, 8, true, &tw, &th);
  ASSERT_TRUE(device->set_render_target(target));
  // The surface is 8 x 8, so viewport and projection must follow it; with the old ones the dot
  // would land elsewhere.
  device->set_viewport(0, 0, 8, 8);
  device->set_transform(TransformKind::Projection, screen_projection(8, 8));
  device->set_texture(0);
  const VertexColor dot = {2, 3, 0, 0xFF00FF00u};
  device->draw(PrimitiveKind::PointList, 1, &dot);
  ASSERT_TRUE(device->set_render_target(0));
  // Read by handle while the back buffer is the target, so the dot has to have reached the surface
  // and not the back buffer.
  ASSERT_TRUE(device->read_pixels(target, DeviceRect{2, 3, 3, 4}, &p));
  EXPECT_EQ(p, 0xFF00FF00u);
}

}  // namespace
}  // namespace vx
