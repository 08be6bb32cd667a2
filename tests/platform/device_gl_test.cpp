// The OpenGL device, headless: each test draws and reads the pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "platform/device3d.h"
#include "platform/window_system.h"

namespace vx {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = test_window();
    ASSERT_NE(window_, nullptr) << platform_video_error();
  }
  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    device = window_->create_device(false);
    ASSERT_NE(device, nullptr);
    device->set_viewport(0, 0, 64, 64);
    device->set_transform(TransformKind::Projection, screen_projection(64, 64));
    device->set_lighting(false);
    device->set_cull_mode(CullMode::None);
    device->clear(true, false, kBlack, 1);
  }
  std::uint32_t pixel(int x, int y, TextureHandle target = 0) {
    std::uint32_t p = 0;
    EXPECT_TRUE(device->read_pixels(target, DeviceRect{x, y, x + 1, y + 1}, &p));
    return p;
  }
  // Pixel-aligned quad covering columns x0..x1-1 and rows y0..y1-1, drawn as the
  // sprite code does (corners half a pixel up and left).
  void quad(float x0, float y0, float x1, float y1, std::uint32_t color, float u1 = 1, float v1 = 1) {
    const VertexTex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0, color, 0, 0},
                            {x1 - 0.5f, y0 - 0.5f, 0, color, u1, 0},
                            {x1 - 0.5f, y1 - 0.5f, 0, color, u1, v1},
                            {x0 - 0.5f, y1 - 0.5f, 0, color, 0, v1}};
    device->draw(PrimitiveKind::TriangleFan, 2, v);
  }
  void check_drawing_keeps_to_the_viewport();
  static PlatformWindow* window_;
  std::unique_ptr<Device3D> device;
};
PlatformWindow* DeviceTest::window_ = nullptr;

TEST(DeviceVideoTest, WithoutADisplayTheMessageSaysHowToRunHeadless) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    if (value) saved[i] = value;
    unsetenv(names[i]);
  }
  const bool headless = platform_headless();
  platform_select_drivers(false);
  EXPECT_NE(platform_missing_display_message().find("--headless"), std::string::npos);
  setenv("DISPLAY", ":0", 1);
  EXPECT_EQ(platform_missing_display_message(), "");
  unsetenv("DISPLAY");
  platform_select_drivers(true);
  EXPECT_EQ(platform_missing_display_message(), "");
  platform_select_drivers(headless);
  for (int i = 0; i < 3; ++i)
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
}

TEST_F(DeviceTest, ClearFillsOnlyTheViewportAndRowsRunTopDown) {
  device->clear(true, false, kRed, 1);
  device->set_viewport(10, 4, 20, 8);
  device->clear(true, false, kBlue, 1);
  EXPECT_EQ(pixel(9, 4), kRed);
  EXPECT_EQ(pixel(10, 4), kBlue);
  EXPECT_EQ(pixel(29, 11), kBlue);
  EXPECT_EQ(pixel(30, 11), kRed);
  EXPECT_EQ(pixel(10, 12), kRed);
  EXPECT_EQ(pixel(10, 3), kRed);
}

// A clear right after a present and one after drawing give the same pixels: both keep
// to the viewport (clipped at the back buffer's edge), leave alpha at 1 and keep their
// order with the drawing around them.
TEST_F(DeviceTest, ClearAfterAPresentAndAfterDrawingGivesTheSamePixels) {
  const int w = device->backbuffer_width(), h = device->backbuffer_height();
  for (bool presented : {false, true}) {
    SCOPED_TRACE(presented ? "after a present" : "after drawing");
    device->set_viewport(0, 0, w, h);
    device->set_transform(TransformKind::Projection, screen_projection(w, h));
    device->clear(true, false, kRed, 1);
    quad(10, 4, 12, 6, kGreen);
    if (presented) ASSERT_TRUE(device->present(DeviceRect{0, 0, 64, 64}, DeviceRect{0, 0, 64, 64}, 0));
    device->set_viewport(11, 4, 20, 8);
    device->clear(true, false, 0x000000FF, 1);  // transparent blue: alpha stays 1
    EXPECT_EQ(pixel(10, 4), kGreen);
    EXPECT_EQ(pixel(11, 4), kBlue);
    EXPECT_EQ(pixel(30, 11), kBlue);
    EXPECT_EQ(pixel(31, 11), kRed);
    EXPECT_EQ(pixel(11, 12), kRed);
    EXPECT_EQ(pixel(11, 3), kRed);
    device->set_viewport(w - 4, h - 4, 20, 20);  // reaches past the corner
    device->clear(true, false, kGreen, 1);
    EXPECT_EQ(pixel(w - 1, h - 1), kGreen);
    EXPECT_EQ(pixel(w - 4, h - 4), kGreen);
    EXPECT_EQ(pixel(w - 5, h - 4), kRed);
    EXPECT_EQ(pixel(w - 4, h - 5), kRed);
  }
}

