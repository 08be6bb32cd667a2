/*
 * Looks up moments of a time line by step and reads and writes its record. Both position searches
 * are binary and depend on the moments being in ascending order of step, which the reader takes
 * over as stored.
 */
#include "world/timeline_class.h"

#include <algorithm>

#include "base/record_io.h"

namespace vx {

std::int32_t CTimeLine::find(std::int32_t step) const {
  for (std::int32_t k = 0; k < count(); ++k)
    if (moments[static_cast<std::size_t>(k)].step == step) return k;
  return -1;
}

std::int32_t CTimeLine::first_at_or_after(double position) const {
  if (moments.empty()) return -1;
  // With steps 0, 10 and 20, position 10 gives index 1, 10.5 gives 2 and 25 gives 3.
  const auto it = std::lower_bound(moments.begin(), moments.end(), position,
                                   [](const RMoment& m, double p) { return m.step < p; });
  return static_cast<std::int32_t>(it - moments.begin());
}

std::int32_t CTimeLine::last_at_or_before(double position) const {
  if (moments.empty() || moments.front().step > position) return -1;
  const auto it = std::upper_bound(moments.begin(), moments.end(), position,
                                   [](double p, const RMoment& m) { return p < m.step; });
  // With the same steps, position 10 finds index 2 as the first step above it, and one less gives
  // 1.
  return static_cast<std::int32_t>(it - moments.begin()) - 1;
}

// Clears the time line first; a failure part way leaves it partly filled.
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
