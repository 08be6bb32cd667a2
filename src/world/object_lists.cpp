/*
 * Precomputes which objects respond to an event and which pairs can collide, so lookups need no
 * search through parents. The tables are a snapshot: they change only in build_event_lists, and a
 * reference from event_list must not be kept across a rebuild.
 */
#include "world/object_lists.h"

#include <array>

#include "world/event_main.h"
#include "world/object_main.h"

namespace vx {

namespace {

// The highest sub-number that has a list, by event type (triggers: by trigger count).
constexpr std::array<int, kEventTypeCount> kMaxSub = {0, 0, 12, 16, 128, 128, 128, 128, 0, 128, 128, -1};

std::array<std::vector<std::vector<std::int32_t>>, kEventTypeCount> lists;
std::vector<RObjectPair> pairs;

}  // namespace

void build_event_lists(std::int32_t trigger_count) {
  const int count = object_list().count();
  for (int type = 0; type < kEventTypeCount; ++type) {
    // Three triggers give a highest sub-number of 2 and three lists; no triggers give -1 and an
    // empty table.
    const int max_sub = type == kEventTrigger ? trigger_count - 1 : kMaxSub[type];
    auto& by_sub = lists[type];
    by_sub.assign(static_cast<std::size_t>(max_sub + 1), {});
    for (int sub = 0; sub <= max_sub; ++sub)
      for (int o = 0; o < count; ++o)
        if (object_exists(o) && find_event(o, type, sub).event) by_sub[sub].push_back(o);
  }
  pairs.clear();
  for (int i = 0; i < count; ++i) {
    if (!object_exists(i)) continue;
    // Starting at i lists a pair once, whichever side holds the event, and lets an object pair
    // with itself: objects 2 and 5 give (2, 5), not (5, 2).
    for (int j = i; j < count; ++j)
      if (object_exists(j) && (find_event(i, kEventCollision, j).event || find_event(j, kEventCollision, i).event))
        pairs.push_back({i, j});
  }
}

const std::vector<std::int32_t>& event_list(int type, int sub) {
  static const std::vector<std::int32_t> none;
  // Out-of-range requests share one static empty list, so the returned reference is valid in this
  // case too.
  if (type < 0 || type >= kEventTypeCount || sub < 0) return none;
  const auto& by_sub = lists[type];
  return static_cast<std::size_t>(sub) < by_sub.size() ? by_sub[sub] : none;
}

const std::vector<RObjectPair>& collision_pairs() { return pairs; }

}  // namespace vx
