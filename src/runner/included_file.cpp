/*
 * Reads and writes the record of one included file, field by field in the same order, with the
 * version word in front and the data block present only under two flags.
 */
#include "runner/included_file.h"

namespace vx {

bool read_datafile_record(CStream& stream, CDataFile& file) {
  // Fields not read, such as data when the block is absent, keep their defaults.
  file = CDataFile{};
  if (stream.read_int() != kDataFileVersion) return false;
  file.name = stream.read_string();
  file.source_file_name = stream.read_string();
  file.stored = stream.read_bool();
  file.size = stream.read_int();
  file.data_included = stream.read_bool();
  // Both flags must be read before this point, since they alone tell whether a block follows; size
  // plays no part.
  if (file.stored && file.data_included) file.data = stream.read_raw_block().contents();
  file.export_kind = stream.read_int();
  file.export_folder = stream.read_string();
  file.overwrite = stream.read_bool();
  file.free_after_export = stream.read_bool();
  file.remove_at_game_end = stream.read_bool();
  return true;
}

void write_datafile_record(CWriteStream& out, const CDataFile& file) {
  out.write_int(kDataFileVersion);
  out.write_string(file.name);
  out.write_string(file.source_file_name);
  out.write_bool(file.stored);
  out.write_int(file.size);
  out.write_bool(file.data_included);
  if (file.stored && file.data_included) out.write_raw_block(file.data);
  out.write_int(file.export_kind);
  out.write_string(file.export_folder);
  out.write_bool(file.overwrite);
  out.write_bool(file.free_after_export);
  out.write_bool(file.remove_at_game_end);
}

}  // namespace vx
