// PNG files of a project: written as 8-bit RGBA or grey, read back exactly. The reader
// takes the 8-bit, non-interlaced PNGs that image editors save (grey, RGB, palette, grey
// with alpha, RGBA); anything else is refused with a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runner/support_stream.h"

namespace vx {

struct RPngImage {
  int width = 0;
  int height = 0;
  Bytes rgba;  // 4 bytes per pixel, red first, rows top to bottom
};

Bytes encode_png_rgba(int width, int height, const Bytes& rgba);
Bytes encode_png_grey(int width, int height, const Bytes& grey);
// The image, or nullopt with *error set.
std::optional<RPngImage> decode_png(const Bytes& file, std::string* error);

}  // namespace vx
