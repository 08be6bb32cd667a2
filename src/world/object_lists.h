// The per-event lists of objects that the step cycle walks: for each event (type,
// sub-number) the objects, ascending, that have that event themselves or through a
// parent, and the pairs of objects that have a collision event between them. Built when
// the game starts and rebuilt after any change of parents or events.
#pragma once

#include <cstdint>
#include <vector>

namespace vx {

struct RObjectPair {
  std::int32_t first;
  std::int32_t second;
  bool operator==(const RObjectPair&) const = default;
};

// Builds every list from the object list; trigger events get one list per trigger.
void build_event_lists(std::int32_t trigger_count);
// The objects of the event (type, sub), ascending; empty for a sub-number above the
// type's maximum (such events are only performed directly).
const std::vector<std::int32_t>& event_list(int type, int sub);
// Pairs (i, j), i <= j, in ascending order, where i has a collision event with j or j
// with i.
const std::vector<RObjectPair>& collision_pairs();

}  // namespace vx
