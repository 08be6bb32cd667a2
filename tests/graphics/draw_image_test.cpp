// Sprites and backgrounds drawn in their forms through the built-in functions,
// read back pixel by pixel.
#include <memory>

#include "draw_fixture.h"
#include "graphics/background_class.h"
#include "graphics/sprite_class.h"
#include "world/instance_class.h"

namespace vx::draw_test {
namespace {

class ImageDrawTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // sprite 0: two 4 x 2 images with the origin at (1, 1); image 0 is red on the left
    // half and green on the right, image 1 is blue
    auto sprite = std::make_unique<CSprite>();
    TBitmap32 first(4, 2), second;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) first.at(x, y) = x < 2 ? kRed : kGreen;
    second.fill(4, 2, 0xFF0000);
    sprite->images = {first, second};
    sprite->xorigin = 1;
    sprite->yorigin = 1;
    sprite->build_textures();
    game_data().resources.sprites.add(std::move(sprite));
    // background 0: 2 x 2, white on top and blue below
    auto background = std::make_unique<CBackground>();
    background->image = TBitmap32(2, 2);
    background->image.pixels = {kWhite, kWhite, kBlue, kBlue};
    background->build_texture();
    game_data().resources.backgrounds.add(std::move(background));
  }
};

TEST_F(ImageDrawTest, SpriteAtItsOriginAndTheInstancesImage) {
  call("draw_sprite", {0, 0, 10, 10});
  EXPECT_EQ(pixel(9, 9), kRed);  // the origin (1, 1) lies on (10, 10)
  EXPECT_EQ(pixel(12, 10), kGreen);
  EXPECT_EQ(pixel(13, 10), kBlack);
  EXPECT_EQ(pixel(9, 11), kBlack);
  call("draw_sprite", {0, 3, 30, 10});  // subimages are taken modulo the count
  EXPECT_EQ(pixel(30, 10), kBlue);
  CInstance self;
  self.image_index = 1.7;
  call("draw_sprite", {0, -1, 50, 10}, &self);  // the caller's image, rounded down
  EXPECT_EQ(pixel(50, 10), kBlue);
  self.image_index = 2.2;
  call("draw_sprite", {0, -1, 70, 10}, &self);
  EXPECT_EQ(pixel(70, 10), kRed);
  EXPECT_TRUE(errors().empty());
  call("draw_sprite", {1, 0, 0, 0});
  call("draw_sprite_ext", {-1, 0, 0, 0, 1, 1, 0, c_white, 1});
  call("draw_background", {4, 0, 0});
  EXPECT_EQ(errors(), (std::vector<std::string>{"Trying to draw non-existing sprite.",
                                                 "Trying to draw non-existing sprite.",
                                                 "Trying to draw non-existing background."}));
}

TEST_F(ImageDrawTest, TransformedStretchedAndPartForms) {
  // scaled 2x about the origin, turned a quarter counter-clockwise
  call("draw_sprite_ext", {0, 0, 100, 100, 2, 2, 90, c_white, 1});
  EXPECT_EQ(pixel(101, 101), kRed);   // left half: below the origin after turning
  EXPECT_EQ(pixel(101, 96), kGreen);  // right half: above
  // tinted and half transparent over black
  call("draw_sprite_ext", {0, 1, 150, 100, 1, 1, 0, c_red, 0.5});
  EXPECT_EQ(pixel(150, 100), kBlack);  // blue x red tint
  call("draw_sprite_ext", {0, 0, 160, 100, 1, 1, 0, c_white, 0.5});
  EXPECT_EQ(pixel(159, 99), 0xFF800000u);
  // stretched to 8 x 6 without the origin; nothing for a size of 0
  call("draw_sprite_stretched", {0, 0, 200, 100, 8, 6});
  EXPECT_EQ(pixel(200, 100), kRed);
  EXPECT_EQ(pixel(207, 105), kGreen);
  EXPECT_EQ(pixel(208, 105), kBlack);
  call("draw_sprite_stretched_ext", {0, 0, 300, 100, 0, 6, c_white, 1});
  EXPECT_EQ(pixel(300, 100), kBlack);
  // a part: the right column pair of image 0, origin not used
  call("draw_sprite_part", {0, 0, 2, 0, 2, 2, 400, 100});
  EXPECT_EQ(pixel(400, 100), kGreen);
  EXPECT_EQ(pixel(402, 100), kBlack);
  call("draw_sprite_part_ext", {0, 0, 0, 0, 1, 1, 420, 100, 3, 3, c_white, 1});
  EXPECT_EQ(pixel(422, 102), kRed);
  EXPECT_EQ(pixel(423, 102), kBlack);
  // general: four corner colours over a white image
  call("draw_background_general", {0, 0, 0, 2, 1, 500, 100, 4, 4, 0, c_red, c_red, c_red, c_red, 1});
  EXPECT_EQ(pixel(503, 102), kRed);
}

TEST_F(ImageDrawTest, BackgroundForms) {
  call("draw_background", {0, 10, 200});
  EXPECT_EQ(pixel(10, 200), kWhite);
  EXPECT_EQ(pixel(11, 201), kBlue);
  call("draw_background_ext", {0, 30, 200, 2, 2, 0, c_green, 1});
  EXPECT_EQ(pixel(33, 201), kGreen);
  EXPECT_EQ(pixel(33, 202), kBlack);  // blue x green
  call("draw_background_stretched", {0, 50, 200, 10, 10});
  EXPECT_EQ(pixel(59, 204), kWhite);
  EXPECT_EQ(pixel(59, 205), kBlue);
  call("draw_background_part_ext", {0, 0, 1, 2, 1, 70, 200, 2, 2, c_white, 1});
  EXPECT_EQ(pixel(73, 201), kBlue);
}

TEST_F(ImageDrawTest, TexturesOfSpriteImagesAndBackgrounds) {
  const CSprite& s = *game_data().resources.sprites.get(0);
  EXPECT_EQ(call("sprite_get_texture", {0, 1}).real, s.textures[1]);
  EXPECT_EQ(call("sprite_get_texture", {0, -1}).real, s.textures[1]);  // wrapped
  EXPECT_EQ(call("background_get_texture", {0}).real, game_data().resources.backgrounds.get(0)->texture);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(call("sprite_get_texture", {5, 0}).real, 0);
  call("background_get_texture", {-1});
  EXPECT_EQ(errors(), (std::vector<std::string>{"Trying to get texture from non-existing sprite.",
                                                 "Trying to get texture from non-existing background."}));
}

TEST_F(ImageDrawTest, TiledFormsCoverTheWholeRegionWithoutARoom) {
  window_set_region_size(20, 10, 0);
  call("draw_background_tiled", {0, 1, 1});
  // rows alternate blue (odd offset) and white, starting above the area
  EXPECT_EQ(pixel(0, 0), kBlue);
  EXPECT_EQ(pixel(19, 1), kWhite);
  EXPECT_EQ(pixel(19, 9), kWhite);
  d3d_device()->clear(true, false, kBlack, 1);
  call("draw_sprite_tiled_ext", {0, 1, 0, 0, 1, 1, c_white, 1});  // origin (1, 1) shifts the tiles
  EXPECT_EQ(pixel(0, 0), kBlue);
  EXPECT_EQ(pixel(18, 8), kBlue);
}

}  // namespace
}  // namespace vx::draw_test
