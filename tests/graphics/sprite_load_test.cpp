// Sprites from picture files: GIF animations frame by frame with their disposal
// methods, strips, and the preparation of loaded images.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/bitmap32_prepare.h"
#include "graphics/image_write.h"
#include "graphics/sprite_class.h"

using namespace vx;

namespace {

struct GifFrame {
  int left, top, width, height, disposal;
  int transparent;  // palette index, or -1
  std::vector<std::uint8_t> indices;
};

// A minimal GIF89a writer: a global 256-colour table, a graphic control extension per
// frame, and LZW data kept at 9-bit codes by a clear code every 200 pixels.
Bytes encode_gif(int width, int height, const std::vector<std::uint32_t>& palette, const std::vector<GifFrame>& frames) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto put16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put16(width);
  put16(height);
  out.insert(out.end(), {0xF7, 0, 0});  // global table of 256 colours
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
  }
  for (const GifFrame& f : frames) {
    const std::uint8_t flags = static_cast<std::uint8_t>(f.disposal << 2 | (f.transparent >= 0 ? 1 : 0));
    out.insert(out.end(), {0x21, 0xF9, 4, flags, 10, 0, static_cast<std::uint8_t>(f.transparent >= 0 ? f.transparent : 0), 0});
    out.push_back(0x2C);
    put16(f.left);
    put16(f.top);
    put16(f.width);
    put16(f.height);
    out.push_back(0);  // no local table, not interlaced
    out.push_back(8);  // LZW minimum code size
    Bytes data;
    std::uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
      acc |= static_cast<std::uint32_t>(c) << bits;
      bits += 9;
      while (bits >= 8) {
        data.push_back(static_cast<std::uint8_t>(acc));
        acc >>= 8;
        bits -= 8;
      }
    };
    for (std::size_t i = 0; i < f.indices.size(); ++i) {
      if (i % 200 == 0) code(256);
      code(f.indices[i]);
    }
    code(257);
    if (bits > 0) data.push_back(static_cast<std::uint8_t>(acc));
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

std::string temp_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vexlor_sprite_load_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

constexpr std::uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kWhite = 0xffffff;
constexpr std::uint32_t kCanvas = make_pixel(64, 128, 0, 255);

}  // namespace

TEST(SpriteGif, FramesFollowTheirDisposalMethods) {
  // Frame 0 fills 4 x 3 in red and is kept (disposal 1); frame 1 draws a 2 x 2 blue
  // square at (1, 1) with one transparent pixel and is not kept (disposal 0 and 2
  // both refill the canvas); frame 2 draws one white pixel at (3, 0).
  const std::vector<GifFrame> frames = {
      {0, 0, 4, 3, 1, -1, std::vector<std::uint8_t>(12, 1)},
      {1, 1, 2, 2, 0, 9, {2, 9, 2, 2}},
      {3, 0, 1, 1, 2, -1, {3}},
      {0, 0, 1, 1, 1, -1, {3}},
  };
  const Bytes gif = encode_gif(4, 3, {0, kRed, kBlue, kWhite}, frames);
  const std::string path = temp_path("anim.GIF");
  ASSERT_TRUE(write_file_bytes(path, gif));
  CSprite s;
  ASSERT_TRUE(s.load_picture_file(path, 1, false, false, 2, 1));
  std::filesystem::remove(path);
  ASSERT_EQ(s.image_count(), 4);
  EXPECT_EQ(s.xorigin, 2);
  EXPECT_EQ(s.yorigin, 1);
  const std::uint32_t red = make_pixel(255, 0, 0, 255), blue = make_pixel(0, 0, 255, 255);
  const std::uint32_t white = make_pixel(255, 255, 255, 255);
  for (const TBitmap32& image : s.images) {
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
  }
  EXPECT_EQ(s.images[0].pixels, std::vector<std::uint32_t>(12, red));
  const std::vector<std::uint32_t> second = {red, red,  red,  red,  //
                                             red, blue, red,  red,  // the transparent pixel shows frame 0
                                             red, blue, blue, red};
  EXPECT_EQ(s.images[1].pixels, second);
  std::vector<std::uint32_t> third(12, kCanvas);
  third[3] = white;
  EXPECT_EQ(s.images[2].pixels, third);
  std::vector<std::uint32_t> fourth(12, kCanvas);
  fourth[0] = white;
  EXPECT_EQ(s.images[3].pixels, fourth);
  // Default masks: shared, automatic, precise; every image is opaque.
  EXPECT_EQ(s.masks.size(), 1u);
  EXPECT_EQ(s.bbox_right, 3);
  EXPECT_EQ(s.bbox_bottom, 2);
}

