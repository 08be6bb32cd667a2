// The display on a real device, headless: textured quads, surfaces, presenting
// with the region's rectangle, and saved screens decoded again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_display.h"
#include "graphics/graphics_surface.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "platform/window_system.h"
#include "script/script_host.h"

namespace vx {
namespace {

// Draws on a headless device and checks the pixels that come back, either through a capture of the
// region or by decoding saved files. The suite opens one window and prepares graphics once. Each
// test then starts from a black 640 x 480 region, so a drawing position is also the capture
// position. Functions report errors through the script host into g_errors. Surfaces, textures and
// the host are reset after each test, so texture and surface numbers have meaning only inside one
// test.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000,
                        kWhite = 0xFFFFFFFF;

// Emptied in SetUp, so a test can compare the whole list with the messages it expects, in order.
std::vector<std::string> g_errors;
// Copies the text, because a string_view does not keep its characters alive after the call.
void record_error(std::string_view message, bool) { g_errors.emplace_back(message); }

class DisplayRenderTest : public ::testing::Test {
 protected:
  // The headless drivers and message boxes are chosen before the window opens. A failed assertion
  // here only leaves this function, which is why SetUp checks the device again.
  static void SetUpTestSuite() {
    platform_select_drivers(true);
    set_message_boxes_headless(true);
    std::string error;
    ASSERT_TRUE(graphics_open_window(&error)) << error;
    RGraphicsSetup setup;
    setup.scaling = -100;  // keep the aspect ratio: no minimum window size
    // Game colours hold red in the low byte, so 0x00FFFF is full red and green and is read back as
    // 0xFFFFFF00.
    setup.window_color = 0x00FFFF;  // yellow bands
    ASSERT_TRUE(graphics_prepare(setup));
  }
  // Tests change the window, the region and the host, so all are set again here. The recorder must
  // be installed each time because TearDown resets the script host.
  void SetUp() override {
    ASSERT_NE(d3d_device(), nullptr);
    script_host().report_error = record_error;
    g_errors.clear();
    window_set_size(640, 480);
    window_set_region_size(640, 480, 0);
    d3d_device()->clear(true, false, kBlack, 1);
  }
  void TearDown() override {
    surface_drop_all();
    texture_list_clear();
    reset_script_host();
  }
  // Reads one pixel as ARGB. A failed capture gives 0, whose alpha of 0 cannot match the opaque
  // colours the tests expect.
  static std::uint32_t pixel(int x, int y) {
    auto image = d3d_capture(x, y, 1, 1);
    return image ? image->pixels[0] : 0;
  }
  static std::string temp_file(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("vexlor_display_" + name)).string();
  }
};

// Asking for 500 pixels more than the screen still succeeds: the width is cut to the screen's and
// the height of 100 is kept.
TEST_F(DisplayRenderTest, RegionIsCutToTheScreen) {
  const int screen_width = window_state().window->screen_width();
  ASSERT_TRUE(d3d_set_region_size(screen_width + 500, 100));
  EXPECT_EQ(window_get_region_width(), screen_width);
  EXPECT_EQ(window_get_region_height(), 100);
}

TEST_F(DisplayRenderTest, TexturedQuadAtAKnownPlaceAndScale) {
  const std::uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
  const int id = texture_create_from_pixels(2, 2, texels);
  ASSERT_GE(id, 0);
  // 16777215 is white, so the texels keep their colours; then come alpha 1, the place, both
  // scales, the angle and the origin.
  texture_draw_transformed(id, 16777215, 1, 10, 20, 3, 3, 0, 0, 0);
  // Each texel covers 3 x 3 pixels: at x 4, y 5 the index is (5 / 3) * 2 + 4 / 3 = 3, the white
  // texel.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(pixel(10 + x, 20 + y), texels[(y / 3) * 2 + x / 3]) << x << "," << y;
  // Two texels at scale 3 end before 10 + 6 = 16, so this is the first pixel outside.
  EXPECT_EQ(pixel(16, 20), kBlack);
  EXPECT_EQ(pixel(10, 26), kBlack);
  // origin (1, 1) at scale 3 moves the image up and left by 3 pixels
  texture_draw_transformed(id, 16777215, 1, 50, 50, 3, 3, 0, 1, 1);
  EXPECT_EQ(pixel(47, 47), kRed);
  EXPECT_EQ(pixel(52, 52), kWhite);
  // tinted and half transparent: blending with source alpha over black
  texture_draw_transformed(id, 0x0000FF, 0.5, 80, 80, 1, 1, 0, 0, 0);
  // The tint is red as a game colour. Half of 255 over black is 127.5, which is stored as 0x80.
  EXPECT_EQ(pixel(80, 80), 0xFF800000u);
  EXPECT_EQ(pixel(81, 80), kBlack);  // green x red tint
}

// The angle is in radians. Red stays at (20, 20) while green moves from (21, 20) to (20, 19),
// which is above because y grows downwards.
TEST_F(DisplayRenderTest, PositiveAngleTurnsCounterClockwise) {
  const std::uint32_t texels[2] = {kRed, kGreen};
  const int id = texture_create_from_pixels(2, 1, texels);
  ASSERT_GE(id, 0);
  texture_draw_transformed(id, 16777215, 1, 20, 20, 1, 1, std::numbers::pi / 2, 0, 0);
  EXPECT_EQ(pixel(20, 20), kRed);
  EXPECT_EQ(pixel(20, 19), kGreen);
  EXPECT_EQ(pixel(21, 20), kBlack);
}

TEST_F(DisplayRenderTest, TextureSizesCoordinatesAndReusedNumbers) {
  std::vector<std::uint32_t> image(100 * 50, kGreen);
  const int id = texture_create_from_pixels(100, 50, image.data());
  ASSERT_GE(id, 0);
  // Sizes go up to a power of two, 100 x 50 to 128 x 64. The reported width and height are the
  // used shares: 100 / 128 and 50 / 64 are both 0.78125.
  EXPECT_EQ(texture_list()[id].texture_width, 128);
  EXPECT_EQ(texture_list()[id].texture_height, 64);
  EXPECT_DOUBLE_EQ(texture_get_width(id), 0.78125);
  EXPECT_DOUBLE_EQ(texture_get_height(id), 0.78125);
  EXPECT_DOUBLE_EQ(texture_get_width(id + 7), 1.0);
  EXPECT_TRUE(texture_exists(id));
  // Made before the first is freed, so the freed number is a gap below a live one and not just the
  // end of the list.
  const int second = texture_create_from_pixels(100, 50, image.data());
  texture_free(id);
  EXPECT_FALSE(texture_exists(id));
  EXPECT_EQ(texture_create(4, 4, false), id);  // the freed number is taken first
  EXPECT_NE(second, id);
  EXPECT_EQ(texture_create_from_pixels(0, 5, image.data()), -1);
}

TEST_F(DisplayRenderTest, PaddingRepeatsTheLastColumnAndRow) {
  const std::uint32_t texels[3] = {kRed, kGreen, kBlue};  // 3 x 1 in a 4 x 1 texture
  const int id = texture_create_from_pixels(3, 1, texels);
  ASSERT_GE(id, 0);
  texture_draw_part(id, 16777215, 1, 3, 0, 1, 1, 5, 5, 1, 1, 0);  // the padding column
  EXPECT_EQ(pixel(5, 5), kBlue);
  // alpha maps are white with the given alpha
  const std::uint8_t alpha[2] = {255, 0};
  const int glyph = texture_create_from_alpha(2, 1, alpha);
  ASSERT_GE(glyph, 0);
  texture_draw(glyph, 30, 30);
  EXPECT_EQ(pixel(30, 30), kWhite);
  EXPECT_EQ(pixel(31, 30), kBlack);
}

TEST_F(DisplayRenderTest, InterpolatedImageHasNoFringeAtItsRightAndBottomEdge) {
  const std::vector<std::uint32_t> white(3 * 3, kWhite);  // 3 x 3 in a 4 x 4 texture
  const int id = texture_create_from_pixels(3, 3, white.data());
  ASSERT_GE(id, 0);
  texture_set_interpolation(1);
  texture_draw_transformed(id, 16777215, 1, 10, 10, 4, 4, 0, 0, 0);
  // Neither SetUp nor TearDown restores this setting, so it is switched back here before later
  // tests draw.
  texture_set_interpolation(0);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(pixel(21, 10 + i), kWhite) << i;  // right edge
    EXPECT_EQ(pixel(10 + i, 21), kWhite) << i;  // bottom edge
  }
}

