// Sprites from files: pictures, GIF animations and the tool's sprite files.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "graphics/bitmap32_prepare.h"
#include "graphics/sprite_class.h"
#include "platform/picture_loader.h"

namespace vx {

namespace {

// Looks at the last extension only, in either case: "a.GIF" passes and "a.gif.png" does not. The
// size test comes first so that the indexing stays in range, and the casts are there because
// tolower is undefined for negative char values.
bool has_gif_extension(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext.size() == 4 && ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'g' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'i' &&
         std::tolower(static_cast<unsigned char>(ext[3])) == 'f';
}

// Frames are drawn in order onto one canvas; the canvas is filled again after every
// frame except those whose disposal method keeps them (1), which so become the
// background of the next frame.
bool load_gif_images(const std::string& path, bool remove_back, bool smooth, std::vector<TBitmap32>& images) {
  const auto animation = load_gif(path);
  if (!animation) return false;
  TBitmap32 canvas;
  const int w = std::max(animation->width, 1), h = std::max(animation->height, 1);
  const std::int32_t fill_colour = 64 | 128 << 8;  // red 64, green 128, blue 0
  canvas.fill(w, h, fill_colour);
  for (const RGifFrame& frame : animation->frames) {
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const int cx = frame.left + x, cy = frame.top + y;
        const std::uint32_t p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
        // Transparent pixels are skipped so that the canvas shows through, and a frame reaching
        // past the right or bottom edge is cut off there.
        if (cx < w && cy < h && pixel_alpha(p) != 0) canvas.at(cx, cy) = p;
      }
    // Preparation works on a copy, so that its changes do not end up in the background of the next
    // frame.
    TBitmap32 image = canvas;
    prepare_image(image, remove_back, smooth);
    images.push_back(std::move(image));
    if (frame.disposal != 1) canvas.fill(w, h, fill_colour);
  }
  return true;
}

bool load_strip_images(const std::string& path, int image_number, bool remove_back, bool smooth,
                       std::vector<TBitmap32>& images) {
  TBitmap32 picture;
  if (!picture.load_picture_file(path)) return false;
  const int n = std::max(image_number, 1);
  // Integer division drops leftover columns at the right: a picture 100 wide with 3 images gives
  // images 33 wide, and column 99 is not used.
  const int w = picture.width / n;
  for (int k = 0; k < n; ++k) {
    TBitmap32 image(w, picture.height);
    image.copy_rect(picture, k * w, 0, w, picture.height, 0, 0);
    prepare_image(image, remove_back, smooth);
    images.push_back(std::move(image));
  }
  return true;
}

}  // namespace

// Loads into a local list first and touches the sprite only once that has succeeded. A GIF ignores
// image_number, since its frames set the count.
bool CSprite::load_picture_file(const std::string& path, int image_number, bool remove_back, bool smooth, int xorig,
                                int yorig) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return false;
  std::vector<TBitmap32> loaded;
  const bool ok = has_gif_extension(path) ? load_gif_images(path, remove_back, smooth, loaded)
                                          : load_strip_images(path, image_number, remove_back, smooth, loaded);
  if (!ok) return false;
  images = std::move(loaded);
  xorigin = xorig;
  yorigin = yorig;
  // The sprite still holds its old texture numbers here, and build_textures frees them before
  // making new ones. The masks are then one shared precise mask with tolerance 0 and an automatic
  // box.
  build_textures();
  build_masks(false, RMaskSettings{});
  return true;
}

bool read_sprite_file(const std::string& path, CSprite& sprite) {
  const auto bytes = read_file_bytes(path);
  return bytes && read_sprite_file_data(*bytes, sprite);
}

// Everything is read into a local sprite, so a wrong version, a bad image or a truncated file
// returns false with the caller's sprite untouched.
bool read_sprite_file_data(const Bytes& file, CSprite& sprite) {
  auto block = read_resource_data(file);
  if (!block) return false;
  CStream& in = *block;
  try {
    if (in.read_int() != kSpriteRecordVersion) return false;
    CSprite loaded;
    loaded.xorigin = in.read_int();
    loaded.yorigin = in.read_int();
    const std::int32_t count = in.read_int();
    for (std::int32_t i = 0; i < count; ++i) {
      TBitmap32 image;
      if (!read_image_record(in, image)) return false;
      fill_transparent_colours(image);
      loaded.images.push_back(std::move(image));
    }
    RMaskSettings settings;
    settings.kind = in.read_int();
    settings.tolerance = in.read_int();
    // The field order is that of write_sprite_file: the separate flag sits between the tolerance
    // and the box mode, and the manual box runs left, right, bottom, top.
    const bool separate = in.read_bool();
    settings.bbox_mode = in.read_int();
    settings.manual_left = in.read_int();
    settings.manual_right = in.read_int();
    settings.manual_bottom = in.read_int();
    settings.manual_top = in.read_int();
    loaded.build_masks(separate, settings);
    // The move replaces the texture numbers, so the old textures must be freed before it, and new
    // ones can be built only after the images have arrived.
    sprite.free_textures();
    sprite = std::move(loaded);
    sprite.build_textures();
    return true;
  } catch (const StreamError&) {
    return false;  // a truncated or corrupt file is an unreadable file
  }
}

// Stores the settings instead of the masks, which read_sprite_file_data builds again. They are
// passed in because the sprite holds only the finished masks, and the flag written is the
// argument, not sprite.separate_masks. Any change in the field order must be made in both
// functions.
bool write_sprite_file(const std::string& path, const CSprite& sprite, bool separate, const RMaskSettings& settings) {
  CWriteStream inner;
  inner.write_int(kSpriteRecordVersion);
  inner.write_int(sprite.xorigin);
  inner.write_int(sprite.yorigin);
  inner.write_int(sprite.image_count());
  for (const TBitmap32& image : sprite.images) write_image_record(inner, image);
  inner.write_int(settings.kind);
  inner.write_int(settings.tolerance);
  inner.write_bool(separate);
  inner.write_int(settings.bbox_mode);
  inner.write_int(settings.manual_left);
  inner.write_int(settings.manual_right);
  inner.write_int(settings.manual_bottom);
  inner.write_int(settings.manual_top);
  return write_resource_file(path, inner);
}

}  // namespace vx
