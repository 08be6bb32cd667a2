// The stored records of sprites and backgrounds, read into plain parts and written back,
// and the precise masks that the builder makes for sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/support_stream.h"

namespace vx {

struct RImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Bytes bgra;  // width * height * 4 when both are above 0
  bool has_pixels() const { return width > 0 && height > 0; }
};

struct RMask {
  std::int32_t width = 0, height = 0, left = 0, right = 0, bottom = 0, top = 0;
  Bytes bits;  // row by row, 0 or 1
  bool operator==(const RMask&) const = default;
};

struct RSprite {
  std::int32_t xorigin = 0, yorigin = 0;
  std::vector<RImage> images;
  bool separate = false;
  std::vector<RMask> masks;
};

// Readers throw StreamError on a wrong version word or bad sizes.
RImage read_image(CStream& s);
void write_image(CWriteStream& out, const RImage& image);
RSprite read_sprite(CStream& s);
void write_sprite(CWriteStream& out, const RSprite& sprite);
RImage read_background(CStream& s);
void write_background(CWriteStream& out, const RImage& image);

// Precise masks with an automatic box (set where alpha is above the tolerance): one per
// image with separate masks, else the first image's with every further image merged in.
std::vector<RMask> build_masks(const RSprite& sprite, int tolerance);

}  // namespace vx