TEST_F(DisplayRenderTest, TiledDrawingStartsAtOrBeforeTheArea) {
  const std::uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
  const int id = texture_create_from_pixels(2, 2, texels);
  ASSERT_GE(id, 0);
  // Tiles are 2 wide and one is anchored at x 3, so columns start at -1, 1, 3 and so on up to 9. A
  // column starting at 11 would lie outside the area.
  texture_draw_tiled(id, 16777215, 1, 3, 0, 1, 1, 0, 0, true, true, RTileArea{0, 0, 10, 10});
  EXPECT_EQ(pixel(0, 0), kGreen);  // the column starting at -1
  EXPECT_EQ(pixel(9, 9), kBlue);
  EXPECT_EQ(pixel(10, 0), kGreen);  // the last tile starts inside the area and runs over
  EXPECT_EQ(pixel(11, 0), kBlack);
  d3d_device()->clear(true, false, kBlack, 1);
  // With the first flag off only the column at x 3 and 4 remains, while the rows still repeat down
  // to y 9.
  texture_draw_tiled(id, 16777215, 1, 3, 0, 1, 1, 0, 0, false, true, RTileArea{0, 0, 10, 10});
  EXPECT_EQ(pixel(3, 9), kBlue);
  EXPECT_EQ(pixel(5, 0), kBlack);
  EXPECT_EQ(pixel(1, 0), kBlack);
}

