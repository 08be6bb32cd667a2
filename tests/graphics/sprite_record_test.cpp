// The stored sprite record of the game file and the tool's sprite file.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/sprite_class.h"

using namespace vx;

namespace {

// Builds small sprites, writes them as records in memory or as files in the temporary directory,
// and reads them back to compare pixels, masks, origins and bytes. The helpers chain: one-dot
// images go into a sprite, its masks are built, and only then is the record written, because the
// record carries the masks. Other cases assemble or damage the bytes by hand to reach states the
// writer does not give. The record stores masks as they are, while the file stores the settings
// and rebuilds the masks on reading.
TBitmap32 image_with_dot(int w, int h, int x, int y) {
  TBitmap32 b(w, h);
  b.at(x, y) = make_pixel(200, 100, 50, 255);
  return b;
}

// The dots sit at (1,1) and (4,3), so the two images differ and a mixed-up order shows in the
// comparison.
CSprite two_image_sprite(bool separate) {
  CSprite s;
  s.images = {image_with_dot(6, 5, 1, 1), image_with_dot(6, 5, 4, 3)};
  s.xorigin = 3;
  s.yorigin = -2;
  s.build_masks(separate, RMaskSettings{});
  return s;
}

CWriteStream record_of(const CSprite& s) {
  CWriteStream out;
  write_sprite_record(out, s);
  return out;
}

}  // namespace

TEST(SpriteRecord, RoundTripsByteForByte) {
  for (const bool separate : {false, true}) {
    const CSprite original = two_image_sprite(separate);
    const CWriteStream written = record_of(original);
    CStream in(written.data());
    CSprite loaded;
    ASSERT_TRUE(read_sprite_record(in, loaded));
    // The reader must use up exactly what the writer produced, or whatever follows a record in a
    // larger stream would be read from the wrong place.
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(loaded, original);
    // Sprite equality leaves textures out, so they get their own check: a loaded sprite has one
    // slot per image, each -1 until textures are built.
    EXPECT_EQ(loaded.textures, (std::vector<int>{-1, -1}));
    EXPECT_EQ(record_of(loaded).data(), written.data());
  }
}

TEST(SpriteRecord, LayoutOfTheStoredFields) {
  CSprite s;
  s.images = {image_with_dot(2, 1, 0, 0)};
  s.xorigin = 7;
  s.yorigin = 8;
  s.build_masks(false, RMaskSettings{});
  CStream in(record_of(s).data());
  EXPECT_EQ(in.read_int(), 800);
  EXPECT_EQ(in.read_int(), 7);
  EXPECT_EQ(in.read_int(), 8);
  EXPECT_EQ(in.read_int(), 1);
  EXPECT_EQ(in.read_int(), 800);  // image version, width, height, pixel block
  EXPECT_EQ(in.read_int(), 2);
  EXPECT_EQ(in.read_int(), 1);
  CStream pixels = in.read_raw_block();
  // The length 8 is given because the bytes contain zeros; without it the view would end after the
  // first pixel. The dot (200, 100, 50, 255) is stored as 50, 100, 200, 255.
  EXPECT_EQ(pixels.view(), std::string_view("\x32\x64\xc8\xff\0\0\0\0", 8));  // blue, green, red, alpha
  EXPECT_FALSE(in.read_bool());                                              // separate masks
  EXPECT_EQ(in.read_int(), 800);
  // width, height, left, right, bottom, top
  for (int expected : {2, 1, 0, 0, 0, 0}) EXPECT_EQ(in.read_int(), expected);
  // One bool per mask pixel follows the box: the dot at (0,0) is solid, the empty pixel at (1,0)
  // is not.
  EXPECT_TRUE(in.read_bool());
  EXPECT_FALSE(in.read_bool());
  EXPECT_TRUE(in.at_end());
}

TEST(SpriteRecord, BoundingBoxComesFromTheStoredMasks) {
  CWriteStream out;
  out.write_int(800);
  out.write_int(0);
  out.write_int(0);
  out.write_int(2);
  for (int i = 0; i < 2; ++i) write_image_record(out, TBitmap32(4, 4));
  // With separate masks the reader expects one mask per image, so two follow.
  out.write_bool(true);
  // Stored boxes that no rebuild would give: they are taken as they are.
  const int boxes[2][4] = {{1, 2, 3, 0}, {2, 3, 2, 1}};  // left, right, bottom, top
  for (const auto& box : boxes) {
    out.write_int(800);
    out.write_int(4);
    out.write_int(4);
    for (int v : box) out.write_int(v);
    // Bools run row by row, so index 5 in a mask 4 wide is x 1, y 1. In the second mask that pixel
    // lies outside the stored box, which starts at left 2.
    for (int i = 0; i < 16; ++i) out.write_bool(i == 5);
  }
  CStream in(out.data());
  CSprite s;
  ASSERT_TRUE(read_sprite_record(in, s));
  ASSERT_EQ(s.masks.size(), 2u);
  EXPECT_TRUE(s.masks[0].get(1, 1));
  EXPECT_FALSE(s.masks[0].get(2, 1));
  // The sprite's box is the union of the stored ones: left min(1,2), right max(2,3), top min(0,1),
  // bottom max(3,2).
  EXPECT_EQ(s.bbox_left, 1);
  EXPECT_EQ(s.bbox_right, 3);
  EXPECT_EQ(s.bbox_top, 0);
  EXPECT_EQ(s.bbox_bottom, 3);
}

