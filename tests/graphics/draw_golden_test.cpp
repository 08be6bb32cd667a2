// The drawing functions against golden images: each scene is drawn on a real device,
// headless, and the 160 x 120 corner of the region is compared with its stored PNG
// (tests/support/golden_image.h; VEXLOR_UPDATE_GOLDEN=1 rewrites them).
#include <memory>

#include "draw_fixture.h"
#include "graphics/background_class.h"
#include "graphics/sprite_class.h"
#include "support/golden_image.h"

namespace vx::draw_test {
namespace {

constexpr double c_yellow = 65535, c_aqua = 16776960, c_fuchsia = 16711935, c_grey = 8421504;

class DrawGolden : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // sprite 0: 8 x 6, quarters red, green (top), blue, white (bottom), origin (2, 1);
    // its second image is yellow with a black column on the left
    auto sprite = std::make_unique<CSprite>();
    TBitmap32 quarters(8, 6), second(8, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        quarters.at(x, y) = y < 3 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
        second.at(x, y) = x == 0 ? kBlack : 0xFFFFFF00u;
      }
    sprite->images = {quarters, second};
    sprite->xorigin = 2;
    sprite->yorigin = 1;
    sprite->build_textures();
    game_data().resources.sprites.add(std::move(sprite));
    // background 0: 4 x 4, aqua and fuchsia stripes across, a grey pixel in the top-left
    auto background = std::make_unique<CBackground>();
    background->image = TBitmap32(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) background->image.at(x, y) = y < 2 ? 0xFF00FFFFu : 0xFFFF00FFu;
    background->image.at(0, 0) = 0xFF808080u;
    background->build_texture();
    game_data().resources.backgrounds.add(std::move(background));
  }
  static TBitmap32 scene() {
    auto image = d3d_capture(0, 0, 160, 120);
    return image ? *image : TBitmap32{};
  }
};

TEST_F(DrawGolden, PointsLinesRectanglesTrianglesAndEllipses) {
  draw_set_color(c_white);
  call("draw_point", {2, 2});
  call("draw_point_color", {4, 2, c_red});
  call("draw_line", {2, 6, 30, 20});
  call("draw_line_color", {2, 20, 30, 6, c_red, c_blue});
  call("draw_line_width", {36, 4, 60, 22, 5});
  call("draw_line_width_color", {36, 22, 60, 4, 3, c_green, c_yellow});
  call("draw_rectangle", {66, 4, 80, 18, false});
  call("draw_rectangle", {98, 18, 84, 4, true});  // corners given in any order
  call("draw_rectangle_color", {102, 4, 130, 22, c_red, c_green, c_blue, c_white, false});
  call("draw_rectangle_color", {134, 4, 156, 22, c_red, c_green, c_blue, c_white, true});

  call("draw_roundrect", {2, 30, 28, 50, false});
  call("draw_roundrect", {32, 30, 58, 50, true});
  call("draw_roundrect_color", {62, 30, 88, 50, c_red, c_blue, false});
  call("draw_triangle", {94, 30, 118, 30, 106, 52, false});
  call("draw_triangle", {122, 30, 156, 52, 122, 52, true});
  call("draw_triangle_color", {122, 30, 156, 30, 156, 48, c_red, c_green, c_blue, false});

  call("draw_circle", {14, 70, 12, false});
  call("draw_circle", {42, 70, 12, true});
  call("draw_circle_color", {70, 70, 12, c_yellow, c_red, false});
  call("draw_ellipse", {86, 60, 120, 80, true});
  call("draw_ellipse_color", {124, 60, 156, 80, c_white, c_blue, false});

  // the circle precision: a square and an octagon-like ring
  call("draw_set_circle_precision", {4});
  call("draw_circle", {14, 100, 12, true});
  call("draw_set_circle_precision", {8});
  call("draw_ellipse", {32, 88, 60, 112, false});
  call("draw_set_circle_precision", {24});
  // current alpha on a plain and a coloured form
  call("draw_set_alpha", {0.5});
  call("draw_rectangle", {66, 88, 100, 112, false});
  call("draw_circle_color", {100, 100, 12, c_red, c_red, false});
  call("draw_set_alpha", {1});
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/draw_shapes", scene()));
  EXPECT_TRUE(errors().empty());
}

