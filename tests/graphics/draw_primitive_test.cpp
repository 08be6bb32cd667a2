// Colours, the drawing state and the untextured primitives, drawn on a real device
// and read back pixel by pixel.
#include <memory>

#include "draw_fixture.h"
#include "graphics/bitmap32_color.h"

namespace vx::draw_test {
namespace {

TEST(ColourTest, ConversionsOfTheColourFunctions) {
  EXPECT_EQ(make_color_rgb(255, 128, 1.5), 255 + 128 * 256 + 2 * 65536);
  EXPECT_EQ(make_color_rgb(300, 0, 0), 300);  // not clamped
  EXPECT_EQ(make_color_hsv(0, 0, 255), 16777215);
  EXPECT_EQ(make_color_hsv(0, 255, 255), 255);            // red
  EXPECT_EQ(make_color_hsv(255, 255, 255), 255);          // a hue of 360 is 0
  EXPECT_EQ(make_color_hsv(85, 255, 255), 65280);  // hue 120: green
  EXPECT_EQ(color_get_hue(255), 0);
  EXPECT_EQ(color_get_hue(65280), 85);
  EXPECT_EQ(color_get_hue(16711680), 170);
  EXPECT_EQ(color_get_saturation(0x808080), 0);
  EXPECT_EQ(color_get_value(0x808080), 128);
  EXPECT_EQ(color_get_saturation(0x000080), 255);
  EXPECT_EQ(color_get_red(0x123456), 0x56);
  EXPECT_EQ(color_get_green(0x123456), 0x34);
  EXPECT_EQ(color_get_blue(0x123456), 0x12);
  EXPECT_EQ(merge_color(0x0000FF, 0xFF0000, 0.5), 0x800080);  // 127.5 rounds to even 128
  EXPECT_EQ(merge_color(0x0000FF, 0xFF0000, 0), 0x0000FF);
}

using PrimitiveTest = DrawTest;

TEST_F(PrimitiveTest, AlphaAndColourAreKeptApartAndPrecisionIsAMultipleOfFour) {
  call("draw_set_color", {c_red});
  call("draw_set_alpha", {2});
  EXPECT_EQ(call("draw_get_alpha", {}).real, 1);
  call("draw_set_alpha", {-1});
  EXPECT_EQ(call("draw_get_alpha", {}).real, 0);
  EXPECT_EQ(call("draw_get_color", {}).real, c_red);  // the colour keeps its channels
  call("draw_set_alpha", {0.5});
  call("draw_set_color", {c_blue});
  EXPECT_EQ(draw_state().colour, 0x800000FFu);  // the alpha stays with the new colour
  for (auto [asked, kept] : {std::pair{30, 28}, {2, 4}, {100, 64}, {24, 24}, {7, 4}}) {
    call("draw_set_circle_precision", {static_cast<double>(asked)});
    EXPECT_EQ(draw_state().circle_precision, kept) << asked;
  }
}

TEST_F(PrimitiveTest, RectangleCoversItsRightAndBottomEdgeAndOrdersItsCorners) {
  call("draw_set_color", {c_red});
  call("draw_rectangle", {20, 20, 10, 10, 0});  // given the other way round
  EXPECT_EQ(pixel(10, 10), kRed);
  EXPECT_EQ(pixel(20, 20), kRed);
  EXPECT_EQ(pixel(21, 15), kBlack);
  EXPECT_EQ(pixel(15, 21), kBlack);
  EXPECT_EQ(pixel(9, 15), kBlack);
  // outline: the border drawn, the inside untouched
  call("draw_rectangle", {40, 40, 50, 50, 1});
  EXPECT_EQ(pixel(45, 40), kRed);
  EXPECT_EQ(pixel(40, 45), kRed);
  EXPECT_EQ(pixel(45, 45), kBlack);
  // four corner colours, c1 top-left
  call("draw_rectangle_color", {60, 60, 70, 70, c_red, c_green, c_blue, c_white, 0});
  EXPECT_EQ(pixel(60, 60), kRed);
  EXPECT_EQ(pixel(70, 60) & 0xFFF0F0F0, kGreen & 0xFFF0F0F0);
  EXPECT_EQ(pixel(60, 70) & 0xFFF0F0F0, kWhite & 0xFFF0F0F0);
}

TEST_F(PrimitiveTest, PointsLinesAndTrianglesLandWhereGiven) {
  call("draw_set_color", {c_green});
  call("draw_point", {5, 7});
  EXPECT_EQ(pixel(5, 7), kGreen);
  EXPECT_EQ(pixel(6, 7), kBlack);
  call("draw_point_color", {9, 9, c_blue});
  EXPECT_EQ(pixel(9, 9), kBlue);
  call("draw_line", {10, 30, 40, 30});
  EXPECT_EQ(pixel(10, 30), kGreen);
  EXPECT_EQ(pixel(25, 30), kGreen);
  EXPECT_EQ(pixel(25, 31), kBlack);
  call("draw_line_width", {10, 50, 40, 50, 6});
  for (int y = 47; y <= 52; ++y) EXPECT_EQ(pixel(25, y), kGreen) << y;
  EXPECT_EQ(pixel(25, 44), kBlack);
  EXPECT_EQ(pixel(25, 54), kBlack);
  call("draw_line_width", {70, 70, 70, 70, 10});  // coinciding ends: nothing
  EXPECT_EQ(pixel(70, 70), kBlack);
  call("draw_triangle", {100, 100, 140, 100, 100, 140, 0});
  EXPECT_EQ(pixel(105, 105), kGreen);
  EXPECT_EQ(pixel(135, 135), kBlack);
  call("draw_triangle_color", {200, 100, 240, 100, 200, 140, c_red, c_red, c_red, 1});
  EXPECT_EQ(pixel(220, 100), kRed);
  EXPECT_EQ(pixel(205, 105), kBlack);
}

TEST_F(PrimitiveTest, CirclesEllipsesAndRoundRectangles) {
  call("draw_set_color", {c_blue});
  call("draw_circle", {100, 100, 20, 0});
  EXPECT_EQ(pixel(100, 100), kBlue);
  EXPECT_EQ(pixel(118, 100), kBlue);
  EXPECT_EQ(pixel(100, 82), kBlue);
  EXPECT_EQ(pixel(116, 116), kBlack);  // outside the circle, inside its box
  call("draw_circle", {200, 100, 20, 1});
  EXPECT_EQ(pixel(200, 100), kBlack);
  EXPECT_TRUE(pixel(219, 100) == kBlue || pixel(220, 100) == kBlue);  // the ring's right end
  call("draw_circle_color", {300, 100, 20, c_red, c_green, 0});
  EXPECT_EQ(pixel(300, 100) & 0xFFF00000, kRed & 0xFFF00000);
  call("draw_ellipse", {10, 200, 110, 220, 0});  // wide and flat
  EXPECT_EQ(pixel(12, 210), kBlue);
  EXPECT_EQ(pixel(60, 201), kBlue);
  EXPECT_EQ(pixel(60, 198), kBlack);
  call("draw_roundrect", {200, 200, 260, 240, 0});
  EXPECT_EQ(pixel(230, 200), kBlue);
  EXPECT_EQ(pixel(230, 220), kBlue);
  EXPECT_EQ(pixel(200, 200), kBlack);  // the corner is cut off
  EXPECT_EQ(pixel(260, 240), kBlack);
  EXPECT_EQ(pixel(259, 220), kBlue);
}

TEST_F(PrimitiveTest, ArrowButtonAndHealthBar) {
  call("draw_set_color", {c_white});
  call("draw_arrow", {10, 10, 60, 10, 20});
  EXPECT_EQ(pixel(20, 10), kWhite);
  EXPECT_EQ(pixel(45, 13), kWhite);  // the head, below the shaft
  EXPECT_EQ(pixel(20, 14), kBlack);
  call("draw_set_color", {c_red});
  call("draw_button", {100, 100, 140, 120, 1});
  EXPECT_EQ(pixel(100, 100), kWhite);
  EXPECT_EQ(pixel(139, 119), 0xFF808080u);
  EXPECT_EQ(pixel(120, 110), kRed);
  call("draw_button", {200, 100, 240, 120, 0});
  EXPECT_EQ(pixel(200, 100), 0xFF808080u);
  // amount 150: a full bar in the maximum colour; 50: the middle colour over half the box
  call("draw_healthbar", {10, 200, 110, 210, 150, c_white, c_red, c_green, 0, 1, 0});
  EXPECT_EQ(pixel(105, 205), kGreen);
  call("draw_healthbar", {10, 300, 110, 310, 50, c_white, c_red, c_green, 0, 1, 1});
  EXPECT_EQ(pixel(30, 305), 0xFF808000u);
  EXPECT_EQ(pixel(80, 305), kWhite);  // the back
  EXPECT_EQ(pixel(80, 300), kBlack);  // the border
  call("draw_healthbar", {10, 400, 110, 410, 25, c_white, c_red, c_green, 1, 0, 0});  // from the right
  EXPECT_EQ(pixel(100, 405), 0xFFC04000u);
  EXPECT_EQ(pixel(50, 405), kBlack);
}

TEST_F(PrimitiveTest, BlendModesCombineWithWhatIsThere) {
  d3d_device()->clear(true, false, 0xFF404040u, 1);
  call("draw_set_color", {0x808080});
  call("draw_set_blend_mode", {1});  // additive
  call("draw_rectangle", {0, 0, 9, 9, 0});
  EXPECT_EQ(pixel(5, 5), 0xFFC0C0C0u);
  call("draw_set_blend_mode", {3});  // subtractive: dest x (1 - source)
  call("draw_rectangle", {20, 0, 29, 9, 0});
  EXPECT_EQ(pixel(25, 5), 0xFF202020u);
  call("draw_set_blend_mode", {17});  // unknown counts as normal
  call("draw_set_alpha", {0.5});
  call("draw_rectangle", {40, 0, 49, 9, 0});
  EXPECT_EQ(pixel(45, 5), 0xFF606060u);
  call("draw_set_blend_mode_ext", {2, 1});  // one, zero: the source replaces
  call("draw_rectangle", {60, 0, 69, 9, 0});
  EXPECT_EQ(pixel(65, 5), 0xFF808080u);
}

TEST_F(PrimitiveTest, ClearFillsTheTargetWithColourAndAlpha) {
  call("draw_clear", {c_green});
  EXPECT_EQ(pixel(0, 0), kGreen);
  EXPECT_EQ(pixel(639, 479), kGreen);
  const int s = static_cast<int>(surface_create(4, 4));
  ASSERT_TRUE(surface_set_target(s));
  call("draw_clear_alpha", {c_blue, 0.5});
  const auto image = surface_read_part(s, 0, 0, 1, 1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels[0], 0x800000FFu);
  surface_reset_target();
}

TEST_F(PrimitiveTest, PrimitiveBuilderDrawsAtMost1001Vertices) {
  call("draw_set_color", {c_red});
  call("draw_primitive_begin", {1});
  for (int i = 0; i < 1500; ++i) call("draw_vertex", {static_cast<double>(i % 600), static_cast<double>(i / 600)});
  call("draw_primitive_end", {});
  EXPECT_EQ(pixel(0, 0), kRed);
  EXPECT_EQ(pixel(400, 1), kRed);   // vertex 1000
  EXPECT_EQ(pixel(401, 1), kBlack);  // vertex 1001 and later are ignored
  // a textured fan with per-vertex colours and the texture's corner
  const std::uint32_t texels[4] = {kWhite, kWhite, kWhite, kWhite};
  const int texture = texture_create_from_pixels(2, 2, texels);
  call("draw_primitive_begin_texture", {6, static_cast<double>(texture)});
  call("draw_vertex_texture_color", {100, 100, 0, 0, c_green, 1});
  call("draw_vertex_texture_color", {120, 100, 1, 0, c_green, 1});
  call("draw_vertex_texture_color", {120, 120, 1, 1, c_green, 1});
  call("draw_vertex_texture_color", {100, 120, 0, 1, c_green, 1});
  call("draw_primitive_end", {});
  EXPECT_EQ(pixel(110, 110), kGreen);
  // a strip of one triangle too few draws nothing; an unknown kind draws nothing
  call("draw_primitive_begin", {5});
  call("draw_vertex", {300, 300});
  call("draw_vertex", {320, 300});
  call("draw_primitive_end", {});
  call("draw_primitive_begin", {7});
  call("draw_vertex", {300, 300});
  call("draw_primitive_end", {});
  EXPECT_EQ(pixel(300, 300), kBlack);
  // end keeps the list: a second end draws it again (here onto a cleared target)
  call("draw_primitive_begin", {4});
  call("draw_vertex", {200, 200});
  call("draw_vertex", {240, 200});
  call("draw_vertex", {200, 240});
  call("draw_primitive_end", {});
  d3d_device()->clear(true, false, kBlack, 1);
  call("draw_primitive_end", {});
  EXPECT_EQ(pixel(205, 205), kRed);
}

}  // namespace
}  // namespace vx::draw_test