TEST(SpriteRecord, WrongVersionWordsFailAndTruncationThrows) {
  const Bytes good = record_of(two_image_sprite(true)).data();
  // Offsets of the sprite version, the first image version and the first mask version.
  const std::size_t image_version = 16;
  // Sixteen bytes of sprite fields come first. An image takes 12 for version and size, 4 for the
  // block length and 120 for pixels, 136 in all; after two of them and the 4-byte bool the first
  // mask starts at 292.
  const std::size_t first_image_size = 12 + 4 + 6 * 5 * 4;
  const std::size_t mask_version = image_version + 2 * first_image_size + 4;
  for (const std::size_t at : {std::size_t{0}, image_version, mask_version}) {
    Bytes bad = good;
    bad[at] ^= 1;
    CStream in(bad);
    CSprite s;
    EXPECT_FALSE(read_sprite_record(in, s)) << at;
  }
  // The cuts fall inside the first word, four bytes into the first image's pixels, and one byte
  // before the end.
  for (const std::size_t cut : {std::size_t{3}, image_version + 20, good.size() - 1}) {
    CStream in(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    CSprite s;
    EXPECT_THROW(read_sprite_record(in, s), StreamError) << cut;
  }
}

TEST(SpriteRecord, SpriteWithoutImagesStoresNoMasks) {
  CSprite s;
  s.build_masks(false, RMaskSettings{});
  const CWriteStream written = record_of(s);
  // Five words: version, both origins, an image count of 0 and the separate flag, with no mask
  // after it.
  EXPECT_EQ(written.size(), 5u * 4);
  CStream in(written.data());
  CSprite loaded;
  ASSERT_TRUE(read_sprite_record(in, loaded));
  EXPECT_EQ(loaded.image_count(), 0);
  EXPECT_EQ(loaded.width(), 1);
  EXPECT_EQ(loaded.height(), 1);
  EXPECT_EQ(loaded.mask(0), nullptr);
  EXPECT_EQ(loaded.bbox_right, 0);
}

TEST(SpriteFile, RoundTripRebuildsMasksFromTheSettings) {
  CSprite original = two_image_sprite(true);
  original.images[1].at(0, 0) = make_pixel(9, 9, 9, 0);  // transparent, gets a neighbour's colour
  original.images[1].at(1, 0) = make_pixel(1, 2, 3, 255);
  const auto path = std::filesystem::temp_directory_path() / ("vexlor_sprite_" + std::to_string(::getpid()) + ".vxrspr");
  RMaskSettings settings;
  settings.kind = kMaskRectangle;
  settings.bbox_mode = kBBoxManual;
  // The box asks for rows 0 to 9 of an image 5 high, so the bottom must come back as 4.
  settings.manual_left = 1, settings.manual_top = 0, settings.manual_right = 2, settings.manual_bottom = 9;
  ASSERT_TRUE(write_sprite_file(path, original, true, settings));
  CSprite loaded;
  ASSERT_TRUE(read_sprite_file(path, loaded));
  std::filesystem::remove(path);
  EXPECT_EQ(loaded.xorigin, 3);
  EXPECT_EQ(loaded.yorigin, -2);
  ASSERT_EQ(loaded.image_count(), 2);
  EXPECT_EQ(loaded.images[0].at(1, 1), original.images[0].at(1, 1));
  EXPECT_EQ(loaded.images[0].at(0, 1), make_pixel(200, 100, 50, 0));  // colour fill of a transparent pixel
  EXPECT_EQ(loaded.images[1].at(0, 0), make_pixel(1, 2, 3, 0));
  ASSERT_TRUE(loaded.separate_masks);
  ASSERT_EQ(loaded.masks.size(), 2u);
  EXPECT_EQ(loaded.masks[0].left, 1);
  EXPECT_EQ(loaded.masks[0].right, 2);
  EXPECT_EQ(loaded.masks[0].bottom, 4);  // the manual box is cut to the image
  // The second image has no dot at (2,4), so a solid pixel there comes from the rectangle and not
  // from alpha. Column 3 is just past the right edge.
  EXPECT_TRUE(loaded.masks[1].get(2, 4));
  EXPECT_FALSE(loaded.masks[1].get(3, 4));
}

TEST(SpriteFile, MissingWrongMagicOrCorruptFileFails) {
  const auto path = std::filesystem::temp_directory_path() / ("vexlor_badsprite_" + std::to_string(::getpid()));
  CSprite s = two_image_sprite(false);
  // The same sprite is passed to every failing read, and the final comparison shows that a failed
  // read leaves its target as it was.
  const CSprite before = s;
  EXPECT_FALSE(read_sprite_file(path.string() + ".missing", s));
  for (const Bytes& content : {Bytes{1, 2, 3, 4, 0, 0, 0, 0}, Bytes{0x91, 0xD5, 0x12, 0x00, 5, 0, 0, 0, 1, 2}}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    EXPECT_FALSE(read_sprite_file(path, s));
  }
  std::filesystem::remove(path);
  EXPECT_EQ(s, before);
}
