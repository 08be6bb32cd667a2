// An included file: a file carried inside the game data, exported when the game starts
// and removed when it ends, as its flags say.
#pragma once

#include <cstdint>
#include <string>

#include "base/byte_stream.h"

namespace vx {

struct CDataFile {
  std::string name;              // no folder; the key for lookups and the name it is written under
  std::string source_file_name;  // where the editor took it from; unused when running
  bool stored = false;           // the data is held in memory
  std::int32_t size = 0;         // as recorded by the editor
  bool data_included = false;    // the game file carries the data
  Bytes data;
  std::int32_t export_kind = 2;  // 0 none, 1 temporary directory, 2 current directory, 3 export folder
  std::string export_folder;
  bool overwrite = false;
  bool free_after_export = true;
  bool remove_at_game_end = true;

  bool operator==(const CDataFile&) const = default;
};

constexpr std::int32_t kDataFileVersion = 800;

// The data block is stored only when the file is both stored and included.
bool read_datafile_record(CStream& stream, CDataFile& file);
void write_datafile_record(CWriteStream& out, const CDataFile& file);

}  // namespace vx
