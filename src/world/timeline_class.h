// A time line: action lists at numbered moments, which instances run as their position
// in the time line passes them.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/support_stream.h"
#include "world/object_main.h"

namespace vx {

struct RMoment {
  std::int32_t step = 0;  // no two moments share a step
  CEvent event;
  bool operator==(const RMoment&) const = default;
};

class CTimeLine {
 public:
  std::vector<RMoment> moments;  // ascending by step

  bool operator==(const CTimeLine&) const = default;
};

constexpr std::int32_t kTimeLineVersion = 500;

// The moments are stored in ascending order of step and kept in that order.
bool read_timeline_record(CStream& stream, CTimeLine& timeline);
void write_timeline_record(CWriteStream& out, const CTimeLine& timeline);

}  // namespace vx
