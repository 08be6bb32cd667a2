// A time line: action lists at numbered moments, which instances run as their position
// in the time line passes them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_stream.h"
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

  std::int32_t count() const { return static_cast<std::int32_t>(moments.size()); }
  // The index of the moment with exactly this step, or -1.
  std::int32_t find(std::int32_t step) const;
  // -1 without moments; count() when the last moment's step is below position; else the
  // first moment whose step is at least position.
  std::int32_t first_at_or_after(double position) const;
  // -1 without moments or when the first moment's step is above position; else the last
  // moment whose step is at most position.
  std::int32_t last_at_or_before(double position) const;

  bool operator==(const CTimeLine&) const = default;
};

constexpr std::int32_t kTimeLineVersion = 500;

// The moments are stored in ascending order of step and kept in that order.
bool read_timeline_record(CStream& stream, CTimeLine& timeline);
void write_timeline_record(CWriteStream& out, const CTimeLine& timeline);

}  // namespace vx
