// Fuzzes the background readers. The first byte chooses what the rest is: 0 the background
// record of the game file, 1 the inside of a ".vxrbck" file (packed here into the
// file's magic and compressed block), 2 a whole ".vxrbck" file. Any input must end in
// a result or a caught stream error, never in a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>

#include "graphics/bitmap32.h"
#include "graphics/background_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const vx::Bytes rest(data + 1, data + size);
  vx::CBackground read;
  switch (data[0]) {
    case 0: {
      vx::CStream in(rest);
      try {
        vx::read_background_record(in, read);
      } catch (const vx::StreamError&) {
        // the game file's guard turns this into its "corrupted" message
      }
      break;
    }
    case 1: vx::read_background_file_data(vx::resource_file_bytes(rest), read); break;
    case 2: vx::read_background_file_data(rest, read); break;
    default: break;
  }
  return 0;
}
