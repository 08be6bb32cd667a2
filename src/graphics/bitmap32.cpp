/*
 * Holds the pixel operations of TBitmap32 and moves images in and out of stored records and
 * resource files. Decoded pictures and records are turned into one packed pixel layout, on which
 * copying, resizing and alpha changes work. The code relies on pixels holding width x height
 * entries, which set_size and clear maintain together. Resource files wrap a compressed block
 * behind a magic number, and the block's contents are left to the caller.
 */
#include "graphics/bitmap32.h"

#include <algorithm>
#include <cmath>

#include "graphics/image_write.h"
#include "platform/picture_loader.h"

namespace vx {

TBitmap32::TBitmap32(int w, int h) { set_size(w, h); }

void TBitmap32::set_size(int w, int h) {
  if (w < 1 || h < 1) return;
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
}

void TBitmap32::clear() {
  width = 0;
  height = 0;
  pixels.clear();
  pixels.shrink_to_fit();
}

void TBitmap32::fill(int w, int h, std::int32_t colour) {
  set_size(w, h);
  std::fill(pixels.begin(), pixels.end(), colour_to_pixel(colour));
}

void TBitmap32::from_picture(const RPicture& picture) {
  // Clearing first matters because set_size ignores sizes below 1; the old image would otherwise
  // survive a picture without a valid size.
  clear();
  set_size(picture.width, picture.height);
  // The loop below indexes picture.pixels up to this bitmap's pixel count, so a shorter buffer is
  // refused and the bitmap stays empty.
  if (empty() || picture.pixels.size() < pixels.size()) {
    clear();
    return;
  }
  // Drawn on the canvas colour: where the picture is fully transparent the canvas shows.
  const std::uint32_t canvas = colour_to_pixel(kPictureCanvasColour, 0);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i];
    if (!picture.has_alpha)
      pixels[i] = p | 0xff000000u;
    else
      pixels[i] = pixel_alpha(p) == 0 ? canvas : p;
  }
  // A picture with alpha 0 throughout was filled with 0x00feffff above and ends here as solid
  // 0xfffeffff.
  opaque_if_no_alpha();
}

bool TBitmap32::load_picture_file(const std::string& path) {
  const auto picture = load_picture(path);
  if (!picture) return false;
  from_picture(*picture);
  return !empty();
}

std::uint32_t TBitmap32::get_pixel(int x, int y) const {
  // at() does no range check, so coordinates outside the bitmap are answered here with a
  // transparent 0.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return at(x, y);
}

void TBitmap32::copy_rect(const TBitmap32& src, int sx, int sy, int w, int h, int dx, int dy) {
  // A negative source offset moves the target by the same amount: sx -3, w 10, dx 5 becomes sx 0,
  // w 7, dx 8.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  // This comes after the source clipping, which may already have raised dx; what still lies left
  // of the target is skipped in the source too.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, src.width - sx, width - dx});
  h = std::min({h, src.height - sy, height - dy});
  // Must come before the copy, as clipping can leave a zero or negative size for which the row
  // addresses would be invalid.
  if (w < 1 || h < 1) return;
  for (int y = 0; y < h; ++y)
    std::copy_n(&src.pixels[static_cast<std::size_t>(sy + y) * src.width + sx], w,
                &pixels[static_cast<std::size_t>(dy + y) * width + dx]);
}

