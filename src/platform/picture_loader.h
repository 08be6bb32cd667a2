// The platform's picture loader: decodes BMP, JPEG, GIF, PNG (and the other formats
// of its image library) into 32-bit pixels, and GIF animations into their raw frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// A decoded picture. Pixels as in TBitmap32 (alpha << 24 | red << 16 | green << 8 | blue).
struct RPicture {
  int width = 0;
  int height = 0;
  bool has_alpha = false;  // the file carries transparency (alpha channel or transparent colour)
  std::vector<std::uint32_t> pixels;
};

// One frame of a GIF animation as stored: its rectangle inside the logical screen, its
// pixels (alpha 0 where the frame is transparent) and its disposal method (0 to 3).
struct RGifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int disposal = 0;
  std::vector<std::uint32_t> pixels;
};

struct RGifAnimation {
  int width = 0;  // the logical screen
  int height = 0;
  std::vector<RGifFrame> frames;
};

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path);

std::optional<RPicture> decode_picture(const std::uint8_t* data, std::size_t size);
std::optional<RPicture> load_picture(const std::string& path);
std::optional<RGifAnimation> decode_gif(const std::uint8_t* data, std::size_t size);
std::optional<RGifAnimation> load_gif(const std::string& path);

}  // namespace vx