TEST_F(DrawGolden, ArrowsButtonsHealthBarsBlendModesAndBuiltPrimitives) {
  draw_set_color(c_white);
  call("draw_arrow", {4, 10, 50, 10, 10});
  call("draw_arrow", {4, 40, 30, 20, 40});  // the head cut to the length
  call("draw_set_color", {c_grey});
  call("draw_button", {56, 4, 86, 24, true});
  call("draw_button", {90, 4, 120, 24, false});
  // health bars: each direction, the background and the border, the colour by amount
  call("draw_healthbar", {56, 30, 120, 36, 25, c_blue, c_red, c_green, 0, true, true});
  call("draw_healthbar", {56, 40, 120, 46, 50, c_blue, c_red, c_green, 1, true, false});
  call("draw_healthbar", {56, 50, 120, 56, 150, c_blue, c_red, c_green, 7, false, true});
  call("draw_healthbar", {126, 4, 136, 56, 75, c_blue, c_red, c_green, 2, true, true});
  call("draw_healthbar", {142, 4, 152, 56, 75, c_blue, c_red, c_green, 3, true, true});

  // blend modes: overlapping squares in red and green
  const double modes[4] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    const double x = 4 + i * 28;
    call("draw_set_blend_mode", {0});
    call("draw_rectangle_color", {x, 62, x + 16, 78, c_red, c_red, c_red, c_red, false});
    call("draw_set_blend_mode", {modes[i]});
    call("draw_rectangle_color", {x + 8, 70, x + 24, 86, c_green, c_aqua, c_green, c_aqua, false});
  }
  call("draw_set_blend_mode_ext", {2, 2});  // one / one: adds
  call("draw_rectangle_color", {118, 62, 134, 78, c_blue, c_blue, c_blue, c_blue, false});
  call("draw_rectangle_color", {126, 70, 142, 86, c_red, c_red, c_red, c_red, false});
  call("draw_set_blend_mode", {0});

  // built primitives: a coloured fan, a line strip, a point list, a textured strip
  call("draw_primitive_begin", {6});
  call("draw_vertex_color", {20, 104, c_white, 1});
  const double ring[5][2] = {{4, 92}, {36, 92}, {36, 116}, {4, 116}, {4, 92}};
  const double colours[5] = {c_red, c_yellow, c_green, c_blue, c_red};
  for (int i = 0; i < 5; ++i) call("draw_vertex_color", {ring[i][0], ring[i][1], colours[i], 0.75});
  call("draw_primitive_end", {});
  draw_set_color(c_fuchsia);
  call("draw_primitive_begin", {3});
  for (int i = 0; i < 6; ++i) call("draw_vertex", {42.0 + i * 6, i % 2 ? 116.0 : 92.0});
  call("draw_primitive_end", {});
  call("draw_primitive_begin", {1});
  for (int i = 0; i < 6; ++i) call("draw_vertex", {42.0 + i * 6, 104});
  call("draw_primitive_end", {});
  const RValue texture = call("sprite_get_texture", {0, 0});
  call("draw_primitive_begin_texture", {5, texture});
  call("draw_vertex_texture", {80, 92, 0, 0});
  call("draw_vertex_texture_color", {120, 92, 2, 0, c_white, 1});
  call("draw_vertex_texture", {80, 116, 0, 1});
  call("draw_vertex_texture_color", {120, 116, 2, 1, c_yellow, 0.5});
  call("texture_set_repeat", {1});
  call("draw_primitive_end", {});
  call("texture_set_repeat", {0});
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/draw_widgets", scene()));
  EXPECT_TRUE(errors().empty());
}

TEST_F(DrawGolden, SpriteAndBackgroundForms) {
  // a faint tiled backdrop, scaled twice
  call("draw_background_tiled_ext", {0, 1, 1, 2, 2, c_white, 0.25});
  call("draw_sprite", {0, 0, 6, 5});
  call("draw_sprite", {0, 1, 18, 5});
  call("draw_sprite_ext", {0, 0, 40, 12, 2, 2, 0, c_white, 1});
  call("draw_sprite_ext", {0, 0, 64, 14, -1, 2, 0, c_white, 1});  // mirrored
  call("draw_sprite_ext", {0, 0, 86, 14, 2, 1.5, 30, c_white, 1});
  call("draw_sprite_ext", {0, 0, 110, 14, 2, 2, 90, c_yellow, 0.5});
  call("draw_sprite_ext", {0, 0, 140, 14, 1.5, 1.5, 225, c_white, 0.75});
  call("draw_sprite_stretched", {0, 0, 4, 30, 20, 10});
  call("draw_sprite_stretched_ext", {0, 1, 28, 30, 12, 18, c_aqua, 0.8});
  call("draw_sprite_part", {0, 0, 2, 1, 4, 4, 44, 30});
  call("draw_sprite_part_ext", {0, 0, 2, 1, 4, 4, 52, 30, 3, 3, c_white, 1});
  call("draw_sprite_general",
       {0, 0, 0, 0, 8, 6, 80, 34, 3, 3, 20, c_white, c_red, c_blue, c_green, 1});
  call("draw_sprite_stretched", {0, 0, 120, 30, 0, 10});  // nothing: no width

  call("draw_background", {0, 4, 62});
  call("draw_background_ext", {0, 14, 62, 3, 2, 0, c_white, 1});
  call("draw_background_ext", {0, 40, 72, 3, 3, 45, c_white, 0.6});
  call("draw_background_stretched", {0, 56, 60, 10, 14});
  call("draw_background_stretched_ext", {0, 70, 60, 6, 14, c_yellow, 1});
  call("draw_background_part", {0, 1, 1, 3, 3, 80, 62});
  call("draw_background_part_ext", {0, 0, 1, 2, 3, 86, 62, 4, 4, c_white, 0.5});
  call("draw_background_general",
       {0, 0, 0, 4, 4, 100, 62, 5, 5, 0, c_red, c_green, c_blue, c_white, 1});
  call("draw_background_general", {0, 1, 0, 3, 4, 136, 90, 4, 4, 160, c_white, c_white, c_white, c_white, 1});

  // blend modes apply to images too: additive over the red square
  call("draw_rectangle_color", {4, 96, 36, 116, c_red, c_red, c_red, c_red, false});
  call("draw_set_blend_mode", {1});
  call("draw_sprite_ext", {0, 1, 8, 100, 3, 2, 0, c_white, 1});
  call("draw_set_blend_mode", {0});
  EXPECT_TRUE(vx::testing::matches_golden("graphics/golden/draw_images", scene()));
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace vx::draw_test
