/*
 * Loads and saves a script as version number, then source.
 */
#include "script/script_class.h"

namespace vx {

bool read_script_record(CStream& stream, CScript& script) {
  script = CScript{};
  // Any other version gives false and an empty script.
  if (stream.read_int() != kScriptVersion) return false;
  script.source = stream.read_string();
  return true;
}

void write_script_record(CWriteStream& out, const CScript& script) {
  out.write_int(kScriptVersion);
  out.write_string(script.source);
}

}  // namespace vx
