// Small helpers shared by the readers and writers of stored records.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/byte_stream.h"

namespace vx {

// Reads a stored count and checks it against what the stream still holds, each item
// taking at least min_item_bytes, so that a corrupt count fails before anything is
// reserved. A negative count is corrupt data as well.
inline std::size_t read_count(CStream& stream, std::size_t min_item_bytes) {
  const std::int32_t count = stream.read_int();
  if (count < 0) throw StreamError("negative count");
  if (min_item_bytes == 0) min_item_bytes = 1;
  if (static_cast<std::size_t>(count) > stream.remaining() / min_item_bytes)
    throw StreamError("count beyond the end of the stream");
  return static_cast<std::size_t>(count);
}

// Positions, speeds and depths are stored as ints and held as doubles.
inline std::int32_t to_stored_int(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(std::lround(value));
}

inline void write_count(CWriteStream& out, std::size_t count) { out.write_int(static_cast<std::int32_t>(count)); }

}  // namespace vx
