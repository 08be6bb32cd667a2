/*
 * Decodes image bytes into 0xAARRGGBB pixels by two routes: stb_image yields a single picture,
 * giflib the separate frames of a GIF. The load functions read the whole file into memory and pass
 * it to the matching decode function, so an unreadable file and undecodable data both come back as
 * nullopt. GIF frames keep their own position, size and disposal and are not composited here.
 */
#include "platform/picture_loader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vx {

namespace {

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

// giflib's read callback. Near the end it returns fewer bytes than asked, which giflib takes as a
// failed read. pos never passes size, so the subtraction cannot wrap.
int read_memory(GifFileType* gif, GifByteType* out, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(count > 0 ? count : 0), reader->size - reader->pos);
  if (n) std::memcpy(out, reader->data + reader->pos, n);
  reader->pos += n;
  return static_cast<int>(n);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(). An empty file therefore gives an empty
  // vector, which decode_picture rejects by its size.
  if (file.bad()) return std::nullopt;
  return bytes;
}

std::optional<RPicture> decode_picture(const std::uint8_t* data, std::size_t size) {
  // stb takes the length as an int, so larger sizes must be refused before the cast.
  if (size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four bytes per pixel, while `channels` still reports what the file itself
  // holds; has_alpha relies on that.
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return std::nullopt;
  RPicture picture;
  picture.width = w;
  picture.height = h;
  // Grey + alpha, RGBA, and GIFs (whose transparent colour stb reports as alpha).
  picture.has_alpha = channels == 2 || channels == 4;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    // stb's bytes run red, green, blue, alpha: 255, 128, 0, 255 becomes 0xFFFF8000.
    picture.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                        static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return picture;
}

std::optional<RPicture> load_picture(const std::string& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return decode_picture(bytes->data(), bytes->size());
}

std::optional<RGifAnimation> decode_gif(const std::uint8_t* data, std::size_t size) {
  MemoryReader reader{data, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read_memory, &error);
  if (!gif) return std::nullopt;
  std::optional<RGifAnimation> result;
  // Every frame is read here in one go. If that fails, even the frames before the damage are
  // dropped and the result stays empty.
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    RGifAnimation animation;
    animation.width = gif->SWidth;
    animation.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      GraphicsControlBlock control{};
      // A frame without a graphics control block leaves `control` as it is, so this must be set
      // first; a zero would make colour 0 transparent.
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &control);
      // A frame's own colour table takes precedence over the file's global one.
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      RGifFrame frame;
      frame.left = image.ImageDesc.Left;
      frame.top = image.ImageDesc.Top;
      frame.width = std::max(image.ImageDesc.Width, 0);
      frame.height = std::max(image.ImageDesc.Height, 0);
      frame.disposal = control.DisposalMode;
      const std::size_t count = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
      frame.pixels.resize(count);
      for (std::size_t k = 0; k < count && image.RasterBits; ++k) {
        const int index = image.RasterBits[k];
        if (index == control.TransparentColor) continue;  // stays 0: transparent
        GifColorType c{0, 0, 0};
        // An index beyond the table, or a missing table, gives opaque black.
        if (map && index < map->ColorCount) c = map->Colors[index];
        frame.pixels[k] = 0xff000000u | static_cast<std::uint32_t>(c.Red) << 16 |
                          static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
      }
      animation.frames.push_back(std::move(frame));
    }
    result = std::move(animation);
  }
  // Closing frees the saved images, so the pixels have to be copied out before this. It runs on
  // failure as well.
  DGifCloseFile(gif, &error);
  return result;
}

std::optional<RGifAnimation> load_gif(const std::string& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return decode_gif(bytes->data(), bytes->size());
}

}  // namespace vx
