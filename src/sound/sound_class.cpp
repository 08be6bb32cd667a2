/*
 * Converts a sound to and from a flat versioned record. The fields carry no tags, so both
 * functions must keep the same order and the same flag in front of the optional data block.
 */
#include "sound/sound_class.h"

namespace vx {

bool read_sound_record(CStream& stream, CSound& sound) {
  // Resets what the record does not hold, such as channel, and leaves a default sound when the
  // version does not match.
  sound = CSound{};
  if (stream.read_int() != kSoundVersion) return false;
  sound.kind = stream.read_int();
  sound.file_type = stream.read_string();
  sound.file_name = stream.read_string();
  if (stream.read_bool()) sound.data = stream.read_raw_block().contents();
  sound.effects = stream.read_int();
  sound.volume = stream.read_double();
  sound.pan = stream.read_double();
  sound.preload = stream.read_bool();
  return true;
}

void write_sound_record(CWriteStream& out, const CSound& sound) {
  out.write_int(kSoundVersion);
  out.write_int(sound.kind);
  out.write_string(sound.file_type);
  out.write_string(sound.file_name);
  out.write_bool(sound.data.has_value());
  if (sound.data) out.write_raw_block(*sound.data);
  out.write_int(sound.effects);
  out.write_double(sound.volume);
  out.write_double(sound.pan);
  out.write_bool(sound.preload);
}

}  // namespace vx
