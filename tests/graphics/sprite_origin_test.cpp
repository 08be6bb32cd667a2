// A sprite drawn through the display lands with its origin on the drawing position:
// every pixel of an image whose pixels all differ is found where the origin puts it.
#include <memory>

#include "draw_fixture.h"
#include "graphics/sprite_class.h"

namespace vx::draw_test {
namespace {

constexpr int kWidth = 5, kHeight = 4;

// A different opaque colour for every pixel of the image.
std::uint32_t colour_at(int x, int y) { return make_pixel(40 + 40 * x, 50 + 60 * y, 200 - 30 * x, 255); }

class SpriteOrigin : public DrawTest {
 protected:
  void add_sprite(int xorigin, int yorigin) {
    auto sprite = std::make_unique<CSprite>();
    TBitmap32 image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) image.at(x, y) = colour_at(x, y);
    sprite->images = {image};
    sprite->xorigin = xorigin;
    sprite->yorigin = yorigin;
    sprite->build_textures();
    game_data().resources.sprites.add(std::move(sprite));
  }
};

TEST_F(SpriteOrigin, EveryPixelLandsWhereTheOriginPutsIt) {
  struct Case {
    int xorigin, yorigin;
    double x, y;
    int left, top;  // where the image's top-left pixel lands
  };
  const Case cases[] = {
      {0, 0, 20, 30, 20, 30},
      {3, 2, 20, 30, 17, 28},
      {4, 3, 100, 7, 96, 4},     // the bottom-right pixel is the origin
      {-2, 6, 50, 50, 52, 44},   // an origin outside the image
      {3, 2, 20.4, 29.6, 17, 28},  // positions between pixels round to the nearest
  };
  for (const Case& c : cases) {
    game_data().resources.sprites.clear();
    d3d_device()->clear(true, false, kBlack, 1);
    add_sprite(c.xorigin, c.yorigin);
    call("draw_sprite", {0, 0, c.x, c.y});
    const auto image = d3d_capture(c.left - 1, c.top - 1, kWidth + 2, kHeight + 2);
    ASSERT_TRUE(image);
    for (int y = -1; y <= kHeight; ++y)
      for (int x = -1; x <= kWidth; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < kWidth && y < kHeight;
        EXPECT_EQ(image->at(x + 1, y + 1), inside ? colour_at(x, y) : kBlack)
            << "origin " << c.xorigin << "," << c.yorigin << " at " << c.x << "," << c.y << ": image pixel " << x << ","
            << y;
      }
    free_sprite_textures(game_data().resources.sprites);
  }
}

}  // namespace
}  // namespace vx::draw_test