TEST(SpriteGif, RemoveBackgroundAppliesPerFrame) {
  const std::vector<GifFrame> frames = {{0, 0, 3, 1, 0, -1, {1, 2, 1}}};
  const std::string path = temp_path("keyed.gif");
  ASSERT_TRUE(write_file_bytes(path, encode_gif(3, 2, {0, kRed, kBlue}, frames)));
  CSprite s;
  ASSERT_TRUE(s.load_picture_file(path, 1, true, false, 0, 0));
  std::filesystem::remove(path);
  ASSERT_EQ(s.image_count(), 1);
  // The bottom-left pixel is the canvas colour: the canvas row becomes transparent.
  EXPECT_EQ(pixel_alpha(s.images[0].at(0, 1)), 0u);
  EXPECT_EQ(s.images[0].at(1, 0), make_pixel(0, 0, 255, 255));
  EXPECT_EQ(s.images[0].at(1, 1), make_pixel(0, 0, 255, 0));  // colour fill from above
  EXPECT_EQ(s.bbox_bottom, 0);
}

TEST(SpriteStrip, WidthHundredAsThreeImages) {
  TBitmap32 strip(100, 2);
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 2; ++y) strip.at(x, y) = make_pixel(x, y, 0, 255);
  const std::string path = temp_path("strip.png");
  ASSERT_TRUE(save_png(path, strip));
  CSprite s;
  ASSERT_TRUE(s.load_picture_file(path, 3, false, false, 0, 0));
  std::filesystem::remove(path);
  ASSERT_EQ(s.image_count(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.images[k].width, 33);
    EXPECT_EQ(s.images[k].at(0, 1), make_pixel(33 * k, 1, 0, 255));
    EXPECT_EQ(s.images[k].at(32, 0), make_pixel(33 * k + 32, 0, 0, 255));
  }
  EXPECT_EQ(s.textures.size(), 3u);
  s.free_textures();
}

TEST(SpriteStrip, MissingOrUnreadableFileLeavesTheSpriteAlone) {
  CSprite s;
  s.images = {TBitmap32(2, 2)};
  const std::string path = temp_path("junk.png");
  ASSERT_TRUE(write_file_bytes(path, Bytes{1, 2, 3}));
  EXPECT_FALSE(s.load_picture_file(path, 1, false, false, 0, 0));
  EXPECT_FALSE(s.load_picture_file(temp_path("junk.gif"), 1, false, false, 0, 0));
  std::filesystem::rename(path, temp_path("junk.gif"));
  EXPECT_FALSE(s.load_picture_file(temp_path("junk.gif"), 1, false, false, 0, 0));
  std::filesystem::remove(temp_path("junk.gif"));
  EXPECT_EQ(s.image_count(), 1);
}

TEST(ImagePreparation, SmoothEdgesWorksInPlace) {
  // One transparent pixel in the middle of a 3 x 3 opaque image at alpha 40: its
  // neighbourhood drops to 8; pixels with alpha 8 are then below 32 and stay.
  TBitmap32 b(3, 3);
  for (auto& p : b.pixels) p = make_pixel(9, 9, 9, 40);
  b.at(1, 1) = 0;
  smooth_edges(b);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel_alpha(b.at(x, y)), (x == 1 && y == 1) ? 0u : 8u);

  // A pixel brought down to 0 acts as transparent when it is visited later.
  TBitmap32 row(4, 1);
  row.pixels = {0, make_pixel(1, 1, 1, 32), make_pixel(1, 1, 1, 64), make_pixel(1, 1, 1, 255)};
  smooth_edges(row);
  EXPECT_EQ(pixel_alpha(row.at(1, 0)), 0u);    // brought to 0 by x 0
  EXPECT_EQ(pixel_alpha(row.at(2, 0)), 32u);   // then x 1 counts as transparent
  EXPECT_EQ(pixel_alpha(row.at(3, 0)), 255u);  // x 2 never becomes transparent
}

TEST(ImagePreparation, ColourFillTakesLeftRightAboveBelowInThatOrder) {
  const std::uint32_t a = make_pixel(10, 0, 0, 255), b = make_pixel(0, 20, 0, 255), c = make_pixel(0, 0, 30, 255);
  TBitmap32 img(3, 3);
  img.pixels = {0, a, 0,  //
                0, 0, 0,  //
                b, 0, c};
  fill_transparent_colours(img);
  const std::uint32_t rgb = 0xffffffu;
  EXPECT_EQ(img.at(0, 0), a & rgb);  // right neighbour
  EXPECT_EQ(img.at(2, 0), a & rgb);  // left
  EXPECT_EQ(img.at(1, 1), a & rgb);  // above (left and right are transparent)
  EXPECT_EQ(img.at(0, 1), b & rgb);  // right and above are transparent (above only got a colour)
  EXPECT_EQ(img.at(2, 1), c & rgb);  // below
  EXPECT_EQ(img.at(1, 2), b & rgb);  // left
}

TEST(ImagePreparation, RemoveBackgroundKeysOnTheBottomLeftPixel) {
  const std::uint32_t key = make_pixel(5, 6, 7, 255), other = make_pixel(5, 6, 8, 255);
  TBitmap32 img(2, 2);
  img.pixels = {key, other, key, other};
  remove_background(img);
  EXPECT_EQ(img.pixels, (std::vector<std::uint32_t>{key & 0xffffffu, other, key & 0xffffffu, other}));
}
