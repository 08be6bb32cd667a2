// A sound resource: the bytes of one audio file with its kind, effects, volume, pan and
// preload flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_stream.h"

namespace vx {

// Sound kinds; -1 is an empty sound.
enum : std::int32_t { kSoundNormal = 0, kSoundBackground = 1, kSound3D = 2, kSoundMultimedia = 3 };

struct CSound {
  std::int32_t kind = -1;
  std::string file_type;  // extension of the source file, dot included
  std::string file_name;  // source file name without its folder
  std::optional<Bytes> data;  // the whole audio file, or none
  bool preload = true;
  std::int32_t effects = 0;
  double volume = 1;
  double pan = 0;
  std::int32_t channel = -1;  // entry in the channel table while prepared
  std::string temporary_file_name;

  bool operator==(const CSound&) const = default;
};

constexpr std::int32_t kSoundVersion = 800;

bool read_sound_record(CStream& stream, CSound& sound);
void write_sound_record(CWriteStream& out, const CSound& sound);

}  // namespace vx
