/*
 * Encodes 32-bit bitmaps as PNG or BMP in memory and writes the result to disk. Each encoder
 * builds a complete byte buffer; an empty bitmap gives an empty buffer, which write_file_bytes
 * turns into false. PNG fields are written high byte first and BMP fields low byte first, hence
 * the separate helpers.
 */
#include "graphics/image_write.h"

#include <zlib.h>

#include <fstream>

namespace vx {

namespace {

void put_be32(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_le32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_le16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Length (big-endian), type, data, CRC-32 of type and data.
void put_chunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length so that the CRC leaves it out. The type array has five elements with
  // its terminator, of which four are copied.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  put_be32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool write_file_bytes(const std::string& path, const Bytes& bytes) {
  // Refusing before the file is opened keeps an existing file from being truncated when there is
  // nothing to write.
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so a late write error, such as a full disk, shows in fail().
  file.close();
  return !file.fail();
}

Bytes encode_png(const TBitmap32& bitmap) {
  if (bitmap.empty()) return {};
  Bytes raw;
  // One filter byte plus four bytes per pixel in each row: 3 x 2 pixels take 2 * (1 + 12) = 26
  // bytes.
  raw.reserve(static_cast<std::size_t>(bitmap.height) * (1 + static_cast<std::size_t>(bitmap.width) * 4));
  for (int y = 0; y < bitmap.height; ++y) {
    raw.push_back(0);  // filter type none
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint32_t p = bitmap.at(x, y);
      raw.push_back(static_cast<std::uint8_t>(pixel_red(p)));
      raw.push_back(static_cast<std::uint8_t>(pixel_green(p)));
      raw.push_back(static_cast<std::uint8_t>(pixel_blue(p)));
      raw.push_back(static_cast<std::uint8_t>(pixel_alpha(p)));
    }
  }
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  put_be32(header, static_cast<std::uint32_t>(bitmap.width));
  put_be32(header, static_cast<std::uint32_t>(bitmap.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter 0, no interlace
  put_chunk(out, "IHDR", header);
  put_chunk(out, "IDAT", deflate_bytes(raw, Z_DEFAULT_COMPRESSION));
  put_chunk(out, "IEND", {});
  return out;
}

Bytes encode_bmp(const TBitmap32& bitmap) {
  if (bitmap.empty()) return {};
  const std::uint32_t image_size = static_cast<std::uint32_t>(bitmap.pixels.size() * 4);
  Bytes out;
  // The 54 bytes are a 14-byte file header and the 40-byte info header; a 2 x 2 bitmap gives 16
  // bytes of pixels and a 70-byte file.
  out.reserve(54 + image_size);
  out.push_back('B');
  out.push_back('M');
  put_le32(out, 54 + image_size);
  put_le32(out, 0);
  put_le32(out, 54);  // offset of the pixels
  put_le32(out, 40);  // BITMAPINFOHEADER
  put_le32(out, static_cast<std::uint32_t>(bitmap.width));
  put_le32(out, static_cast<std::uint32_t>(bitmap.height));  // positive: bottom-up rows
  put_le16(out, 1);
  put_le16(out, 32);
  put_le32(out, 0);  // BI_RGB
  put_le32(out, image_size);
  put_le32(out, 2835);  // 72 dots per inch
  put_le32(out, 2835);
  put_le32(out, 0);
  put_le32(out, 0);
  // Four-byte pixels keep each row a multiple of four bytes, so BMP's row padding isn't needed.
  for (int y = bitmap.height - 1; y >= 0; --y)
    for (int x = 0; x < bitmap.width; ++x) put_le32(out, bitmap.at(x, y));
  return out;
}

bool save_png(const std::string& path, const TBitmap32& bitmap) { return write_file_bytes(path, encode_png(bitmap)); }

bool save_bmp(const std::string& path, const TBitmap32& bitmap) { return write_file_bytes(path, encode_bmp(bitmap)); }

}  // namespace vx
