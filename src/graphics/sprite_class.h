// CSprite: an animated image (subimages with one origin) with its collision masks,
// its stored record, its files (pictures, GIF animations, the tool's sprite files)
// and the sprite list.
#pragma once

#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/resource_list.h"
#include "graphics/bitmap32.h"
#include "graphics/sprite_mask.h"

namespace vx {

class CSprite {
 public:
  CSprite() = default;
  // Texture numbers belong to one sprite: a copy starts without textures.
  CSprite(const CSprite& other);
  CSprite& operator=(const CSprite& other);
  CSprite(CSprite&&) = default;
  CSprite& operator=(CSprite&&) = default;
  ~CSprite() = default;  // textures are freed explicitly, while the device exists

  std::vector<TBitmap32> images;
  int xorigin = 0;
  int yorigin = 0;
  int bbox_left = 0;  // inclusive, image coordinates
  int bbox_top = 0;
  int bbox_right = 0;
  int bbox_bottom = 0;
  std::vector<TMask> masks;  // one per image when separate, else one shared (none without images)
  bool separate_masks = false;
  std::vector<int> textures;  // one per image, -1 when there is none

  int image_count() const { return static_cast<int>(images.size()); }
  // Of the first image; 1 by 1 without images.
  int width() const { return images.empty() ? 1 : images[0].width; }
  int height() const { return images.empty() ? 1 : images[0].height; }

  // subimg modulo the image count, wrapped into 0..count-1 (0 without images).
  int image_index(int subimg) const;
  // The mask of that subimage (the shared mask when masks are not separate), or null.
  const TMask* mask(int subimg) const;

  // Frees the old textures, then creates and preloads one per image (-1 where that fails).
  void build_textures();
  void free_textures();

  // Rebuilds the masks from the images, then the bounding box.
  void build_masks(bool separate, const RMaskSettings& settings);
  // The sprite's bounding box from its masks.
  void compute_bbox();

  // Loads a picture file (a ".gif" by its frames, anything else as a strip of
  // `image_number` images), prepares the images, sets the origin and builds default
  // masks, and rebuilds the textures. False when the file is missing or unreadable;
  // the sprite is then unchanged.
  bool load_picture_file(const std::string& path, int image_number, bool remove_back, bool smooth, int xorig,
                         int yorig);

  // Everything but the textures.
  bool operator==(const CSprite& other) const;
};

using CSpriteList = CResourceList<CSprite>;

// Textures of every sprite, once the device exists; and their release.
void build_sprite_textures(CSpriteList& list);
void free_sprite_textures(CSpriteList& list);

// The stored sprite record of the game file (everything after the name). Masks are
// read as stored and the bounding box is computed from them. False on a wrong version
// word; a truncated record raises StreamError.
bool read_sprite_record(CStream& in, CSprite& sprite);
void write_sprite_record(CWriteStream& out, const CSprite& sprite);

constexpr std::int32_t kSpriteRecordVersion = 800;

// The tool's sprite file (".vxrspr"): images and mask settings; the masks are built
// from the settings and the textures are rebuilt when it is read.
bool read_sprite_file(const std::string& path, CSprite& sprite);
// The same from the file's bytes.
bool read_sprite_file_data(const Bytes& file, CSprite& sprite);
bool write_sprite_file(const std::string& path, const CSprite& sprite, bool separate, const RMaskSettings& settings);

}  // namespace vx
