// TBitmap32 operations, gradients and the background and resource lists.
#include <gtest/gtest.h>

#include <set>

#include "graphics/background_class.h"
#include "graphics/bitmap32.h"
#include "graphics/bitmap32_gradient.h"
#include "graphics/sprite_class.h"

using namespace vx;

namespace {

// Each pixel holds its own x in red and y in green, so a copied pixel tells where it came from.
TBitmap32 numbered(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.at(x, y) = make_pixel(x, y, 0, 255);
  return b;
}

}  // namespace

TEST(Bitmap32, SizeFillAndPixels) {
  TBitmap32 b(3, 2);
  EXPECT_EQ(b.pixels, std::vector<std::uint32_t>(6, 0));
  b.set_size(0, 5);  // below 1: unchanged
  EXPECT_EQ(b.width, 3);
  // Also resizes: the 3 x 2 bitmap becomes 2 x 2, so four opaque pixels are left.
  b.fill(2, 2, 0x30201);  // game colour: red 1, green 2, blue 3
  EXPECT_EQ(b.pixels, std::vector<std::uint32_t>(4, 0xff010203u));
  EXPECT_EQ(b.get_pixel(1, 1), 0xff010203u);
  // x = 2 is now outside the bitmap, and reads outside give 0.
  EXPECT_EQ(b.get_pixel(2, 0), 0u);
  EXPECT_EQ(b.get_pixel(-1, 0), 0u);
  b.clear();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.width, 0);
}

TEST(Bitmap32, CopyRectClipsBothSides) {
  const TBitmap32 src = numbered(4, 4);
  TBitmap32 dst(3, 3);
  // The arguments are source x and y, width and height, then destination x and y. Source columns
  // -1, 0 and 1 go to 0, 1 and 2; column -1 does not exist, so destination column 0 stays 0.
  dst.copy_rect(src, -1, 0, 3, 1, 0, 0);  // negative source offset shifts the destination
  EXPECT_EQ(dst.at(0, 0), 0u);
  EXPECT_EQ(dst.at(1, 0), src.at(0, 0));
  EXPECT_EQ(dst.at(2, 0), src.at(1, 0));

  dst = TBitmap32(3, 3);
  // Source column 2 lands on 0 and column 3 on 1. The source then runs out, so destination column
  // 2 stays 0, as does row 0 above the target.
  dst.copy_rect(src, 0, 0, 4, 4, -2, 1);  // negative destination offset shifts the source
  EXPECT_EQ(dst.at(0, 1), src.at(2, 0));
  EXPECT_EQ(dst.at(1, 2), src.at(3, 1));
  EXPECT_EQ(dst.at(2, 1), 0u);
  EXPECT_EQ(dst.at(0, 0), 0u);

  dst = TBitmap32(3, 3);
  // Only source pixel (3, 3) exists in this area and only (2, 2) can receive it, so one pixel is
  // copied.
  dst.copy_rect(src, 3, 3, 10, 10, 2, 2);  // cut to both bitmaps
  EXPECT_EQ(dst.at(2, 2), src.at(3, 3));
  EXPECT_EQ(dst.at(1, 1), 0u);
}

TEST(Bitmap32, ResizeWithOneSampleTakesEverySecondPixel) {
  TBitmap32 src = numbered(64, 64);
  src.at(2, 4) = make_pixel(50, 60, 70, 0);  // transparent: gives transparent black
  const TBitmap32 half = src.resized(32, 32, 1);
  ASSERT_EQ(half.width, 32);
  EXPECT_EQ(half.at(5, 7), src.at(10, 14));
  EXPECT_EQ(half.at(31, 31), src.at(62, 62));
  // Samples source (2, 4): its colour 50, 60, 70 is dropped along with its alpha.
  EXPECT_EQ(half.at(1, 2), 0u);
  // For d = 0 to 4 the quotients 0, 0.4, 0.8, 1.2 and 1.6 give source columns 0, 0, 0, 1, 1.
  const TBitmap32 wide = numbered(2, 1).resized(5, 1, 1);  // sx = 2.5: floor(d / 2.5)
  EXPECT_EQ(wide.pixels, (std::vector<std::uint32_t>{numbered(2, 1).at(0, 0), numbered(2, 1).at(0, 0),
                                                     numbered(2, 1).at(0, 0), numbered(2, 1).at(1, 0),
                                                     numbered(2, 1).at(1, 0)}));
}