TEST_F(DeviceTest, QuadCoversExactlyItsPixelsInVertexColour) {
  quad(10, 20, 20, 25, kBlue);  // blue given as ARGB must stay blue
  EXPECT_EQ(pixel(10, 20), kBlue);
  EXPECT_EQ(pixel(19, 24), kBlue);
  EXPECT_EQ(pixel(9, 20), kBlack);
  EXPECT_EQ(pixel(20, 20), kBlack);
  EXPECT_EQ(pixel(10, 19), kBlack);
  EXPECT_EQ(pixel(10, 25), kBlack);
  const Device3D::Stats stats = device->stats();
  EXPECT_EQ(stats.draws, 1u);
  EXPECT_EQ(stats.draw_calls, 1u);
  EXPECT_EQ(stats.vertices, 6u);  // sent as a list of two triangles
}

// Drawing stays inside the viewport wherever its edges lie: geometry reaching far past
// every edge fills exactly the viewport, and sprites whose corners lie half a pixel
// outside it (at its top-left and bottom-right) cover exactly their pixels. Also after
// a present, after a copy between targets, which use the whole target themselves, and
// after drawing into a surface. In 2D mode (no depth buffer) and in 3D mode, where the
// device and the rasteriser keep drawing inside the viewport in different ways.
TEST_F(DeviceTest, DrawingKeepsToTheViewportWhereverItsEdgesLie) {
  for (const bool depth : {false, true}) {
    SCOPED_TRACE(depth ? "3D mode" : "2D mode");
    device.reset();
    device = window_->create_device(depth);
    ASSERT_NE(device, nullptr);
    device->set_lighting(false);
    device->set_cull_mode(CullMode::None);
    device->set_depth_test(false);
    check_drawing_keeps_to_the_viewport();
  }
}

