// Stream primitives of the game file, saved games and the tool's resource files:
// little-endian ints, doubles, bools, strings, raw and compressed blocks, bitmap
// records, and the unscrambling of the game file's body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using Bytes = std::vector<std::uint8_t>;

// A read past the end of a stream, or a compressed block that does not inflate.
// Raised only while loading; the loader turns it into its "corrupted" message.
struct StreamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A bitmap record as stored: width, height and width*height*4 pixel bytes
// (top row first, 4 bytes per pixel in the stored channel order).
struct RBitmapRecord {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Bytes pixels;  // empty when width * height <= 0
  bool operator==(const RBitmapRecord&) const = default;
};

// A read-only stream over an in-memory buffer. Blocks read from it are views of
// the same buffer (raw blocks) or new buffers (compressed blocks).
class CStream {
 public:
  CStream() = default;
  explicit CStream(Bytes data);
  CStream(std::shared_ptr<const Bytes> buffer, std::size_t begin, std::size_t end);

  std::int32_t read_int();
  double read_double();
  bool read_bool();  // true exactly when the stored int is > 0
  std::string read_string();
  CStream read_raw_block();
  CStream read_compressed_block();
  // bool present, then a compressed block (a Windows bitmap file). The bytes are
  // kept as stored; decoding is the picture loader's job.
  std::optional<Bytes> read_optional_picture();
  RBitmapRecord read_bitmap_record();  // throws StreamError on a wrong version word

  void read_bytes(void* out, std::size_t count);
  Bytes read_byte_vector(std::size_t count);
  void skip(std::size_t count);

  std::size_t size() const { return end_ - begin_; }
  std::size_t remaining() const { return end_ - pos_; }
  bool at_end() const { return pos_ >= end_; }
  // All bytes of the stream (from its start), for keeping a block as it is.
  Bytes contents() const;
  std::string_view view() const;

 private:
  void need(std::size_t count) const;
  std::shared_ptr<const Bytes> buffer_;
  std::size_t begin_ = 0;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// The writing counterpart: appends to a growable buffer.
class CWriteStream {
 public:
  void write_int(std::int32_t value);
  void write_double(double value);
  void write_bool(bool value);  // 1 or 0
  void write_string(std::string_view value);
  void write_raw_block(const Bytes& bytes);
  void write_compressed_block(const Bytes& bytes);
  void write_compressed_block(const CWriteStream& inner) { write_compressed_block(inner.data()); }
  void write_optional_picture(const std::optional<Bytes>& picture);
  void write_bitmap_record(const RBitmapRecord& bitmap);
  void write_bytes(const void* data, std::size_t count);

  const Bytes& data() const { return data_; }
  Bytes take() { return std::move(data_); }
  std::size_t size() const { return data_.size(); }

 private:
  Bytes data_;
};

constexpr std::int32_t kBitmapRecordVersion = 800;

// zlib (RFC 1950) helpers. inflate_bytes throws StreamError on corrupt data.
Bytes deflate_bytes(const std::uint8_t* data, std::size_t size, int level = 6);
inline Bytes deflate_bytes(const Bytes& b, int level = 6) { return deflate_bytes(b.data(), b.size(), level); }
Bytes inflate_bytes(const std::uint8_t* data, std::size_t size);

// Reads the scrambled body (counts, filler, table, filler, length, data) from the
// stream and returns the unscrambled data as a new stream.
CStream unscramble(CStream& source);
// The reverse, for the writer: writes the body with the given permutation table
// and filler counts so that unscramble() gives `plain` back.
void scramble(CWriteStream& out, const Bytes& plain, const std::uint8_t (&table)[256],
              std::int32_t filler_a, std::int32_t filler_b);

}  // namespace vx
