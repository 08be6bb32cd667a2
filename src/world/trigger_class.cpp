/*
 * Stores one trigger as a version word followed by its fields; reader and writer must keep the
 * same field order, since nothing in the stream names a field.
 */
#include "world/trigger_class.h"

namespace vx {

bool read_trigger_record(CStream& stream, CTrigger& trigger) {
  // Reset comes first, so a wrong version leaves defaults.
  trigger = CTrigger{};
  if (stream.read_int() != kTriggerVersion) return false;
  trigger.name = stream.read_string();
  trigger.condition = stream.read_string();
  trigger.moment = stream.read_int();
  trigger.constant_name = stream.read_string();
  return true;
}

void write_trigger_record(CWriteStream& out, const CTrigger& trigger) {
  out.write_int(kTriggerVersion);
  out.write_string(trigger.name);
  out.write_string(trigger.condition);
  out.write_int(trigger.moment);
  out.write_string(trigger.constant_name);
}

}  // namespace vx