TEST_F(DisplayRenderTest, SurfaceIsDrawnIntoReadAndDrawn) {
  const int s = static_cast<int>(surface_create(32, 16));
  ASSERT_GE(s, 0);
  EXPECT_EQ(surface_get_width(s), 32);
  EXPECT_EQ(surface_get_height(s + 1), -1);
  ASSERT_TRUE(surface_set_target(s));
  EXPECT_TRUE(surface_set_target(s));  // already the target
  d3d_device()->clear(true, false, kGreen, 1);
  const std::uint32_t texels[1] = {kBlue};
  const int dot = texture_create_from_pixels(1, 1, texels);
  texture_draw(dot, 31, 15);
  EXPECT_EQ(surface_getpixel(s, 31, 15), 0xFF0000);  // blue as a game colour
  EXPECT_EQ(surface_getpixel(s, 0, 0), 0x00FF00);
  EXPECT_EQ(surface_getpixel(s, 40, 0), 0);  // outside
  surface_reset_target();
  EXPECT_EQ(surface_current_target(), -1);
  draw_surface(s, 100, 100);
  EXPECT_EQ(pixel(100, 100), kGreen);
  EXPECT_EQ(pixel(131, 115), kBlue);
  EXPECT_EQ(pixel(132, 115), kBlack);
  // Doubling makes the blue dot cover x 262 to 263 and y 230 to 231, so (261, 229) is still green.
  draw_surface_stretched(s, 200, 200, 64, 32);
  EXPECT_EQ(pixel(263, 231), kBlue);
  EXPECT_EQ(pixel(261, 229), kGreen);
  // The part starts at (30, 14), so the dot at (31, 15) lands one pixel right and down of (300,
  // 300).
  draw_surface_part(s, 30, 14, 2, 2, 300, 300);
  EXPECT_EQ(pixel(301, 301), kBlue);
  EXPECT_EQ(pixel(300, 300), kGreen);
  EXPECT_TRUE(g_errors.empty());
  draw_surface(s + 3, 0, 0);
  draw_surface_ext(-1, 0, 0, 1, 1, 0, 0, 1);
  EXPECT_EQ(g_errors, (std::vector<std::string>{"Trying to use non-existing surface.",
                                                 "Trying to use non-existing surface."}));

  // freeing the target sends drawing back to the back buffer
  ASSERT_TRUE(surface_set_target(s));
  surface_free(s);
  EXPECT_EQ(surface_current_target(), -1);
  EXPECT_EQ(d3d_device()->render_target(), 0u);
  EXPECT_FALSE(surface_exists(s));
}

