/*
 * Prepares the action lists of time lines and runs them as instances move through their steps.
 * Each step, advance_timelines passes the active instances to advance_timeline, which turns the
 * distance covered into a range of moment indices and hands each to perform_moment. Time lines are
 * looked up by index again after actions run, since these may change the list.
 */
#include "world/timeline_main.h"

#include "base/run_state.h"
#include "world/event_action.h"
#include "world/event_main.h"
#include "world/instance_list.h"

namespace vx {

namespace {

CResourceList<CTimeLine>* timelines = nullptr;

}  // namespace

// Only the pointer is kept, so the list must outlive its use here; null brings back the empty
// fallback.
void set_timeline_list(CResourceList<CTimeLine>* list) { timelines = list; }

CResourceList<CTimeLine>& timeline_list() {
  static CResourceList<CTimeLine> none("__newtimeline");
  return timelines ? *timelines : none;
}

bool compile_time_lines() {
  CResourceList<CTimeLine>& list = timeline_list();
  for (int i = 0; i < list.count(); ++i) {
    CTimeLine* timeline = list.get(i);
    if (timeline == nullptr) continue;
    // These globals name the moment being prepared while its actions are processed. The first
    // failure ends the whole pass.
    event_object = i;
    event_type = kTimeLineEventType;
    for (RMoment& moment : timeline->moments) {
      event_number = moment.step;
      if (!prepare_action_list(moment.event)) return false;
    }
  }
  return true;
}

void perform_moment(CInstance* self, CInstance* other, std::int32_t index, std::int32_t k) {
  // Once an action has requested a room change, the remaining moments of the range are skipped.
  if (pending_room != kRoomNone) return;
  const CTimeLine* timeline = timeline_list().get(index);
  if (timeline == nullptr || k < 0 || k >= timeline->count()) return;
  const RMoment& moment = timeline->moments[static_cast<std::size_t>(k)];
  REventScope scope(index, kTimeLineEventType, moment.step);
  run_action_list(moment.event, self, other);
}

void advance_timeline(CInstance& instance) {
  const std::int32_t index = instance.timeline_index;
  const CTimeLine* timeline = index >= 0 ? timeline_list().get(index) : nullptr;
  if (timeline == nullptr || timeline->moments.empty() || !instance.timeline_running ||
      instance.timeline_speed == 0)
    return;
  if (instance.timeline_speed > 0) {
    // The range includes the old position and excludes the new one. With steps 0, 5 and 10, going
    // from 4 to 7 gives a = 1 and b = 2, so step 5 runs; landing exactly on 5 leaves it for the
    // next step.
    const std::int32_t a = timeline->first_at_or_after(instance.timeline_position);
    instance.timeline_position += instance.timeline_speed;
    const std::int32_t b = timeline->first_at_or_after(instance.timeline_position);
    for (std::int32_t k = a; k < b; ++k) perform_moment(&instance, &instance, index, k);
    // The moments may have changed or deleted the time line: it is looked up again.
    const CTimeLine* now = timeline_list().get(index);
    // The position must be past the last step: stopping on it does not loop yet, as that moment
    // has still to run.
    if (now && !now->moments.empty() && now->moments.back().step < instance.timeline_position &&
        instance.timeline_loop)
      instance.timeline_position = 0;
  } else {
    // Backwards the range mirrors this: from 5 to 4, a = 1 and b = 0, so step 5 runs. From 0 to
    // -1, b is -1 and the moment at step 0 still runs before the loop.
    const std::int32_t a = timeline->last_at_or_before(instance.timeline_position);
    instance.timeline_position += instance.timeline_speed;
    const std::int32_t b = timeline->last_at_or_before(instance.timeline_position);
    for (std::int32_t k = a; k > b; --k) perform_moment(&instance, &instance, index, k);
    const CTimeLine* now = timeline_list().get(index);
    if (now && !now->moments.empty() && instance.timeline_position < 0 && instance.timeline_loop)
      instance.timeline_position = now->moments.back().step;
  }
}

void advance_timelines() {
  // Without a single time line there is nothing to advance (a game adds one first).
  if (timeline_list().count() == 0) return;
  CInstanceList& room = room_instances();
  const std::int32_t count = room.count();
  for (std::int32_t i = 0; i < count; ++i) {
    CInstance* instance = room.at(i);
    if (instance != nullptr && !instance->marked) advance_timeline(*instance);
  }
}

}  // namespace vx
