// A script resource: a piece of code that games call by name like a function.
#pragma once

#include <cstdint>
#include <string>

#include "base/byte_stream.h"

namespace vx {

struct CScript {
  std::string source;
  bool operator==(const CScript&) const = default;
};

constexpr std::int32_t kScriptVersion = 800;

bool read_script_record(CStream& stream, CScript& script);
void write_script_record(CWriteStream& out, const CScript& script);

}  // namespace vx
