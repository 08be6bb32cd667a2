// TBitmap32: the runner's own 32-bit image with alpha, used for every sprite image,
// background, captured screen or surface and image file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_stream.h"

namespace vx {

struct RPicture;

// Pixel values: alpha << 24 | red << 16 | green << 8 | blue, so that in memory
// (little-endian) each pixel reads blue, green, red, alpha.
constexpr std::uint32_t pixel_alpha(std::uint32_t p) { return p >> 24; }
constexpr std::uint32_t pixel_red(std::uint32_t p) { return (p >> 16) & 0xff; }
constexpr std::uint32_t pixel_green(std::uint32_t p) { return (p >> 8) & 0xff; }
constexpr std::uint32_t pixel_blue(std::uint32_t p) { return p & 0xff; }
constexpr std::uint32_t make_pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | r << 16 | g << 8 | b;
}
// A game colour (red in the low byte) as an opaque pixel.
constexpr std::uint32_t colour_to_pixel(std::int32_t colour, std::uint32_t alpha = 255) {
  const auto c = static_cast<std::uint32_t>(colour);
  return make_pixel(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, alpha);
}

// The colour pictures are drawn onto before they are converted: red 254, green 255, blue 255.
constexpr std::int32_t kPictureCanvasColour = 16777214;

class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(int w, int h);  // all pixels 0; sizes below 1 give an empty bitmap

  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows top to bottom

  bool empty() const { return width <= 0 || height <= 0; }
  // Keeps nothing: allocates w x h pixels set to 0. Sizes below 1 leave the bitmap unchanged.
  void set_size(int w, int h);
  void clear();
  // set_size, then every pixel = the game colour with alpha 255.
  void fill(int w, int h, std::int32_t colour);
  // Converts a decoded picture (drawn on the picture canvas colour); a result whose
  // alpha is 0 everywhere becomes opaque.
  void from_picture(const RPicture& picture);
  // Reads a picture file through the platform's picture loader; false when unreadable.
  bool load_picture_file(const std::string& path);

  std::uint32_t get_pixel(int x, int y) const;
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // Copies the w x h rectangle at (sx, sy) of src to (dx, dy); both rectangles are
  // clipped to their bitmaps, a negative offset shifting the other side.
  void copy_rect(const TBitmap32& src, int sx, int sy, int w, int h, int dx, int dy);
  // The bitmap resized to w x h, each pixel averaging factor x factor samples.
  TBitmap32 resized(int w, int h, int factor) const;
  // Every alpha set to 255 (captured images and files written as opaque).
  void make_opaque();
  // If every pixel has alpha 0, every alpha becomes 255.
  void opaque_if_no_alpha();

  bool operator==(const TBitmap32&) const = default;
};

// The image record: version 800, width, height, and when width x height >= 1 a pixel
// block (byte length, then at least width x height x 4 bytes). False on a wrong
// version; a truncated record raises StreamError.
bool read_image_record(CStream& in, TBitmap32& out);
void write_image_record(CWriteStream& out, const TBitmap32& bitmap);

constexpr std::int32_t kImageRecordVersion = 800;

// The tool's resource files (sprites, backgrounds): magic, then one compressed block.
constexpr std::int32_t kResourceFileMagic = 1234321;
// The compressed block inside such a file's bytes; nothing when they are corrupt or
// have a wrong magic.
std::optional<CStream> read_resource_data(const Bytes& file);
// The bytes of such a file holding `block`, and writing them.
Bytes resource_file_bytes(const Bytes& block);
bool write_resource_file(const std::string& path, const CWriteStream& block);

}  // namespace vx
