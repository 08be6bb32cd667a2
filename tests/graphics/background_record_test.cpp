// The stored background record and the tool's background file.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/background_class.h"
#include "graphics/image_write.h"

using namespace vx;

namespace {

CBackground sample_background() {
  CBackground b;
  b.image = TBitmap32(3, 2);
  // The six values differ, from 0x10203040 to 0x60c12180, and their top byte is not 0, so no
  // sample pixel is transparent.
  for (std::size_t i = 0; i < b.image.pixels.size(); ++i) b.image.pixels[i] = 0x10203040u * (i + 1);
  return b;
}

}  // namespace

TEST(BackgroundRecord, RoundTripsByteForByte) {
  // The default background covers the record without pixels.
  for (const CBackground& original : {sample_background(), CBackground()}) {
    CWriteStream out;
    write_background_record(out, original);
    CStream in(out.data());
    // Reading the version moved the stream on, so a new one starts at the first byte for the full
    // read.
    EXPECT_EQ(in.read_int(), 710);
    in = CStream(out.data());
    CBackground loaded;
    ASSERT_TRUE(read_background_record(in, loaded));
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(loaded, original);
    EXPECT_EQ(loaded.texture, -1);
    CWriteStream again;
    write_background_record(again, loaded);
    EXPECT_EQ(again.data(), out.data());
  }
}

TEST(BackgroundRecord, EmptyImageHasNoPixelBlock) {
  CWriteStream out;
  write_background_record(out, CBackground());
  EXPECT_EQ(out.size(), 4u * 4);  // 710, 800, 0, 0
}

TEST(BackgroundRecord, WrongVersionsFailAndTruncationThrows) {
  CWriteStream out;
  write_background_record(out, sample_background());
  // Byte 0 lies in the first version, 710, and byte 4 in the second, 800; flipping one bit makes
  // either wrong.
  for (const std::size_t at : {std::size_t{0}, std::size_t{4}}) {
    Bytes bad = out.data();
    bad[at] ^= 1;
    CStream in(bad);
    CBackground b;
    EXPECT_FALSE(read_background_record(in, b)) << at;
  }
  // Both versions stay intact here and only pixel data is short, so the reader throws instead of
  // returning false.
  Bytes cut(out.data().begin(), out.data().end() - 1);
  CStream in(cut);
  CBackground b;
  EXPECT_THROW(read_background_record(in, b), StreamError);
}

TEST(BackgroundFile, RoundTripAndFailures) {
  // The process id keeps test runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("vexlor_back_" + std::to_string(::getpid()) + ".vxrbck");
  CBackground original = sample_background();
  original.image.at(0, 0) = 0x00123456;  // transparent: takes its right neighbour's colour
  ASSERT_TRUE(write_background_file(path, original));
  CBackground loaded;
  ASSERT_TRUE(read_background_file(path, loaded));
  // The right neighbour is 0x20406080, so the pixel comes back as 0x00406080: new colour, alpha
  // still 0.
  EXPECT_EQ(loaded.image.at(0, 0), original.image.at(1, 0) & 0xffffffu);
  EXPECT_EQ(loaded.image.at(2, 1), original.image.at(2, 1));

  // A wrong version inside the block, then a wrong magic.
  CWriteStream inner;
  inner.write_int(800);
  ASSERT_TRUE(write_resource_file(path, inner));
  EXPECT_FALSE(read_background_file(path, loaded));
  CWriteStream file;
  file.write_int(1234320);
  ASSERT_TRUE(write_file_bytes(path, file.data()));
  EXPECT_FALSE(read_background_file(path, loaded));
  std::filesystem::remove(path);
  EXPECT_FALSE(read_background_file(path, loaded));
  // The target still holds the pixels of the one good read after three failed ones: wrong version,
  // wrong magic and no file.
  EXPECT_EQ(loaded.image.at(2, 1), original.image.at(2, 1));  // unchanged by the failures
}
