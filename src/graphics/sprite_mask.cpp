/*
 * Turns the alpha of an image into a packed bit mask with a bounding box, and merges, reads and
 * writes such masks. build_mask first settles the box from the box mode, then sets bits inside it,
 * either pixel by pixel or as a shape fitted to the box by fill_shape. merge_mask widens the box
 * of a shared mask and, for shapes, draws the shape again in the wider box. Records hold the
 * finished bits and box, so reading one needs neither the image nor the settings.
 */
#include "graphics/sprite_mask.h"

#include <algorithm>
#include <cmath>

namespace vx {

TMask::TMask(int w, int h) {
  if (w < 1 || h < 1) return;
  width = w;
  height = h;
  // Words for the width rounded up, plus the spare one: widths 1 to 64 take 2 words and 65 takes
  // 3. bits64 reads the word after the current one when its offset is not a multiple of 64.
  stride_ = (static_cast<std::size_t>(w) + 63) / 64 + 1;
  words_.assign(stride_ * static_cast<std::size_t>(h), 0);
}

bool TMask::any_in_row(int y, int x0, int x1) const {
  for (int x = x0; x <= x1; x += 64) {
    std::uint64_t bits = bits64(y, x);
    const int n = x1 - x + 1;
    // Cuts off columns past x1 in the last step: for 10..80 the second read starts at 74 and keeps
    // 7 bits. The test also avoids a shift by 64, which is undefined.
    if (n < 64) bits &= (std::uint64_t{1} << n) - 1;
    if (bits) return true;
  }
  return false;
}

namespace {

// Sets the bits of a rectangle, ellipse or diamond inside the box (left..right, top..bottom),
// limited to the mask; bits of the box outside the shape are cleared.
void fill_shape(TMask& mask, int kind, int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0), x1 = std::min(right, mask.width - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, mask.height - 1);
  // The centre and radii come from the box before limiting, so a shape reaching past the mask is
  // cut, not squeezed. The extra 0.5 measures to the outer pixel edges: box 0..3 gives centre 1.5
  // and radius 2, so in a 4 by 4 ellipse the corner scores 1.125 and stays out, while (1, 0)
  // scores 0.625 and is in.
  const double cx = (left + right) / 2.0, rx = cx - left + 0.5;
  const double cy = (top + bottom) / 2.0, ry = cy - top + 0.5;
  // An inverted box gives radii of zero or less, which would make the divisions below meaningless.
  if (kind != kMaskRectangle && !(rx > 0 && ry > 0)) return;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      bool inside = false;
      if (kind == kMaskRectangle) {
        inside = true;
      } else if (kind == kMaskEllipse) {
        const double ex = (x - cx) / rx, ey = (y - cy) / ry;
        inside = ex * ex + ey * ey < 1;
      } else if (kind == kMaskDiamond) {
        inside = std::abs(x - cx) / rx + std::abs(y - cy) / ry < 1;
      }
      mask.set(x, y, inside);
    }
  }
}

}  // namespace

TMask build_mask(const TBitmap32& image, const RMaskSettings& settings) {
  TMask mask(image.width, image.height);
  const int w = mask.width, h = mask.height;
  // Strictly greater, so with tolerance 0 an alpha of 1 already counts.
  const auto opaque = [&](int x, int y) { return static_cast<int>(pixel_alpha(image.at(x, y))) > settings.tolerance; };
  switch (settings.bbox_mode) {
    case kBBoxFullImage:
      mask.left = 0, mask.top = 0, mask.right = w - 1, mask.bottom = h - 1;
      break;
    case kBBoxManual:
      mask.left = std::max(settings.manual_left, 0);
      mask.top = std::max(settings.manual_top, 0);
      mask.right = std::min(settings.manual_right, w - 1);
      mask.bottom = std::min(settings.manual_bottom, h - 1);
      break;
    default:  // automatic; an image without a counted pixel keeps this inverted box
      mask.left = w - 1, mask.top = h - 1, mask.right = 0, mask.bottom = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (opaque(x, y)) {
            mask.left = std::min(mask.left, x);
            mask.right = std::max(mask.right, x);
            mask.top = std::min(mask.top, y);
            mask.bottom = std::max(mask.bottom, y);
          }
      break;
  }
  if (settings.kind == kMaskPrecise) {
    for (int y = std::max(mask.top, 0); y <= std::min(mask.bottom, h - 1); ++y)
      for (int x = std::max(mask.left, 0); x <= std::min(mask.right, w - 1); ++x)
        if (opaque(x, y)) mask.set(x, y, true);
  } else {
    fill_shape(mask, settings.kind, mask.left, mask.top, mask.right, mask.bottom);
  }
  return mask;
}

void merge_mask(TMask& shared, const TMask& further, int kind) {
  shared.left = std::min(shared.left, further.left);
  shared.top = std::min(shared.top, further.top);
  shared.right = std::max(shared.right, further.right);
  shared.bottom = std::max(shared.bottom, further.bottom);
  if (kind == kMaskPrecise) {
    const int w = std::min(shared.width, further.width), h = std::min(shared.height, further.height);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (further.get(x, y)) shared.set(x, y, true);
  } else {
    // Two ellipses or diamonds together do not form one, so the shape is drawn afresh, clearing
    // old bits that fall outside it.
    fill_shape(shared, kind, shared.left, shared.top, shared.right, shared.bottom);
  }
}

bool read_mask_record(CStream& in, TMask& out) {
  if (in.read_int() != kMaskRecordVersion) return false;
  const std::int32_t w = in.read_int();
  const std::int32_t h = in.read_int();
  const std::int32_t left = in.read_int();
  const std::int32_t right = in.read_int();
  const std::int32_t bottom = in.read_int();
  const std::int32_t top = in.read_int();
  if (w < 0 || h < 0) return false;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Checked before the mask is allocated, so an oversized record fails early. Each bool counts as
  // 4 bytes: 100 by 100 needs 40000. Dividing the remainder avoids overflow in the product.
  if (count > in.remaining() / 4) throw StreamError("mask bits truncated");
  out = TMask(w, h);
  out.left = left, out.top = top, out.right = right, out.bottom = bottom;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.set(x, y, in.read_bool());
  return true;
}

void write_mask_record(CWriteStream& out, const TMask& mask) {
  out.write_int(kMaskRecordVersion);
  out.write_int(mask.width);
  out.write_int(mask.height);
  out.write_int(mask.left);
  out.write_int(mask.right);
  out.write_int(mask.bottom);
  out.write_int(mask.top);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) out.write_bool(mask.get(x, y));
}

}  // namespace vx
