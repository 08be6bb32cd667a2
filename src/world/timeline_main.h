// The time line list of the running game, preparing the moments' actions, performing a
// moment for an instance, and the once-per-step advance of every instance's time line.
#pragma once

#include <cstdint>

#include "base/resource_list.h"
#include "world/timeline_class.h"

namespace vx {

class CInstance;

// event_type while a time-line moment runs (event_number is its step, event_object the
// time line's index).
constexpr std::int32_t kTimeLineEventType = 100000;

// The list the game was loaded with; until one is set, an empty list.
void set_timeline_list(CResourceList<CTimeLine>* timelines);
CResourceList<CTimeLine>& timeline_list();

// Prepares the actions of every moment of every existing time line, with the event
// globals naming the moment; stops at the first failure.
bool compile_time_lines();

// Runs moment k of the time line for self and other with the event globals set (and
// restored afterwards); nothing while a request is pending or when it does not exist.
void perform_moment(CInstance* self, CInstance* other, std::int32_t timeline, std::int32_t k);

// Advances the running time line of one instance by its speed and performs the moments
// passed.
void advance_timeline(CInstance& instance);
// advance_timeline for every not-marked instance of the active list (its length read once).
void advance_timelines();

}  // namespace vx
