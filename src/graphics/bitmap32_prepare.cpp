/*
 * Edits images in place through the alpha byte of their pixels. prepare_image runs keying, edge
 * smoothing and colour filling in that order, because each step looks at the alpha the one before
 * it left behind. set_alpha_from is separate and scales one image's alpha by the brightness of
 * another.
 */
#include "graphics/bitmap32_prepare.h"

#include <algorithm>

namespace vx {

void remove_background(TBitmap32& image) {
  if (image.empty()) return;
  // Alpha is left out of the comparison, so a half-transparent pixel of the key colour is cleared
  // too.
  const std::uint32_t key = image.at(0, image.height - 1) & 0xffffffu;
  for (auto& p : image.pixels)
    if ((p & 0xffffffu) == key) p &= 0xffffffu;
}

void smooth_edges(TBitmap32& image) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (pixel_alpha(image.at(x, y)) != 0) continue;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, image.height - 1); ++ny)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, image.width - 1); ++nx) {
          std::uint32_t& p = image.at(nx, ny);
          // The test keeps the subtraction from borrowing below 0. A pixel with three transparent
          // neighbours drops from 255 to 159; one that reaches 0 before the scan gets to it counts
          // as transparent itself.
          if (pixel_alpha(p) >= 32) p -= std::uint32_t{32} << 24;
        }
    }
  }
}

void fill_transparent_colours(TBitmap32& image) {
  const auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && pixel_alpha(image.at(x, y)) != 0;
  };
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t& p = image.at(x, y);
      if (pixel_alpha(p) != 0) continue;
      if (opaque(x - 1, y))
        p = image.at(x - 1, y);
      else if (opaque(x + 1, y))
        p = image.at(x + 1, y);
      else if (opaque(x, y - 1))
        p = image.at(x, y - 1);
      else if (opaque(x, y + 1))
        p = image.at(x, y + 1);
      // Alpha goes back to 0 after the copy, so a filled pixel is no source for the next one and
      // colour spreads by one pixel only.
      p &= 0xffffffu;
    }
  }
}

void prepare_image(TBitmap32& image, bool remove_back, bool smooth) {
  if (remove_back) remove_background(image);
  if (smooth) smooth_edges(image);
  if (remove_back) fill_transparent_colours(image);
}

void set_alpha_from(TBitmap32& image, const TBitmap32& source) {
  const int w = std::min(image.width, source.width), h = std::min(image.height, source.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t s = source.at(x, y);
      std::uint32_t& p = image.at(x, y);
      // 765 is three times 255, so white keeps the alpha and black clears it; alpha 200 under a
      // grey of 128 gives 100.
      const std::uint32_t alpha = pixel_alpha(p) * (pixel_red(s) + pixel_green(s) + pixel_blue(s)) / 765;
      p = (p & 0xffffffu) | alpha << 24;
    }
}

}  // namespace vx
