/*
 * Keeps a background's image and its device texture in step. The operations that replace or alter
 * the image finish in build_texture, which frees the old texture before creating the new one.
 * Stored records bring in the image alone, so build_background_textures has to run over the list
 * afterwards, whereas reading a background file builds the texture at once.
 */
#include "graphics/background_class.h"

#include "graphics/bitmap32_gradient.h"
#include "graphics/bitmap32_prepare.h"
#include "graphics/graphics_texture.h"
#include "graphics/image_write.h"
#include "platform/picture_loader.h"

namespace vx {

void CBackground::clear() {
  image.clear();
  free_texture();
}

void CBackground::build_texture() {
  free_texture();
  texture = texture_create_from_bitmap(image);
  // A negative number means no texture was created, so there is nothing to preload.
  if (texture >= 0) texture_preload(texture);
}

void CBackground::free_texture() {
  texture_free(texture);
  // Forgetting the number keeps a later call from passing the same one to texture_free again.
  texture = -1;
}

void CBackground::set_bitmap(TBitmap32 bitmap, bool remove_back, bool smooth) {
  // This must precede prepare_image: run afterwards, it would turn an image that preparation left
  // wholly transparent opaque again.
  bitmap.opaque_if_no_alpha();
  prepare_image(bitmap, remove_back, smooth);
  image = std::move(bitmap);
  build_texture();
}

void CBackground::copy_from(const CBackground& other) {
  image = other.image;
  // The copy gets a texture of its own; sharing the number would let one background free the
  // other's.
  build_texture();
}

void build_background_textures(CBackgroundList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CBackground* background = list.get(i)) background->build_texture();
}

void free_background_textures(CBackgroundList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CBackground* background = list.get(i)) background->free_texture();
}

void CBackground::create_colour(int w, int h, std::int32_t colour) {
  // fill ignores sizes below 1, so without this a 0 x 5 request would keep the old size and merely
  // repaint it.
  image.clear();
  image.fill(w, h, colour);
  build_texture();
}

void CBackground::create_gradient(int w, int h, std::int32_t colour1, std::int32_t colour2, int kind) {
  image = make_gradient(w, h, colour1, colour2, kind);
  build_texture();
}

void CBackground::set_alpha_from(const CBackground& other) {
  // The qualifier is needed because the member of the same name hides the free function.
  vx::set_alpha_from(image, other.image);
  build_texture();
}

bool read_background_record(CStream& in, CBackground& background) {
  background = CBackground();
  if (in.read_int() != kBackgroundRecordVersion) return false;
  return read_image_record(in, background.image);
}

void write_background_record(CWriteStream& out, const CBackground& background) {
  out.write_int(kBackgroundRecordVersion);
  write_image_record(out, background.image);
}

bool read_background_file(const std::string& path, CBackground& background) {
  const auto bytes = read_file_bytes(path);
  return bytes && read_background_file_data(*bytes, background);
}

bool read_background_file_data(const Bytes& file, CBackground& background) {
  auto block = read_resource_data(file);
  if (!block) return false;
  CStream& in = *block;
  try {
    if (in.read_int() != kBackgroundRecordVersion) return false;
    in.read_bool();  // tile set, then its width, height, offsets and separations
    in.skip(6 * 4);
    // Reading into a local image leaves the background as it was when the record is bad.
    TBitmap32 image;
    if (!read_image_record(in, image)) return false;
    fill_transparent_colours(image);
    background.image = std::move(image);
    background.build_texture();
    return true;
  } catch (const StreamError&) {
    return false;  // a truncated or corrupt file is an unreadable file
  }
}

bool write_background_file(const std::string& path, const CBackground& background) {
  CWriteStream inner;
  inner.write_int(kBackgroundRecordVersion);
  // An unset flag and six zero ints fill the 25 bytes that the reader passes over before the image
  // record, assuming a one-byte flag.
  inner.write_bool(false);
  for (int i = 0; i < 6; ++i) inner.write_int(0);
  write_image_record(inner, background.image);
  return write_resource_file(path, inner);
}

}  // namespace vx