TEST(Bitmap32, SupersamplingFadesPartlyTransparentAreas) {
  TBitmap32 src(2, 2);
  src.pixels = {make_pixel(200, 100, 10, 255), make_pixel(0, 0, 0, 0),  //
                make_pixel(100, 51, 0, 255), make_pixel(0, 0, 0, 0)};
  // Two samples per axis make four for the single pixel. Red is (200 + 100) / 4 = 75, not 150,
  // because the transparent samples count in the divisor and darken the colour.
  const TBitmap32 one = src.resized(1, 1, 2);
  // Two of four samples count; sums divided by four and rounded (37.75 -> 38; ties to even: 2.5 -> 2, 127.5 -> 128).
  EXPECT_EQ(one.at(0, 0), make_pixel(75, 38, 2, 128));
}

TEST(Gradient, MergeColourRoundsEachChannel) {
  EXPECT_EQ(gradient_merge(0x000000, 0xffffff, 0.5), 0x808080);  // 127.5 rounds to even 128
  // Red is 255 * 0.75 = 191.25, rounded to 0xbf, and blue is 255 * 0.25 = 63.75, rounded to 0x40.
  EXPECT_EQ(gradient_merge(0x0000ff, 0xff0000, 0.25), 0x4000bf);
  EXPECT_EQ(gradient_merge(0x123456, 0x654321, 0), 0x123456);
}

TEST(Gradient, HorizontalAndVerticalFollowTheirAxis) {
  const TBitmap32 h = make_gradient(4, 3, 0x000000, 0x0000ff, 0);  // to red
  // The fraction is x / width, not x / (width - 1): the last of four columns gets 0.75, so colour
  // 2 itself is not reached.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(h.at(x, y), colour_to_pixel(gradient_merge(0, 0xff, x / 4.0))) << x << "," << y;
  const TBitmap32 v = make_gradient(2, 5, 0x000000, 0xff0000, 1);
  EXPECT_EQ(v.at(1, 4), colour_to_pixel(gradient_merge(0, 0xff0000, 0.8)));
  EXPECT_EQ(v.at(0, 0), 0xff000000u);
}

TEST(Gradient, RectangleKindDrawsNestedRectangles) {
  // 100 x 40: k = 20, rectangles i = 0..20 from (i, i) to (100 - i, 40 - i); the last
  // one has no height, so the innermost band shows i = 19.
  const TBitmap32 g = make_gradient(100, 40, 0x000000, 0x0000ff, 2);
  std::set<std::uint32_t> colours(g.pixels.begin(), g.pixels.end());
  EXPECT_EQ(colours.size(), 20u);
  EXPECT_EQ(g.at(0, 0), colour_to_pixel(gradient_merge(0, 0xff, 0)));
  // The nearest edge decides the band: this pixel is 5 from the left and 20 from the top, so i =
  // 5.
  EXPECT_EQ(g.at(5, 20), colour_to_pixel(gradient_merge(0, 0xff, 5 / 20.0)));
  EXPECT_EQ(g.at(50, 19), colour_to_pixel(gradient_merge(0, 0xff, 19 / 20.0)));
  EXPECT_EQ(g.at(50, 20), colour_to_pixel(gradient_merge(0, 0xff, 19 / 20.0)));
  // Rectangle 1 ends before (99, 39), so this corner keeps the colour of rectangle 0.
  EXPECT_EQ(g.at(99, 39), colour_to_pixel(gradient_merge(0, 0xff, 0)));
}

TEST(Gradient, CornerKindIsDarkestAtItsCorner) {
  // Kind 11: circles about the bottom-right corner, colour 2 nearest to it.
  const TBitmap32 g = make_gradient(20, 10, 0x000000, 0xffffff, 11);
  // The merge runs from colour 2 outwards to colour 1, and the corner pixel already has fraction
  // 1/10, not 0.
  EXPECT_EQ(g.at(19, 9), colour_to_pixel(gradient_merge(0xffffff, 0x000000, 1 / 10.0)));
  EXPECT_EQ(g.at(0, 0), colour_to_pixel(0x000000));  // outside every circle: colour 1
  // With white as colour 2, brightness falls with the distance from the corner.
  EXPECT_GT(pixel_red(g.at(19, 9)), pixel_red(g.at(12, 5)));
}

