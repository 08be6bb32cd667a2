/*
 * Moves sprites, backgrounds and their images between a binary stream and plain structs, and
 * computes collision masks from pixel alpha. Each record starts with a version word that the
 * readers insist on, and a sprite holds complete image records, each with its own version. Readers
 * and writers go through the fields in the same order, so a change to one side needs the same
 * change to the other. build_masks only returns its masks; a caller that wants them written must
 * put them in the sprite before write_sprite.
 */
#include "sprite_record.h"

#include <algorithm>

namespace vx {

namespace {

constexpr std::int32_t kSpriteVersion = 800;
constexpr std::int32_t kBackgroundVersion = 710;
constexpr std::int32_t kImageVersion = 800;
constexpr std::int32_t kMaskVersion = 800;

}  // namespace

RImage read_image(CStream& s) {
  if (s.read_int() != kImageVersion) throw StreamError("image version");
  RImage image;
  image.width = s.read_int();
  image.height = s.read_int();
  if (image.has_pixels()) {
    // The size word and the pixels exist only when both dimensions are above 0; an empty image
    // ends after its height. A 2 by 3 image must announce 24 bytes.
    const auto size = static_cast<std::size_t>(s.read_int());
    if (size != static_cast<std::size_t>(image.width) * image.height * 4) throw StreamError("pixel block size");
    image.bgra = s.read_byte_vector(size);
  }
  return image;
}

void write_image(CWriteStream& out, const RImage& image) {
  out.write_int(kImageVersion);
  out.write_int(image.width);
  out.write_int(image.height);
  if (image.has_pixels()) {
    // The size word comes from bgra itself, so bgra must hold width * height * 4 bytes, or
    // read_image will refuse the record.
    out.write_int(static_cast<std::int32_t>(image.bgra.size()));
    out.write_bytes(image.bgra.data(), image.bgra.size());
  }
}

RSprite read_sprite(CStream& s) {
  if (s.read_int() != kSpriteVersion) throw StreamError("sprite version");
  RSprite sprite;
  sprite.xorigin = s.read_int();
  sprite.yorigin = s.read_int();
  const std::int32_t count = s.read_int();
  // The smallest image record is three 4-byte words: version, width and height. With 120 bytes
  // left, a count above 10 is refused before the loop starts.
  if (count < 0 || static_cast<std::size_t>(count) > s.remaining() / 12) throw StreamError("image count");
  for (std::int32_t i = 0; i < count; ++i) sprite.images.push_back(read_image(s));
  sprite.separate = s.read_bool();
  // Without images the record ends at the separate flag, even when that flag is set.
  if (count == 0) return sprite;
  for (std::int32_t m = 0; m < (sprite.separate ? count : 1); ++m) {
    if (s.read_int() != kMaskVersion) throw StreamError("mask version");
    RMask mask;
    mask.width = s.read_int();
    mask.height = s.read_int();
    mask.left = s.read_int();
    mask.right = s.read_int();
    // The stored order is left, right, bottom, top, with bottom before top, and write_sprite
    // repeats it.
    mask.bottom = s.read_int();
    mask.top = s.read_int();
    // A dimension of 0 or less means no bits. The next check counts four stored bytes for each
    // bit, so a 3 by 2 mask needs at least 24 bytes left in the stream.
    const std::size_t n = mask.width > 0 && mask.height > 0 ? static_cast<std::size_t>(mask.width) * mask.height : 0;
    if (n > s.remaining() / 4) throw StreamError("mask size");
    for (std::size_t i = 0; i < n; ++i) mask.bits.push_back(s.read_bool() ? 1 : 0);
    sprite.masks.push_back(std::move(mask));
  }
  return sprite;
}

void write_sprite(CWriteStream& out, const RSprite& sprite) {
  out.write_int(kSpriteVersion);
  out.write_int(sprite.xorigin);
  out.write_int(sprite.yorigin);
  out.write_int(static_cast<std::int32_t>(sprite.images.size()));
  for (const RImage& image : sprite.images) write_image(out, image);
  out.write_bool(sprite.separate);
  // No mask count is stored. The reader works it out from the images and the flag, so masks must
  // hold one entry per image when separate, one when shared, and none when there are no images.
  for (const RMask& m : sprite.masks) {
    out.write_int(kMaskVersion);
    for (std::int32_t v : {m.width, m.height, m.left, m.right, m.bottom, m.top}) out.write_int(v);
    for (std::uint8_t bit : m.bits) out.write_bool(bit != 0);
  }
}

// A precise mask with an automatic box: set where alpha is above the tolerance.
static RMask build_mask(const RImage& image, int tolerance) {
  // The box starts inside out so that the first solid pixel pulls in every side. For a 4 by 4
  // image it begins with left 3, right 0, bottom 0, top 3, and it stays like that when no pixel is
  // above the tolerance.
  RMask m{image.width, image.height, image.width - 1, 0, 0, image.height - 1, {}};
  if (!image.has_pixels()) return m;
  m.bits.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * image.width + x;
      // Alpha is the fourth byte of a pixel. In an image 4 wide, x 1 and y 2 give pixel 9 and
      // alpha byte 39. An alpha equal to the tolerance stays clear, so tolerance 0 sets every
      // pixel that is not fully transparent.
      if (image.bgra[p * 4 + 3] <= tolerance) continue;
      m.bits[p] = 1;
      m.left = std::min(m.left, x);
      m.right = std::max(m.right, x);
      m.top = std::min(m.top, y);
      m.bottom = std::max(m.bottom, y);
    }
  return m;
}

// Shared mask: the first image's, with every further image merged into it.
std::vector<RMask> build_masks(const RSprite& sprite, int tolerance) {
  std::vector<RMask> masks;
  if (sprite.images.empty()) return masks;
  if (sprite.separate) {
    for (const RImage& image : sprite.images) masks.push_back(build_mask(image, tolerance));
    return masks;
  }
  RMask shared = build_mask(sprite.images[0], tolerance);
  for (std::size_t i = 1; i < sprite.images.size(); ++i) {
    const RMask more = build_mask(sprite.images[i], tolerance);
    // The merged box encloses both boxes. Between images of equal size, an inside-out box from a
    // blank image changes nothing: left min(1, 3) is 1 and right max(2, 0) is 2.
    shared.left = std::min(shared.left, more.left);
    shared.top = std::min(shared.top, more.top);
    shared.right = std::max(shared.right, more.right);
    shared.bottom = std::max(shared.bottom, more.bottom);
    // The shared mask keeps the first image's size, so only the area common to both is merged.
    // Each side is indexed with its own row width, as the images may differ in size.
    for (int y = 0; y < std::min(shared.height, more.height); ++y)
      for (int x = 0; x < std::min(shared.width, more.width); ++x)
        shared.bits[static_cast<std::size_t>(y) * shared.width + x] |= more.bits[static_cast<std::size_t>(y) * more.width + x];
  }
  masks.push_back(std::move(shared));
  return masks;
}

RImage read_background(CStream& s) {
  // This version word belongs to the background; the image record behind it starts with another
  // one, which read_image checks.
  if (s.read_int() != kBackgroundVersion) throw StreamError("background version");
  return read_image(s);
}

void write_background(CWriteStream& out, const RImage& image) {
  out.write_int(kBackgroundVersion);
  write_image(out, image);
}

}  // namespace vx
