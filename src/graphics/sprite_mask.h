// TMask: the collision mask of a sprite image, its building from an image (kinds,
// tolerance, bounding-box modes), the merging of masks shared by all images, and its
// stored record. The per-pixel tests live in sprite_mask_hit.h.
#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_stream.h"
#include "graphics/bitmap32.h"

namespace vx {

enum MaskKind : int { kMaskPrecise = 0, kMaskRectangle = 1, kMaskEllipse = 2, kMaskDiamond = 3 };
enum BBoxMode : int { kBBoxAutomatic = 0, kBBoxFullImage = 1, kBBoxManual = 2 };

// Bits are packed 64 to a word, one row (fixed y) after the other, with one spare
// zero word at the end of every row so that a row can be read 64 bits at any offset.
class TMask {
 public:
  TMask() = default;
  TMask(int w, int h);  // all bits false, box (0, 0, -1, -1)

  int width = 0;
  int height = 0;
  int left = 0;  // bounding box, inclusive
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool get(int x, int y) const {
    return (words_[row_index(y) + (static_cast<unsigned>(x) >> 6)] >> (x & 63)) & 1;
  }
  void set(int x, int y, bool value) {
    std::uint64_t& word = words_[row_index(y) + (static_cast<unsigned>(x) >> 6)];
    const std::uint64_t bit = std::uint64_t{1} << (x & 63);
    word = value ? (word | bit) : (word & ~bit);
  }
  // Any bit in [x, x + count) of row y, read as 64-bit words.
  std::uint64_t bits64(int y, int x) const {
    const std::uint64_t* row = words_.data() + row_index(y);
    const unsigned shift = static_cast<unsigned>(x) & 63;
    const std::uint64_t* w = row + (static_cast<unsigned>(x) >> 6);
    return shift == 0 ? w[0] : (w[0] >> shift) | (w[1] << (64 - shift));
  }
  bool any_in_row(int y, int x0, int x1) const;  // any bit set in columns x0..x1

  bool operator==(const TMask& other) const = default;

 private:
  std::size_t row_index(int y) const { return static_cast<std::size_t>(y) * stride_; }
  std::size_t stride_ = 0;  // words per row
  std::vector<std::uint64_t> words_;
};

// Settings of a mask build (the manual box is used only in manual mode).
struct RMaskSettings {
  int kind = kMaskPrecise;
  int tolerance = 0;
  int bbox_mode = kBBoxAutomatic;
  int manual_left = 0;
  int manual_top = 0;
  int manual_right = 0;
  int manual_bottom = 0;
  bool operator==(const RMaskSettings&) const = default;
};

TMask build_mask(const TBitmap32& image, const RMaskSettings& settings);
// Merges the mask of a further image into a mask shared by all images of a sprite.
void merge_mask(TMask& shared, const TMask& further, int kind);

// The stored mask: version 800, width, height, left, right, bottom, top, then
// width x height bools (y outer, x inner). False on a wrong version or a negative size.
bool read_mask_record(CStream& in, TMask& out);
void write_mask_record(CWriteStream& out, const TMask& mask);

constexpr std::int32_t kMaskRecordVersion = 800;

}  // namespace vx
