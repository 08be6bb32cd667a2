/*
 * Keeps a sprite's images, collision masks, bounding box and texture numbers in step. Masks come
 * either from the images, through build_masks, or from a stored record, through
 * read_sprite_record, and both paths end in compute_bbox, which takes the box from the masks.
 * Textures follow their own path: copying a sprite or reading a record leaves them at -1, and
 * build_textures then creates them from the images. The destructor does not release them, so
 * free_textures has to be called while the numbers are still held.
 */
#include "graphics/sprite_class.h"

#include <algorithm>

#include "graphics/graphics_texture.h"

namespace vx {

CSprite::CSprite(const CSprite& other)
    : images(other.images),
      xorigin(other.xorigin),
      yorigin(other.yorigin),
      bbox_left(other.bbox_left),
      bbox_top(other.bbox_top),
      bbox_right(other.bbox_right),
      bbox_bottom(other.bbox_bottom),
      masks(other.masks),
      separate_masks(other.separate_masks),
      textures(other.images.size(), -1) {}

CSprite& CSprite::operator=(const CSprite& other) {
  // The copy is a temporary, so this assignment picks the move operator and does not call itself.
  if (this != &other) *this = CSprite(other);
  return *this;
}

void CSprite::build_textures() {
  free_textures();
  textures.clear();
  for (const TBitmap32& image : images) {
    const int id = texture_create_from_bitmap(image);
    // A failed image still gets its -1 entry, so that texture i goes on belonging to image i.
    if (id >= 0) texture_preload(id);
    textures.push_back(id);
  }
}

void CSprite::free_textures() {
  for (int& id : textures) {
    texture_free(id);
    id = -1;
  }
}

void build_sprite_textures(CSpriteList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CSprite* sprite = list.get(i)) sprite->build_textures();
}

void free_sprite_textures(CSpriteList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CSprite* sprite = list.get(i)) sprite->free_textures();
}

int CSprite::image_index(int subimg) const {
  const int count = image_count();
  if (count == 0) return 0;
  // The remainder takes the sign of subimg: with 4 images, 9 gives 1, while -1 gives -1, which the
  // next line turns into 3.
  const int index = subimg % count;
  return index < 0 ? index + count : index;
}

const TMask* CSprite::mask(int subimg) const {
  if (masks.empty()) return nullptr;
  const std::size_t index = separate_masks ? static_cast<std::size_t>(image_index(subimg)) : 0;
  return index < masks.size() ? &masks[index] : nullptr;
}

void CSprite::build_masks(bool separate, const RMaskSettings& settings) {
  separate_masks = separate;
  masks.clear();
  if (!images.empty()) {
    if (separate) {
      for (const TBitmap32& image : images) masks.push_back(build_mask(image, settings));
    } else {
      masks.push_back(build_mask(images[0], settings));
      // The shared mask keeps the size of image 0; later images only add to it.
      for (std::size_t i = 1; i < images.size(); ++i)
        merge_mask(masks[0], build_mask(images[i], settings), settings.kind);
    }
  }
  compute_bbox();
}

void CSprite::compute_bbox() {
  if (images.empty() || masks.empty()) {
    bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
    return;
  }
  if (!separate_masks) {
    bbox_left = masks[0].left, bbox_top = masks[0].top;
    bbox_right = masks[0].right, bbox_bottom = masks[0].bottom;
    return;
  }
  // Starts inverted so that the first real box replaces it: at width 10, left starts at 9 and
  // right at 0, and masks spanning 2..5 and 4..9 give 2..9.
  bbox_left = width() - 1, bbox_top = height() - 1, bbox_right = 0, bbox_bottom = 0;
  for (const TMask& m : masks) {
    bbox_left = std::min(bbox_left, m.left);
    bbox_top = std::min(bbox_top, m.top);
    bbox_right = std::max(bbox_right, m.right);
    bbox_bottom = std::max(bbox_bottom, m.bottom);
  }
}

bool CSprite::operator==(const CSprite& other) const {
  return images == other.images && xorigin == other.xorigin && yorigin == other.yorigin &&
         bbox_left == other.bbox_left && bbox_top == other.bbox_top && bbox_right == other.bbox_right &&
         bbox_bottom == other.bbox_bottom && masks == other.masks && separate_masks == other.separate_masks;
}

bool read_sprite_record(CStream& in, CSprite& sprite) {
  sprite = CSprite();
  if (in.read_int() != kSpriteRecordVersion) return false;
  sprite.xorigin = in.read_int();
  sprite.yorigin = in.read_int();
  const std::int32_t count = in.read_int();
  for (std::int32_t i = 0; i < count; ++i) {
    TBitmap32 image;
    if (!read_image_record(in, image)) return false;
    sprite.images.push_back(std::move(image));
  }
  sprite.separate_masks = in.read_bool();
  if (count >= 1) {
    // The number of masks is not stored but follows from the flag: three images have three masks
    // when separate, else one.
    const std::int32_t mask_count = sprite.separate_masks ? count : 1;
    for (std::int32_t i = 0; i < mask_count; ++i) {
      TMask mask;
      if (!read_mask_record(in, mask)) return false;
      sprite.masks.push_back(std::move(mask));
    }
  }
  sprite.textures.assign(sprite.images.size(), -1);
  sprite.compute_bbox();
  return true;
}

void write_sprite_record(CWriteStream& out, const CSprite& sprite) {
  out.write_int(kSpriteRecordVersion);
  out.write_int(sprite.xorigin);
  out.write_int(sprite.yorigin);
  out.write_int(sprite.image_count());
  for (const TBitmap32& image : sprite.images) write_image_record(out, image);
  out.write_bool(sprite.separate_masks);
  // The reader expects no masks after a count of 0, so none may be written.
  if (sprite.images.empty()) return;
  for (const TMask& mask : sprite.masks) write_mask_record(out, mask);
}

}  // namespace vx