TEST_F(DisplayRenderTest, CopyPartWithNegativeOffsetsCopiesTheOverlap) {
  const int from = static_cast<int>(surface_create(8, 8));
  const int to = static_cast<int>(surface_create(8, 8));
  ASSERT_TRUE(surface_set_target(from));
  d3d_device()->clear(true, false, kRed, 1);
  ASSERT_TRUE(surface_set_target(to));
  d3d_device()->clear(true, false, kBlack, 1);
  // The clipped left part shifts the target by the same 2 pixels, 5 + 2 = 7. Of the two columns
  // left, only x 7 fits in a surface 8 wide.
  surface_reset_target();
  // source rectangle (-2, 0, 4 x 3) at (5, 5): only 2 x 3 of it exists, moved to x 7
  surface_copy_part(to, 5, 5, from, -2, 0, 4, 3);
  EXPECT_EQ(surface_getpixel(to, 6, 5), 0);
  EXPECT_EQ(surface_getpixel(to, 7, 5), 0x0000FF);
  EXPECT_EQ(surface_getpixel(to, 7, 7), 0x0000FF);
  EXPECT_EQ(surface_getpixel(to, 7, 0), 0);
  surface_copy(to, -6, -6, from);  // only the bottom-right 2 x 2 lands, at the origin
  EXPECT_EQ(surface_getpixel(to, 1, 1), 0x0000FF);
  EXPECT_EQ(surface_getpixel(to, 2, 2), 0);
}

TEST_F(DisplayRenderTest, DisplayModeChangeDropsEverySurface) {
  const int s = static_cast<int>(surface_create(8, 8));
  ASSERT_TRUE(surface_exists(s));
  const double width = display_get_width();
  // A failed mode change still loses the surfaces, so callers cannot rely on the result to know
  // whether they survived.
  EXPECT_EQ(display_set_size(width + 1, 1), 0);  // no such mode: 0, device reset anyway
  EXPECT_FALSE(surface_exists(s));
  EXPECT_EQ(display_test_all(width + 1, 1, 0, 0), 0);
  EXPECT_EQ(display_test_all(width, display_get_height(), 0, display_get_colordepth()), 1);
  EXPECT_TRUE(display_get_colordepth() == 16 || display_get_colordepth() == 32);
}

TEST_F(DisplayRenderTest, PresentPutsTheRegionInItsRectangleWithBands) {
  window_set_region_size(200, 100, 0);
  d3d_device()->clear(true, false, kBlue, 1);
  d3d_present();
  // scale -1 in 640 x 480: 3.2 times, 640 x 320 at top 80, yellow bands above and below
  std::vector<std::uint32_t> shown(640 * 480);
  // Read from the window and not through pixel(), because the bands lie outside the region and
  // appear only once it is presented.
  ASSERT_TRUE(d3d_device()->read_window_pixels(DeviceRect{0, 0, 640, 480}, shown.data()));
  auto at = [&](int x, int y) { return shown[y * 640 + x]; };
  EXPECT_EQ(at(0, 79), 0xFFFFFF00u);
  EXPECT_EQ(at(0, 80), kBlue);
  EXPECT_EQ(at(639, 399), kBlue);
  EXPECT_EQ(at(639, 400), 0xFFFFFF00u);
}

