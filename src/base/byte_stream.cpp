/*
 * Reads and writes the length-prefixed binary records through a cursor over a shared buffer. A
 * reader owns a share of the buffer and a window from begin_ to end_; pos_ moves inside it, and
 * reads go through need() before they touch memory. Raw blocks become narrower windows on the same
 * bytes, while compressed blocks and unscrambled bodies get a buffer of their own. The writer
 * appends the same layouts, so a change to one side must be made on the other.
 */
#include "base/byte_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace vx {

// buffer_ is declared before end_ and so initialized first, which lets end_ take its size after
// data has been moved away.
CStream::CStream(Bytes data)
    : buffer_(std::make_shared<const Bytes>(std::move(data))), begin_(0), pos_(0), end_(buffer_->size()) {}

CStream::CStream(std::shared_ptr<const Bytes> buffer, std::size_t begin, std::size_t end)
    : buffer_(std::move(buffer)), begin_(begin), pos_(begin), end_(end) {}

// Comparing with remaining() instead of adding count to pos_ keeps a huge count from wrapping
// around. It relies on pos_ never passing end_.
void CStream::need(std::size_t count) const {
  if (count > remaining()) throw StreamError("read beyond the end of the stream");
}

void CStream::read_bytes(void* out, std::size_t count) {
  need(count);
  // The test keeps a zero-length read from touching buffer_, which is null in a
  // default-constructed stream.
  if (count) std::memcpy(out, buffer_->data() + pos_, count);
  pos_ += count;
}

Bytes CStream::read_byte_vector(std::size_t count) {
  need(count);
  Bytes out(buffer_->begin() + static_cast<std::ptrdiff_t>(pos_),
            buffer_->begin() + static_cast<std::ptrdiff_t>(pos_ + count));
  pos_ += count;
  return out;
}

void CStream::skip(std::size_t count) {
  need(count);
  pos_ += count;
}

