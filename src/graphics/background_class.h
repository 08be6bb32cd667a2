// CBackground: a background resource (one image and its texture), its stored record,
// the tool's background file and the background list.
#pragma once

#include <string>

#include "base/byte_stream.h"
#include "base/resource_list.h"
#include "graphics/bitmap32.h"

namespace vx {

class CBackground {
 public:
  CBackground() = default;
  // The texture belongs to one background: a copy starts without one.
  CBackground(const CBackground& other) : image(other.image) {}
  CBackground& operator=(const CBackground& other) {
    image = other.image;
    texture = -1;
    return *this;
  }
  CBackground(CBackground&&) = default;
  CBackground& operator=(CBackground&&) = default;
  ~CBackground() = default;  // the texture is freed explicitly, while the device exists

  TBitmap32 image;   // empty when the background has no image
  int texture = -1;  // -1 when there is none

  int width() const { return image.width; }
  int height() const { return image.height; }

  // Every change of the image below rebuilds the texture.
  void clear();
  void build_texture();  // frees the old one, creates and preloads a new one
  void free_texture();
  // A captured image: opaque when it has no alpha at all, then prepared.
  void set_bitmap(TBitmap32 bitmap, bool remove_back, bool smooth);
  void copy_from(const CBackground& other);
  void create_colour(int w, int h, std::int32_t colour);
  void create_gradient(int w, int h, std::int32_t colour1, std::int32_t colour2, int kind);
  // alpha x (red + green + blue) div 765 of the other's pixel, over the common area.
  void set_alpha_from(const CBackground& other);

  // The image only (textures are the device's).
  bool operator==(const CBackground& other) const { return image == other.image; }
};

using CBackgroundList = CResourceList<CBackground>;

// Textures of every background, once the device exists; and their release.
void build_background_textures(CBackgroundList& list);
void free_background_textures(CBackgroundList& list);

// The stored background record of the game file (everything after the name): version
// 710, then the image record. False on a wrong version; truncation raises StreamError.
bool read_background_record(CStream& in, CBackground& background);
void write_background_record(CWriteStream& out, const CBackground& background);

constexpr std::int32_t kBackgroundRecordVersion = 710;

// The tool's background file (".vxrbck"). Its tile-set fields are read and ignored;
// the texture is rebuilt.
bool read_background_file(const std::string& path, CBackground& background);
// The same from the file's bytes.
bool read_background_file_data(const Bytes& file, CBackground& background);
bool write_background_file(const std::string& path, const CBackground& background);

}  // namespace vx