// Returns the image as ARGB values, or an empty vector if it cannot be loaded, so callers check
// the size first. Asking for 4 channels gives alpha 255 to files that have none.
std::vector<std::uint32_t> decode(const std::string& path, int* width, int* height) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), width, height, &channels, 4);
  std::vector<std::uint32_t> out;
  if (!data) return out;
  for (int i = 0; i < *width * *height; ++i) {
    const unsigned char* p = data + i * 4;
    // The decoder gives bytes in the order red, green, blue, alpha: FF 00 00 FF becomes
    // 0xFFFF0000.
    out.push_back(static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
  }
  stbi_image_free(data);
  return out;
}

TEST_F(DisplayRenderTest, ScreenSaveWritesPngAndBmpOfTheRegion) {
  window_set_region_size(16, 8, 0);
  // The last texel has three different colour bytes, so swapped channels would show.
  const std::uint32_t texels[4] = {kRed, kGreen, kBlue, 0xFF123456};
  const int id = texture_create_from_pixels(4, 1, texels);
  texture_draw(id, 2, 3);
  for (const std::string name : {"shot.PNG", "shot.bmp"}) {
    const std::string path = temp_file(name);
    // A file left by an earlier run must not pass for the one saved now.
    std::filesystem::remove(path);
    screen_save(path);
    int w = 0, h = 0;
    const auto image = decode(path, &w, &h);
    ASSERT_EQ(image.size(), 16u * 8u) << name;
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image[3 * 16 + 2 + x], texels[x]) << name << " " << x;
    EXPECT_EQ(image[0], kBlack);
    // The decoder goes by content and not by extension, so the first bytes are checked to prove
    // that each name, even with upper-case PNG, chose its own format.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char magic[2] = {};
    ASSERT_EQ(std::fread(magic, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_EQ(std::string(magic, 2), name.ends_with("PNG") ? "\x89P" : "BM");
    std::filesystem::remove(path);
  }
  // a part partly outside saves the inside; wholly outside saves nothing
  const std::string part = temp_file("part.png");
  // From x 12 only 16 - 12 = 4 columns are inside the region.
  screen_save_part(part, 12, -3, 10, 10);
  int w = 0, h = 0;
  EXPECT_EQ(decode(part, &w, &h).size(), 4u * 8u);  // y -3 becomes 0; the height is only cut at the bottom
  EXPECT_EQ(w, 4);
  std::filesystem::remove(part);
  screen_save_part(part, 20, 0, 5, 5);
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_TRUE(g_errors.empty());
  screen_save("");
  EXPECT_EQ(g_errors, std::vector<std::string>{"Trying to save screen to empty image file name."});
  EXPECT_EQ(draw_getpixel(4, 3), 0xFF0000);  // blue
}

TEST_F(DisplayRenderTest, SurfaceSaveReadsTheSurface) {
  const int s = static_cast<int>(surface_create(4, 2));
  ASSERT_TRUE(surface_set_target(s));
  // Cleared with alpha 0x80, so the opaque pixel read back shows that saving replaces the
  // surface's alpha.
  d3d_device()->clear(true, false, 0x80FF0000u, 1);
  surface_reset_target();
  const std::string path = temp_file("surface.png");
  surface_save(s, path);
  int w = 0, h = 0;
  const auto image = decode(path, &w, &h);
  ASSERT_EQ(image.size(), 8u);
  EXPECT_EQ(image[7], kRed);  // written opaque
  std::filesystem::remove(path);
  surface_save(s, "");
  surface_save(s + 1, path);
  EXPECT_EQ(g_errors, (std::vector<std::string>{"Trying to save surface to empty image file name.",
                                                 "Trying to use non-existing surface."}));
}

}  // namespace
}  // namespace vx
