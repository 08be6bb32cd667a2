// Image files: the PNG and BMP writers read back through the platform picture loader,
// the PNG layout itself, and the conversion rules of loaded pictures.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "graphics/bitmap32.h"
#include "graphics/image_write.h"
#include "platform/picture_loader.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace vx;

namespace {

// Pixels where x + y divides by 3 have alpha 0 but mostly keep a colour, so a round trip also
// shows whether hidden colour survives. The others have alpha 40 + 20x, which is 240 at x = 10 and
// would pass 255 at x = 11, so keep the width at 11 or less.
TBitmap32 test_pattern(int w, int h) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.at(x, y) = make_pixel((x * 37) & 255, (y * 53) & 255, (x * y * 11) & 255, (x + y) % 3 == 0 ? 0 : 40 + x * 20);
  return b;
}

// PNG stores numbers with the high byte first. The bytes are widened before the shift because a
// byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

std::filesystem::path temp_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vexlor_bitmap_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(ImageWrite, PngChunksAreWellFormedWithValidCrcs) {
  const Bytes png = encode_png(test_pattern(5, 3));
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GT(png.size(), 8u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  std::vector<std::string> types;
  // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data and
  // a 4-byte CRC, so it takes 12 bytes more than its data.
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the size 4 + length.
    const uLong crc = crc32(0L, &png[at + 4], 4 + length);
    EXPECT_EQ(be32(png, at + 8 + length), crc) << types.back();
    if (types.back() == "IHDR") {
      EXPECT_EQ(length, 13u);
      EXPECT_EQ(be32(png, at + 8), 5u);
      EXPECT_EQ(be32(png, at + 12), 3u);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
      // Compression, filter and interlace methods, which must all be 0 here.
      EXPECT_EQ(png[at + 18] | png[at + 19] | png[at + 20], 0);
    }
    if (types.back() == "IDAT") {
      // One zlib stream of the rows, each a filter byte 0 then RGBA.
      Bytes raw = inflate_bytes(&png[at + 8], length);
      // Three rows of 1 + 5 * 4 = 21 bytes make 63, so the second row's filter byte is at index
      // 21.
      ASSERT_EQ(raw.size(), 3u * (1 + 5 * 4));
      EXPECT_EQ(raw[0], 0);
      EXPECT_EQ(raw[21], 0);
    }
    if (types.back() == "IEND") {
      EXPECT_EQ(length, 0u);
    }
    at += 12 + length;
  }
  // Ending exactly at the size shows that no chunk is cut short and no bytes trail the last one.
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(ImageWrite, PngAndBmpRoundTripThroughThePictureLoader) {
  const TBitmap32 original = test_pattern(7, 4);
  for (const bool png : {true, false}) {
    SCOPED_TRACE(png ? "png" : "bmp");
    const auto path = temp_file(png ? "rt.png" : "rt.bmp");
    ASSERT_TRUE(png ? save_png(path, original) : save_bmp(path, original));
    const auto picture = load_picture(path);
    // Removed before the checks, so a failed ASSERT leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 7);
    ASSERT_EQ(picture->height, 4);
    EXPECT_TRUE(picture->has_alpha);
    // Compares whole pixels, so the colour under alpha 0 must survive in both formats.
    EXPECT_EQ(picture->pixels, original.pixels);
  }
}

TEST(ImageWrite, EmptyBitmapOrUnwritablePathFails) {
  EXPECT_FALSE(save_png(temp_file("empty.png"), TBitmap32()));
  // Refusing an empty bitmap must not leave an empty file at the path.
  EXPECT_FALSE(std::filesystem::exists(temp_file("empty.png")));
  EXPECT_FALSE(save_png("/nonexistent-dir/x.png", test_pattern(2, 2)));
  EXPECT_FALSE(save_bmp("/nonexistent-dir/x.bmp", test_pattern(2, 2)));
}

TEST(PictureLoader, ScreenSaveStylePngIsFullyOpaque) {
  TBitmap32 shot = test_pattern(6, 6);
  // The pattern has alpha 0 at (0, 0) among others, so the check below depends on this call.
  shot.make_opaque();
  const Bytes png = encode_png(shot);
  const auto picture = decode_picture(png.data(), png.size());
  ASSERT_TRUE(picture);
  for (std::uint32_t p : picture->pixels) EXPECT_EQ(pixel_alpha(p), 255u);
}

TEST(PictureLoader, ConversionKeepsAlphaAndShowsTheCanvasWhereTransparent) {
  TBitmap32 source = test_pattern(4, 4);
  const Bytes png = encode_png(source);
  TBitmap32 converted;
  converted.from_picture(*decode_picture(png.data(), png.size()));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t p = source.at(x, y);
      // Pixel (0, 0) has alpha 0 and turns into the canvas colour with alpha 0, while (1, 0) with
      // alpha 60 comes through unchanged.
      const std::uint32_t expected = pixel_alpha(p) == 0 ? make_pixel(254, 255, 255, 0) : p;
      EXPECT_EQ(converted.at(x, y), expected) << x << "," << y;
    }
}

// Unlike the mixed picture above, where alpha 0 stays, a picture with alpha 0 throughout gets
// alpha 255 throughout.
TEST(PictureLoader, AllTransparentPictureBecomesOpaque) {
  TBitmap32 source(3, 2);
  for (auto& p : source.pixels) p = make_pixel(10, 20, 30, 0);
  const Bytes png = encode_png(source);
  TBitmap32 converted;
  converted.from_picture(*decode_picture(png.data(), png.size()));
  for (std::uint32_t p : converted.pixels) EXPECT_EQ(pixel_alpha(p), 255u);
}

TEST(PictureLoader, JpegLoadsOpaque) {
  std::vector<std::uint8_t> rgb(16 * 8 * 3);
  // The product wraps at 256: i = 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  const auto path = temp_file("pic.jpg");
  ASSERT_TRUE(stbi_write_jpg(path.c_str(), 16, 8, 3, rgb.data(), 90));
  TBitmap32 loaded;
  ASSERT_TRUE(loaded.load_picture_file(path));
  std::filesystem::remove(path);
  EXPECT_EQ(loaded.width, 16);
  EXPECT_EQ(loaded.height, 8);
  // JPEG is lossy, so only the size and alpha are compared, not the colours.
  for (std::uint32_t p : loaded.pixels) EXPECT_EQ(pixel_alpha(p), 255u);
}

TEST(PictureLoader, MissingOrGarbageFileFails) {
  TBitmap32 b;
  EXPECT_FALSE(b.load_picture_file(temp_file("missing.png")));
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(decode_picture(junk, sizeof junk));
  EXPECT_FALSE(decode_gif(junk, sizeof junk));
}
