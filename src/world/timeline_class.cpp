#include "world/timeline_class.h"

#include "runner/record_io.h"

namespace vx {

bool read_timeline_record(CStream& stream, CTimeLine& timeline) {
  timeline = CTimeLine{};
  if (stream.read_int() != kTimeLineVersion) return false;
  timeline.moments.resize(read_count(stream, 12));
  for (RMoment& moment : timeline.moments) {
    moment.step = stream.read_int();
    if (!read_event_record(stream, moment.event)) return false;
  }
  return true;
}

void write_timeline_record(CWriteStream& out, const CTimeLine& timeline) {
  out.write_int(kTimeLineVersion);
  write_count(out, timeline.moments.size());
  for (const RMoment& moment : timeline.moments) {
    out.write_int(moment.step);
    write_event_record(out, moment.event);
  }
}

}  // namespace vx