void DeviceTest::check_drawing_keeps_to_the_viewport() {
  const int bw = device->backbuffer_width(), bh = device->backbuffer_height();
  struct Case {
    const char* name;
    int x, y, w, h;
    enum { Nothing, Present, Copy, Surface } before;
  };
  const Case cases[] = {
      {"even size", 10, 6, 20, 12, Case::Nothing},
      {"odd size", 9, 5, 21, 13, Case::Nothing},
      {"at the origin", 0, 0, 16, 10, Case::Nothing},
      {"past the back buffer's corner", bw - 8, bh - 6, 20, 20, Case::Nothing},
      {"after a present", 10, 6, 20, 12, Case::Present},
      {"after a copy", 10, 6, 20, 12, Case::Copy},
      {"after drawing into a surface", 10, 6, 20, 12, Case::Surface},
  };
  const TextureHandle from = device->create_texture(8, 8, true, nullptr, nullptr);
  const TextureHandle to = device->create_texture(8, 8, true, nullptr, nullptr);
  ASSERT_TRUE(from && to);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->set_viewport(0, 0, bw, bh);
    device->clear(true, false, kRed, 1);
    device->set_viewport(c.x, c.y, c.w, c.h);
    device->set_transform(TransformKind::Projection, screen_projection(c.w, c.h));
    if (c.before == Case::Present) {
      ASSERT_TRUE(device->present(DeviceRect{0, 0, 64, 64}, DeviceRect{0, 0, 64, 64}, 0));
    } else if (c.before == Case::Copy) {
      ASSERT_TRUE(device->copy_rect(from, DeviceRect{0, 0, 8, 8}, to, 0, 0));
    } else if (c.before == Case::Surface) {
      ASSERT_TRUE(device->set_render_target(to));
      device->set_viewport(0, 0, 8, 8);
      quad(0, 0, 8, 8, kBlue);
      ASSERT_TRUE(device->set_render_target(0));
      device->set_viewport(c.x, c.y, c.w, c.h);
    }
    const float far = 3.0f * static_cast<float>(c.w + c.h);
    quad(-far, -far, far, far, kGreen);
    quad(0, 0, 2, 3, kBlue);
    quad(static_cast<float>(c.w - 2), static_cast<float>(c.h - 1), static_cast<float>(c.w),
         static_cast<float>(c.h), kBlue);
    // every pixel from the viewport's origin less a margin to the far corner plus a margin
    const int left = std::max(c.x - 3, 0), top = std::max(c.y - 3, 0);
    const int right = std::min(c.x + c.w + 3, bw), bottom = std::min(c.y + c.h + 3, bh);
    std::vector<std::uint32_t> got(static_cast<std::size_t>(right - left) * (bottom - top));
    ASSERT_TRUE(device->read_pixels(0, DeviceRect{left, top, right, bottom}, got.data()));
    int wrong = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const int lx = x - c.x, ly = y - c.y;
        std::uint32_t want = kRed;
        if (lx >= 0 && lx < c.w && ly >= 0 && ly < c.h) want = kGreen;
        if ((lx >= 0 && lx < 2 && ly >= 0 && ly < 3) || (lx >= c.w - 2 && lx < c.w && ly == c.h - 1)) want = kBlue;
        const std::uint32_t have = got[static_cast<std::size_t>(y - top) * (right - left) + (x - left)];
        if (have != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << have << ", not " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DeviceTest, TexturedQuadShowsEachTexelOnItsPixel) {
  int tw = 0, th = 0;
  const TextureHandle tex = device->create_texture(3, 2, false, &tw, &th);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(tw, 4);
  EXPECT_EQ(th, 2);
  // blue, green, red, alpha bytes per pixel, top row first
  const std::uint32_t texels[6] = {kRed, kGreen, kBlue, 0xFFFFFFFF, 0xFF808080, 0xFF102030};
  ASSERT_TRUE(device->upload_texture(tex, 0, 0, 3, 2, texels, 12));
  device->set_texture(tex);
  device->set_texture_filter(false);
  device->set_texture_modulate(true);
  // scale 2: each texel covers a 2 x 2 block
  quad(30, 40, 36, 44, 0xFFFFFFFF, 3.0f / tw, 2.0f / th);
  for (int ty = 0; ty < 2; ++ty)
    for (int tx = 0; tx < 3; ++tx)
      for (int d = 0; d < 4; ++d)
        EXPECT_EQ(pixel(30 + tx * 2 + d % 2, 40 + ty * 2 + d / 2), texels[ty * 3 + tx]) << tx << "," << ty;
  EXPECT_EQ(pixel(36, 40), kBlack);
  // modulate by the vertex colour, then texture only
  device->clear(true, false, kBlack, 1);
  quad(30, 40, 36, 44, 0xFF00FF00, 3.0f / tw, 2.0f / th);
  EXPECT_EQ(pixel(34, 40), kBlack);  // blue x green
  EXPECT_EQ(pixel(30, 40), kBlack);  // red x green
  EXPECT_EQ(pixel(32, 40), kGreen);
  device->set_texture_modulate(false);
  quad(30, 40, 36, 44, 0xFF00FF00, 3.0f / tw, 2.0f / th);
  EXPECT_EQ(pixel(30, 40), kRed);
  device->free_texture(tex);
}

TEST_F(DeviceTest, RenderTargetIsDrawnReadCopiedAndLostOnReset) {
  int tw = 0, th = 0;
  const TextureHandle surface = device->create_texture(16, 8, true, &tw, &th);
  ASSERT_NE(surface, 0u);
  ASSERT_TRUE(device->set_render_target(surface));
  EXPECT_EQ(device->render_target(), surface);
  device->set_viewport(0, 0, 16, 8);
  device->set_transform(TransformKind::Projection, screen_projection(16, 8));
  device->clear(true, false, 0x80000000u | 0x00FF00, 1);  // half-transparent green
  quad(2, 1, 4, 3, kBlue);
  EXPECT_EQ(pixel(2, 1, surface), kBlue);
  EXPECT_EQ(pixel(0, 0, surface), 0x8000FF00u);  // the surface keeps its alpha

  const TextureHandle other = device->create_texture(16, 8, true, nullptr, nullptr);
  ASSERT_NE(other, 0u);
  ASSERT_TRUE(device->copy_rect(surface, DeviceRect{2, 1, 4, 3}, other, 10, 5));
  EXPECT_EQ(pixel(10, 5, other), kBlue);
  EXPECT_EQ(pixel(11, 6, other), kBlue);
  EXPECT_EQ(pixel(9, 5, other), 0u);  // new textures start transparent black

  // the surface drawn as a texture into the back buffer, top row still on top
  ASSERT_TRUE(device->set_render_target(0));
  device->set_viewport(0, 0, 64, 64);
  device->set_transform(TransformKind::Projection, screen_projection(64, 64));
  device->set_texture(surface);
  device->set_texture_modulate(true);
  device->set_alpha_blend(true);
  device->set_blend_factors(5, 6);
  quad(0, 0, 16, 8, 0xFFFFFFFF);
  EXPECT_EQ(pixel(2, 1), kBlue);
  EXPECT_EQ(pixel(2, 3), 0xFF008000u);  // green blended half over black
  std::uint32_t out = 0;
  EXPECT_FALSE(device->read_pixels(surface, DeviceRect{15, 7, 17, 8}, &out));  // outside

  ASSERT_TRUE(device->reset(false));
  EXPECT_FALSE(device->set_render_target(surface));
  EXPECT_FALSE(device->read_pixels(surface, DeviceRect{0, 0, 1, 1}, &out));
}

TEST_F(DeviceTest, CullingFollowsTheWindingSeenOnScreen) {
  // clockwise on screen (y down): top-left, top-right, bottom-left
  const VertexColor clockwise[3] = {{10, 10, 0, kRed}, {30, 10, 0, kRed}, {10, 30, 0, kRed}};
  const VertexColor counter[3] = {{10, 10, 0, kGreen}, {10, 30, 0, kGreen}, {30, 10, 0, kGreen}};
  struct Case {
    CullMode mode;
    bool clockwise_drawn, counter_drawn;
  } cases[] = {{CullMode::None, true, true},
               {CullMode::CounterClockwise, true, false},
               {CullMode::Clockwise, false, true}};
  for (const Case& c : cases) {
    device->set_cull_mode(c.mode);
    device->clear(true, false, kBlack, 1);
    device->draw(PrimitiveKind::TriangleList, 1, clockwise);
    EXPECT_EQ(pixel(14, 14) == kRed, c.clockwise_drawn) << static_cast<int>(c.mode);
    device->clear(true, false, kBlack, 1);
    device->draw(PrimitiveKind::TriangleList, 1, counter);
    EXPECT_EQ(pixel(14, 14) == kGreen, c.counter_drawn) << static_cast<int>(c.mode);
  }
}

TEST_F(DeviceTest, BackBufferHasNoAlphaAndBlendFactorsApply) {
  device->set_alpha_blend(true);
  device->set_blend_factors(5, 6);  // source alpha, inverse source alpha
  device->clear(true, false, 0x00FFFFFF, 1);
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
  quad(0, 0, 4, 4, 0x80000000);
  EXPECT_EQ(pixel(1, 1), 0xFF7F7F7Fu);
  // destination alpha counts as one on the back buffer
  struct Case {
    int source, dest;
    std::uint32_t expected;
  } cases[] = {{2, 1, 0xFF0000FF}, {5, 1, 0xFF000040}, {7, 1, 0xFF0000FF}, {8, 2, 0xFF000000}, {12, 1, 0xFF0000FF}};
  for (const Case& c : cases) {
    device->set_blend_factors(2, 1);
    device->set_blend_factors(c.source, c.dest);  // 12 is unknown: the previous factors stay
    device->clear(true, false, kBlack, 1);
    quad(0, 0, 4, 4, 0x400000FF);
    EXPECT_EQ(pixel(1, 1), c.expected) << c.source << "," << c.dest;
  }
}

TEST_F(DeviceTest, DepthTestKeepsTheNearerQuad) {
  device.reset();  // one device per window at a time
  device = window_->create_device(true);
  ASSERT_NE(device, nullptr);
  device->set_viewport(0, 0, 64, 64);
  device->set_transform(TransformKind::Projection, screen_projection(64, 64));
  device->set_lighting(false);
  device->set_depth_test(true);
  device->clear(true, true, kBlack, 1);
  // z maps to depth 0.5 + z: the red quad lies nearer
  const VertexColor near_quad[4] = {{0, 0, -0.2f, kRed}, {8, 0, -0.2f, kRed}, {8, 8, -0.2f, kRed}, {0, 8, -0.2f, kRed}};
  const VertexColor far_quad[4] = {{0, 0, 0.2f, kBlue}, {8, 0, 0.2f, kBlue}, {8, 8, 0.2f, kBlue}, {0, 8, 0.2f, kBlue}};
  device->draw(PrimitiveKind::TriangleFan, 2, near_quad);
  device->draw(PrimitiveKind::TriangleFan, 2, far_quad);
  EXPECT_EQ(pixel(3, 3), kRed);
}

TEST_F(DeviceTest, PresentShowsTheSourceInTheDestinationWithBands) {
  device->clear(true, false, kRed, 1);
  device->set_viewport(0, 0, 10, 10);
  device->clear(true, false, kBlue, 1);  // top-left 10 x 10 of a 40 x 20 region
  // the region doubled into (20, 30)-(100, 70) of the 320 x 240 window
  ASSERT_TRUE(device->present(DeviceRect{0, 0, 40, 20}, DeviceRect{20, 30, 100, 70}, 0xFFFFFF));
  std::vector<std::uint32_t> shown(320 * 240);
  ASSERT_TRUE(device->read_window_pixels(DeviceRect{0, 0, 320, 240}, shown.data()));
  auto at = [&](int x, int y) { return shown[y * 320 + x]; };
  EXPECT_EQ(at(19, 30), 0xFFFFFFFFu);
  EXPECT_EQ(at(20, 29), 0xFFFFFFFFu);
  EXPECT_EQ(at(20, 30), kBlue);
  EXPECT_EQ(at(38, 48), kBlue);
  EXPECT_EQ(at(99, 69), kRed);
  EXPECT_EQ(at(100, 69), 0xFFFFFFFFu);
  EXPECT_EQ(at(99, 70), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vx