TEST(Gradient, DegenerateAndUnknownKinds) {
  // At 1 x 1 there is no room for steps, yet these kinds must still give one opaque pixel.
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
    const TBitmap32 thin = make_gradient(1, 1, 0x0000ff, 0x00ff00, kind);
    ASSERT_EQ(thin.width, 1) << kind;
    EXPECT_EQ(pixel_alpha(thin.at(0, 0)), 255u) << kind;
  }
  // A one-pixel-wide double gradient has no steps: colour 1, not an undefined fraction.
  EXPECT_EQ(make_gradient(1, 3, 0x0000ff, 0x00ff00, 4).at(0, 1), colour_to_pixel(0x0000ff));
  // An unknown kind fills the bitmap with colour 1.
  EXPECT_EQ(make_gradient(3, 3, 0x0000ff, 0x00ff00, 12).pixels, std::vector<std::uint32_t>(9, colour_to_pixel(0xff)));
  EXPECT_TRUE(make_gradient(0, 3, 0, 0, 0).empty());
}

TEST(Background, SetAlphaFromAnotherOverTheCommonArea) {
  CBackground target, source;
  target.create_colour(3, 1, 0x102030);
  source.image = TBitmap32(2, 1);
  source.image.pixels = {make_pixel(255, 255, 255, 0), make_pixel(100, 50, 0, 255)};
  target.set_alpha_from(source);
  EXPECT_EQ(pixel_alpha(target.image.at(0, 0)), 255u);
  // The new alpha is the source's brightness, (100 + 50 + 0) / 765 of 255, which is 50. The
  // source's own alpha plays no part: the white pixel before it has alpha 0 and still gives 255.
  EXPECT_EQ(pixel_alpha(target.image.at(1, 0)), 255u * 150 / 765);
  // Column 2 lies beyond the two-pixel source and keeps its alpha.
  EXPECT_EQ(pixel_alpha(target.image.at(2, 0)), 255u);
  EXPECT_EQ(target.image.at(1, 0) & 0xffffffu, 0x302010u);
}

TEST(ResourceList, NumbersNamesAndEmptySlots) {
  CBackgroundList list("__newbackground");
  // Makes three slots; slot 1 is left empty to test lookups on a gap.
  list.reset(3);
  list.set(0, std::make_unique<CBackground>(), "bg_sky");
  list.set(2, std::make_unique<CBackground>(), "bg_sky");
  EXPECT_TRUE(list.exists(0));
  EXPECT_FALSE(list.exists(1));
  EXPECT_FALSE(list.exists(3));
  EXPECT_FALSE(list.exists(-1));
  EXPECT_EQ(list.get(1), nullptr);
  EXPECT_EQ(list.name(1), "<undefined>");
  EXPECT_EQ(list.name(7), "<undefined>");
  // Two slots share the name, and the lowest number wins.
  EXPECT_EQ(list.find("bg_sky"), 0);
  EXPECT_EQ(list.find("BG_SKY"), -1);
  EXPECT_EQ(list.find(""), -1);
  // Adding appends after the last slot and does not fill the gap at 1; the default name is the
  // list's prefix plus the number.
  EXPECT_EQ(list.add(std::make_unique<CBackground>()), 3);
  EXPECT_EQ(list.name(3), "__newbackground3");
  list.remove(0);
  EXPECT_FALSE(list.exists(0));
  // The removed slot no longer matches, so the search reaches the second holder of the name.
  EXPECT_EQ(list.find("bg_sky"), 2);
  EXPECT_EQ(list.add(std::make_unique<CBackground>()), 4);  // numbers are never reused
  list.drop_last();
  // Five slots become four: emptied slot 0 and the gap at 1 still count.
  EXPECT_EQ(list.count(), 4);
  CSpriteList sprites("__newsprite");
  EXPECT_EQ(sprites.add(std::make_unique<CSprite>()), 0);
  EXPECT_EQ(sprites.name(0), "__newsprite0");
}
