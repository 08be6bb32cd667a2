// A trigger: a game-defined event whose condition is tested for the instances of the
// objects that react to it, at one of the three step moments.
#pragma once

#include <cstdint>
#include <string>

#include "base/byte_stream.h"

namespace vx {

struct CTrigger {
  std::string name;           // shown in error messages and as the event's name
  std::string condition;      // source of a program whose returned value is the condition
  std::string constant_name;  // code refers to the trigger's index by this name
  std::int32_t moment = 0;    // 0 step, 1 begin step, 2 end step

  bool operator==(const CTrigger&) const = default;
};

constexpr std::int32_t kTriggerVersion = 800;

// The trigger record (it carries its own name). False on a wrong version word.
bool read_trigger_record(CStream& stream, CTrigger& trigger);
void write_trigger_record(CWriteStream& out, const CTrigger& trigger);

}  // namespace vx