TBitmap32 TBitmap32::resized(int w, int h, int factor) const {
  TBitmap32 out(w, h);
  // An empty source gives a w x h bitmap of zeros and must not reach the scale divisions, where
  // its width would be 0.
  if (out.empty() || empty()) return out;
  const int n = std::max(factor, 1);
  const double scale_x = static_cast<double>(w) / width;
  const double scale_y = static_cast<double>(h) / height;
  const double samples = static_cast<double>(n) * n;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int i = 0; i < n; ++i) {
        // Samples are spread evenly inside the target pixel and mapped back to a source column.
        // Going from width 4 to 2 with factor 2, dx 1 reads columns 2 and 3. The clamp keeps
        // floating-point rounding from stepping past the last column.
        const int sx = std::clamp(static_cast<int>(std::floor((dx + static_cast<double>(i) / n) / scale_x)), 0,
                                  width - 1);
        for (int j = 0; j < n; ++j) {
          const int sy = std::clamp(static_cast<int>(std::floor((dy + static_cast<double>(j) / n) / scale_y)), 0,
                                    height - 1);
          const std::uint32_t p = at(sx, sy);
          // A transparent sample adds no colour but still counts in the divisor: one opaque red
          // sample among four gives red 64 and alpha 64.
          if (pixel_alpha(p) == 0) continue;
          r += pixel_red(p);
          g += pixel_green(p);
          b += pixel_blue(p);
          a += pixel_alpha(p);
        }
      }
      auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::nearbyint(sum / samples)); };
      out.at(dx, dy) = make_pixel(channel(r), channel(g), channel(b), channel(a));
    }
  }
  return out;
}

void TBitmap32::make_opaque() {
  for (auto& p : pixels) p |= 0xff000000u;
}

void TBitmap32::opaque_if_no_alpha() {
  if (std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return pixel_alpha(p) == 0; })) make_opaque();
}

bool read_image_record(CStream& in, TBitmap32& out) {
  out.clear();
  if (in.read_int() != kImageRecordVersion) return false;
  const std::int32_t w = in.read_int();
  const std::int32_t h = in.read_int();
  // The product is taken in 64 bits so that large sizes do not overflow. Below 1, as for 0 x 5, no
  // pixel block follows and the record is valid but empty.
  if (static_cast<std::int64_t>(w) * h < 1) return true;
  CStream block = in.read_raw_block();
  if (w < 1 || h < 1) return true;  // both negative: a block without an image
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Checked before set_size, so a corrupt size fails without allocating the pixels. Bytes beyond
  // the needed count are ignored.
  if (count * 4 > block.size()) throw StreamError("image pixels truncated");
  out.set_size(w, h);
  const auto* quad = reinterpret_cast<const std::uint8_t*>(block.view().data());
  for (std::size_t i = 0; i < count; ++i, quad += 4) out.pixels[i] = make_pixel(quad[2], quad[1], quad[0], quad[3]);
  return true;
}

void write_image_record(CWriteStream& out, const TBitmap32& bitmap) {
  out.write_int(kImageRecordVersion);
  out.write_int(bitmap.width);
  out.write_int(bitmap.height);
  // No block is written for an empty bitmap, matching the reader, which expects none when width x
  // height is below 1.
  if (bitmap.empty()) return;
  Bytes bytes(bitmap.pixels.size() * 4);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    const std::uint32_t p = bitmap.pixels[i];
    bytes[4 * i] = static_cast<std::uint8_t>(pixel_blue(p));
    bytes[4 * i + 1] = static_cast<std::uint8_t>(pixel_green(p));
    bytes[4 * i + 2] = static_cast<std::uint8_t>(pixel_red(p));
    bytes[4 * i + 3] = static_cast<std::uint8_t>(pixel_alpha(p));
  }
  out.write_raw_block(bytes);
}

std::optional<CStream> read_resource_data(const Bytes& file) {
  try {
    CStream in(file);
    if (in.read_int() != kResourceFileMagic) return std::nullopt;
    // Errors in unpacking become an empty result here, but a StreamError raised later while
    // reading the returned block is the caller's to catch.
    return in.read_compressed_block();
  } catch (const StreamError&) {
    return std::nullopt;
  }
}

Bytes resource_file_bytes(const Bytes& block) {
  CWriteStream file;
  // The magic stays outside the compression, so a reader can reject a foreign file before
  // unpacking anything.
  file.write_int(kResourceFileMagic);
  file.write_compressed_block(block);
  return file.data();
}

bool write_resource_file(const std::string& path, const CWriteStream& block) {
  return write_file_bytes(path, resource_file_bytes(block.data()));
}

}  // namespace vx
