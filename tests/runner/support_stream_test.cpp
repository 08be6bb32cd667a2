/*
 * Checks that what CWriteStream writes is read back unchanged by CStream, from single values up to
 * nested blocks, bitmap records and scrambled data. Most tests write into one stream, read it in
 * the same order and then look at the result. Others write damaged data by hand and expect a
 * StreamError.
 */
#include "base/byte_stream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace vx;

TEST(SupportStream, PrimitivesRoundTripAndBoolRule) {
  CWriteStream w;
  w.write_int(-5);
  w.write_double(0.1);
  w.write_string("");
  w.write_string("abc");
  w.write_int(-1);  // a bool stored as -1
  w.write_int(7);   // a bool stored as 7
  w.write_bool(true);
  CStream r(w.data());
  EXPECT_EQ(r.read_int(), -5);
  EXPECT_EQ(r.read_double(), 0.1);
  EXPECT_EQ(r.read_string(), "");
  EXPECT_EQ(r.read_string(), "abc");
  // Only positive values read as true: -1 gives false, 7 gives true.
  EXPECT_FALSE(r.read_bool());
  EXPECT_TRUE(r.read_bool());
  // A bool takes four bytes with the low byte first, so the 1 stands four bytes before the end.
  EXPECT_EQ(w.data()[w.size() - 4], 1);
  EXPECT_TRUE(r.read_bool());
  EXPECT_TRUE(r.at_end());
  EXPECT_THROW(r.read_int(), StreamError);
}

TEST(SupportStream, LyingLengthsFailBeforeAllocating) {
  CWriteStream w;
  // The length claims 2147483647 bytes, but only the few bytes of a short string follow. Each
  // reader has to compare the length with what is left.
  w.write_int(0x7fffffff);
  w.write_string("x");
  EXPECT_THROW(CStream(w.data()).read_string(), StreamError);
  EXPECT_THROW(CStream(w.data()).read_raw_block(), StreamError);
  EXPECT_THROW(CStream(w.data()).read_compressed_block(), StreamError);
}

TEST(SupportStream, BlocksAndPictures) {
  CWriteStream inner;
  inner.write_string("inside");
  CWriteStream w;
  w.write_raw_block({});
  w.write_compressed_block(inner);
  w.write_optional_picture(std::nullopt);
  w.write_optional_picture(Bytes{'B', 'M', 1, 2});
  CStream r(w.data());
  EXPECT_TRUE(r.read_raw_block().at_end());
  EXPECT_EQ(r.read_compressed_block().read_string(), "inside");
  EXPECT_FALSE(r.read_optional_picture().has_value());
  EXPECT_EQ(*r.read_optional_picture(), (Bytes{'B', 'M', 1, 2}));
}

TEST(SupportStream, CorruptCompressedBlockThrows) {
  CWriteStream w;
  // The block's own length is correct, so the failure comes from decompressing its content.
  w.write_raw_block(Bytes{0x78, 0x9c, 0xff, 0xff, 0x00});
  EXPECT_THROW(CStream(w.data()).read_compressed_block(), StreamError);
}

TEST(SupportStream, BitmapRecordWithoutPixelsHasNoBlock) {
  CWriteStream w;
  w.write_bitmap_record({0, 5, {}});
  // With no pixels the record ends after three ints, 3 * 4 = 12 bytes.
  EXPECT_EQ(w.size(), 12u);
  w.write_bitmap_record({1, 2, Bytes(8, 3)});
  CStream r(w.data());
  EXPECT_EQ(r.read_bitmap_record(), (RBitmapRecord{0, 5, {}}));
  EXPECT_EQ(r.read_bitmap_record(), (RBitmapRecord{1, 2, Bytes(8, 3)}));
  CWriteStream bad;
  // The record's leading int is checked, and 799 is refused.
  bad.write_int(799);
  EXPECT_THROW(CStream(bad.data()).read_bitmap_record(), StreamError);
}

TEST(SupportStream, ScrambleIsUndoneByUnscramble) {
  std::mt19937 rng(7);
  std::uint8_t table[256];
  // The table must hold each byte value once, or the exchange could not be undone.
  std::iota(std::begin(table), std::end(table), 0);
  std::shuffle(std::begin(table), std::end(table), rng);
  for (std::size_t length : {0u, 1u, 2u, 255u, 256u, 1000u}) {
    Bytes plain(length);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    CWriteStream w;
    scramble(w, plain, table, 3, 5);
    CStream r(w.data());
    EXPECT_EQ(unscramble(r).contents(), plain) << length;
    EXPECT_TRUE(r.at_end());
  }
}

TEST(SupportStream, SingleByteIsOnlyExchangedWithItself) {
  std::uint8_t table[256];
  std::iota(std::begin(table), std::end(table), 0);
  // Maps 0x42 to 0xBD, so an exchange through the table would show in the result.
  std::reverse(std::begin(table), std::end(table));
  CWriteStream w;
  w.write_int(0);
  w.write_int(0);
  w.write_bytes(table, 256);
  w.write_int(1);
  const std::uint8_t byte = 0x42;
  w.write_bytes(&byte, 1);
  CStream r(w.data());
  EXPECT_EQ(unscramble(r).contents(), Bytes{0x42});
}
