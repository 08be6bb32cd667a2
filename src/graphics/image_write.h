// Writing a TBitmap32 as an image file: PNG (red, green, blue, alpha; zlib-deflated
// rows with filter 0) and Windows bitmap (32 bits per pixel, bottom-up rows).
#pragma once

#include <string>

#include "base/byte_stream.h"
#include "graphics/bitmap32.h"

namespace vx {

// The whole file in memory; empty for an empty bitmap.
Bytes encode_png(const TBitmap32& bitmap);
Bytes encode_bmp(const TBitmap32& bitmap);

// Writes the bytes as the whole file; false when empty or not writable.
bool write_file_bytes(const std::string& path, const Bytes& bytes);

// Build the file in memory, then write it in one piece; false when the bitmap is
// empty or the file cannot be written.
bool save_png(const std::string& path, const TBitmap32& bitmap);
bool save_bmp(const std::string& path, const TBitmap32& bitmap);

}  // namespace vx