// Shifting the bytes together gives the same value on any host byte order: 20 03 00 00 (hex)
// becomes 0x320, which is 800. The bytes are widened to unsigned first so that the shift by 24
// cannot overflow a signed int.
std::int32_t CStream::read_int() {
  std::uint8_t b[4];
  read_bytes(b, 4);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

double CStream::read_double() {
  std::uint8_t b[8];
  read_bytes(b, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool CStream::read_bool() { return read_int() > 0; }

// A zero or negative length gives an empty string and consumes just the four length bytes. need()
// runs before the string is built, so a corrupt length throws instead of causing a large
// allocation.
std::string CStream::read_string() {
  const std::int32_t length = read_int();
  if (length <= 0) return {};
  need(static_cast<std::size_t>(length));
  std::string out(reinterpret_cast<const char*>(buffer_->data() + pos_), static_cast<std::size_t>(length));
  pos_ += static_cast<std::size_t>(length);
  return out;
}

// This stream moves past the whole block at once, so it stays in step however much of the block
// the caller reads. The block shares ownership of the buffer and may outlive this stream.
CStream CStream::read_raw_block() {
  const std::int32_t length = read_int();
  const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
  need(n);
  CStream block(buffer_, pos_, pos_ + n);
  pos_ += n;
  return block;
}

// A stored length of zero is an error here, not an empty block: inflate_bytes finds no complete
// zlib stream and throws.
CStream CStream::read_compressed_block() {
  const std::int32_t length = read_int();
  const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
  need(n);
  Bytes inflated = inflate_bytes(buffer_->data() + pos_, n);
  pos_ += n;
  return CStream(std::move(inflated));
}

std::optional<Bytes> CStream::read_optional_picture() {
  if (!read_bool()) return std::nullopt;
  return read_compressed_block().contents();
}

RBitmapRecord CStream::read_bitmap_record() {
  if (read_int() != kBitmapRecordVersion) throw StreamError("bitmap record version");
  RBitmapRecord bitmap;
  bitmap.width = read_int();
  bitmap.height = read_int();
  // The product is taken in 64 bits because two 32-bit sides can overflow an int; four times the
  // largest product still fits the unsigned comparison below.
  const std::int64_t pixels = static_cast<std::int64_t>(bitmap.width) * bitmap.height;
  if (bitmap.width > 0 && bitmap.height > 0) {
    CStream block = read_raw_block();
    // A 2 by 3 image needs 24 bytes. A longer block is accepted and its extra bytes are ignored.
    if (static_cast<std::uint64_t>(pixels) * 4 > block.size()) throw StreamError("bitmap pixels truncated");
    bitmap.pixels = block.read_byte_vector(static_cast<std::size_t>(pixels) * 4);
  } else if (pixels > 0) {
    // both negative: the product is positive but there is no image; the block is still stored
    read_raw_block();
  }
  return bitmap;
}

Bytes CStream::contents() const {
  return Bytes(buffer_ ? buffer_->begin() + static_cast<std::ptrdiff_t>(begin_) : Bytes::const_iterator{},
               buffer_ ? buffer_->begin() + static_cast<std::ptrdiff_t>(end_) : Bytes::const_iterator{});
}

// The view does not own the bytes; it is valid only while some stream still holds the buffer.
std::string_view CStream::view() const {
  if (!buffer_) return {};
  return std::string_view(reinterpret_cast<const char*>(buffer_->data() + begin_), end_ - begin_);
}

void CWriteStream::write_bytes(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  data_.insert(data_.end(), p, p + count);
}

void CWriteStream::write_int(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  write_bytes(b, 4);
}

void CWriteStream::write_double(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  write_bytes(b, 8);
}

void CWriteStream::write_bool(bool value) { write_int(value ? 1 : 0); }

void CWriteStream::write_string(std::string_view value) {
  write_int(static_cast<std::int32_t>(value.size()));
  write_bytes(value.data(), value.size());
}

void CWriteStream::write_raw_block(const Bytes& bytes) {
  write_int(static_cast<std::int32_t>(bytes.size()));
  write_bytes(bytes.data(), bytes.size());
}

void CWriteStream::write_compressed_block(const Bytes& bytes) { write_raw_block(deflate_bytes(bytes)); }

void CWriteStream::write_optional_picture(const std::optional<Bytes>& picture) {
  write_bool(picture.has_value());
  if (picture) write_compressed_block(*picture);
}

// The block is written whenever the product is positive, even for two negative sides, because
// read_bitmap_record consumes one in that case too.
void CWriteStream::write_bitmap_record(const RBitmapRecord& bitmap) {
  write_int(kBitmapRecordVersion);
  write_int(bitmap.width);
  write_int(bitmap.height);
  if (static_cast<std::int64_t>(bitmap.width) * bitmap.height > 0) write_raw_block(bitmap.pixels);
}

// compressBound gives the worst-case size, so the output always has room; compress2 then sets
// bound to the real size. Empty input still yields a valid zlib stream that inflate_bytes accepts.
Bytes deflate_bytes(const std::uint8_t* data, std::size_t size, int level) {
  uLongf bound = compressBound(static_cast<uLong>(size));
  Bytes out(bound);
  if (compress2(out.data(), &bound, data, static_cast<uLong>(size), level) != Z_OK)
    throw std::runtime_error("deflate failed");
  out.resize(bound);
  return out;
}

Bytes inflate_bytes(const std::uint8_t* data, std::size_t size) {
  // The output size is not stored, so inflation goes into a scratch buffer kept between
  // calls (its pages are already touched) and the result is copied out at its exact size.
  // A fresh, oversized buffer per block would cost a page fault and a zero fill for every
  // page of it, more than the inflation itself for large images.
  constexpr std::size_t kKeptScratch = std::size_t{32} << 20;
  thread_local Bytes scratch;
  // Starts at four times the input but at least 64 KiB, so 100 000 bytes get 400 000. Old bytes
  // stay in the scratch; only the first total_out belong to this call.
  if (scratch.size() < std::max<std::size_t>(size * 4, 1 << 16)) scratch.resize(std::max<std::size_t>(size * 4, 1 << 16));
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw StreamError("inflate init failed");
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  int rc = Z_OK;
  while (true) {
    // Growing may move the scratch, so next_out is worked out again from total_out on every pass.
    if (zs.total_out == scratch.size()) scratch.resize(scratch.size() * 2);
    zs.next_out = scratch.data() + zs.total_out;
    // avail_out is a 32-bit field, so a very large scratch is offered at most 1 GiB at a time.
    zs.avail_out = static_cast<uInt>(std::min<std::size_t>(scratch.size() - zs.total_out, 1u << 30));
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
    // Z_BUF_ERROR with input left only means that more output room is needed, so the loop
    // continues; other codes end it.
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
  }
  const std::size_t produced = zs.total_out;
  // Frees the zlib state before the throw below, so corrupt data does not leak it.
  inflateEnd(&zs);
  Bytes out;
  if (rc == Z_STREAM_END) out.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(produced));
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  if (scratch.size() > kKeptScratch) Bytes().swap(scratch);
  if (rc != Z_STREAM_END) throw StreamError("corrupt compressed block");
  return out;
}

CStream unscramble(CStream& source) {
  const std::int32_t count_a = source.read_int();
  const std::int32_t count_b = source.read_int();
  if (count_a < 0 || count_b < 0) throw StreamError("negative filler count");
  source.skip(static_cast<std::size_t>(count_a) * 4);
  std::uint8_t table[256];
  source.read_bytes(table, 256);
  source.skip(static_cast<std::size_t>(count_b) * 4);
  std::uint8_t inverse[256] = {};
  for (int k = 0; k < 256; ++k) inverse[table[k]] = static_cast<std::uint8_t>(k);
  const std::int32_t length = source.read_int();
  Bytes d = source.read_byte_vector(length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t n = d.size();
  // Runs downwards because each byte needs its predecessor still scrambled. The first byte has no
  // predecessor and is not substituted.
  for (std::size_t i = n; i-- > 1;)
    d[i] = static_cast<std::uint8_t>(inverse[d[i]] - d[i - 1] - static_cast<std::uint8_t>(i));
  // The exchanges overlap, so they must run in exactly the reverse order of those in scramble().
  for (std::size_t i = n; i-- > 0;) {
    // The partner lies table[i % 256] places back, held at 0: for i = 3 and an entry of 10, j is
    // 0.
    const std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - table[i % 256]);
    std::swap(d[i], d[static_cast<std::size_t>(j)]);
  }
  return CStream(std::move(d));
}

// The table must hold each byte value once, or the reader cannot invert it. With table[k] = k,
// plain 5, 9 is exchanged to 9, 5, then the second byte becomes 5 + 9 + 1 = 15; unscramble() turns
// 9, 15 back into 5, 9.
void scramble(CWriteStream& out, const Bytes& plain, const std::uint8_t (&table)[256], std::int32_t filler_a,
              std::int32_t filler_b) {
  Bytes d = plain;
  const std::size_t n = d.size();
  // undo the exchanges in the opposite order to the reader's second pass
  for (std::size_t i = 0; i < n; ++i) {
    const std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - table[i % 256]);
    std::swap(d[i], d[static_cast<std::size_t>(j)]);
  }
  // undo the first pass upwards, so that each byte sees its scrambled predecessor
  for (std::size_t i = 1; i < n; ++i)
    d[i] = table[static_cast<std::uint8_t>(d[i] + d[i - 1] + static_cast<std::uint8_t>(i))];
  out.write_int(filler_a);
  out.write_int(filler_b);
  // The filler values carry nothing; the reader skips them by count.
  for (std::int32_t k = 0; k < filler_a; ++k) out.write_int(k * 7919);
  out.write_bytes(table, 256);
  for (std::int32_t k = 0; k < filler_b; ++k) out.write_int(k * 104729);
  out.write_int(static_cast<std::int32_t>(n));
  out.write_bytes(d.data(), n);
}

}  // namespace vx
