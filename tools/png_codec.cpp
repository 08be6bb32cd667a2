/*
 * Turns rows of pixels into PNG files and back, with zlib doing the compression. Both public
 * encoders share one routine that emits the chunks in order and leaves the rows unfiltered.
 * Decoding runs in stages: collect the chunks, inflate the joined image data, undo the row
 * filters, then widen each pixel to RGBA. A refusal at any stage returns nullopt, and sets the
 * message if the caller passed a string for it.
 */
#include "png_codec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace vx {

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void put_be32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

std::uint32_t get_be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The length counts the data alone, but the CRC covers type and data, so start is taken after the
// length is written. IEND thus has length 0 and a CRC over its 4 type bytes.
void put_chunk(Bytes& out, const char* type, const Bytes& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

Bytes encode(int width, int height, int channels, std::uint8_t colour_type, const Bytes& pixels) {
  Bytes out(kSignature, kSignature + 8);
  Bytes header;
  put_be32(header, static_cast<std::uint32_t>(width));
  put_be32(header, static_cast<std::uint32_t>(height));
  // Bit depth, colour type, then compression, filter method and interlace: together with the two
  // sizes, the 13 bytes decode_png expects.
  header.insert(header.end(), {8, colour_type, 0, 0, 0});
  put_chunk(out, "IHDR", header);
  const std::size_t row = static_cast<std::size_t>(width) * channels;
  Bytes raw;
  raw.reserve((row + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Each row begins with its filter type, 0 for none, so a row of 3 RGBA pixels takes 13 bytes
    // instead of 12.
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * y),
               pixels.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
  }
  put_chunk(out, "IDAT", deflate_bytes(raw, 9));
  put_chunk(out, "IEND", {});
  return out;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties must go
// to a, then b, to match PNG encoders: for 6, 12, 10 the target is 8, a and c are both 2 away, and
// 6 wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

Bytes encode_png_rgba(int width, int height, const Bytes& rgba) { return encode(width, height, 4, 6, rgba); }
Bytes encode_png_grey(int width, int height, const Bytes& grey) { return encode(width, height, 1, 0, grey); }

std::optional<RPngImage> decode_png(const Bytes& file, std::string* error) {
  auto fail = [&](const char* message) -> std::optional<RPngImage> {
    if (error) *error = message;
    return std::nullopt;
  };
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return fail("not a PNG file");
  int width = 0, height = 0, colour_type = -1;
  Bytes idat, palette, transparency;
  std::size_t pos = 8;
  // Length, type and CRC take 12 bytes beside the data. This condition also keeps the subtraction
  // in the length check from wrapping.
  while (pos + 12 <= file.size()) {
    const std::uint32_t length = get_be32(&file[pos]);
    if (length > file.size() - pos - 12) return fail("truncated PNG file");
    const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    const std::uint8_t* data = &file[pos + 8];
    if (type == "IHDR" && length >= 13) {
      width = static_cast<int>(get_be32(data));
      height = static_cast<int>(get_be32(data + 4));
      if (data[8] != 8) return fail("only 8-bit PNG images are read; save it with 8 bits per channel");
      if (data[12] != 0) return fail("interlaced PNG images are not read; save it without interlacing");
      colour_type = data[9];
    } else if (type == "PLTE") {
      palette.assign(data, data + length);
    } else if (type == "tRNS") {
      transparency.assign(data, data + length);
    } else if (type == "IDAT") {
      // The image data may be split at any byte; only the joined pieces form one zlib stream.
      idat.insert(idat.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    pos += 12 + length;
  }
  // Bytes per pixel by colour type, 0 for numbers PNG leaves undefined. Type 3 has 1 byte, a
  // palette index. Without a header chunk colour_type is still -1 and is refused here.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  if (colour_type < 0 || colour_type > 6 || kChannels[colour_type] == 0) return fail("unsupported PNG colour type");
  // A stored size of 2^31 or more became negative in the cast to int, so the lower bound catches
  // it too.
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return fail("bad PNG image size");
  const int channels = kChannels[colour_type];
  const std::size_t row = static_cast<std::size_t>(width) * channels;
  Bytes raw;
  try {
    raw = inflate_bytes(idat.data(), idat.size());
  } catch (const StreamError&) {
    return fail("corrupt PNG image data");
  }
  if (raw.size() < (row + 1) * height) return fail("truncated PNG image data");
  Bytes pixels(row * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[(row + 1) * y];
    const std::uint8_t* in = &raw[(row + 1) * y + 1];
    std::uint8_t* out = &pixels[row * y];
    const std::uint8_t* up = y ? out - row : nullptr;
    for (std::size_t i = 0; i < row; ++i) {
      // Neighbours outside the image count as 0. a and c lie a whole pixel back, so in an RGB row
      // byte 3 is predicted from byte 0, red from red. All three come from decoded output, hence
      // the order left to right, top to bottom.
      const int a = i >= static_cast<std::size_t>(channels) ? out[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
      int v = in[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += paeth(a, b, c); break;
        default: return fail("corrupt PNG filter");
      }
      // Sums wrap at 256: 250 with a left neighbour of 10 is stored as 4.
      out[i] = static_cast<std::uint8_t>(v);
    }
  }
  RPngImage image{width, height, Bytes(static_cast<std::size_t>(width) * height * 4)};
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
    const std::uint8_t* s = &pixels[p * channels];
    std::uint8_t* d = &image.rgba[p * 4];
    switch (colour_type) {
      case 0: d[0] = d[1] = d[2] = s[0]; d[3] = 255; break;
      case 2: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
      case 3:
        // Tests the last byte of the entry: with a 6-byte palette, index 1 ends at byte 5 and
        // passes, index 2 would need byte 8.
        if (static_cast<std::size_t>(s[0]) * 3 + 2 >= palette.size()) return fail("PNG palette index out of range");
        d[0] = palette[s[0] * 3]; d[1] = palette[s[0] * 3 + 1]; d[2] = palette[s[0] * 3 + 2];
        // The transparency list may be shorter than the palette; entries beyond it are opaque.
        d[3] = s[0] < transparency.size() ? transparency[s[0]] : 255;
        break;
      case 4: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
      default: std::memcpy(d, s, 4); break;
    }
  }
  return image;
}

}  // namespace vx
