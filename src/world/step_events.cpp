/*
 * Runs the world-driven part of a step by walking instances and raising events on them. Events
 * that belong to an event list go through walk_event_list, which visits objects and then their
 * instances, while motion, position memory and animation go through walk_active over the active
 * list. Both walks test each instance when its turn comes, so one marked by an earlier event is
 * skipped. The boundary predicates only read the instance, using its box or its position as
 * instance_has_shape decides.
 */
#include "world/step_events.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/game_settings.h"
#include "base/run_state.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_window.h"
#include "script/variable_builtin.h"
#include "world/event_main.h"
#include "world/instance_list.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

constexpr int kOtherEndOfPath = 8, kOtherAnimationEnd = 7;
// The two view numbers are the first of a run: view v uses 40 + v and 50 + v, so view 2 raises 42
// and 52.
constexpr int kOtherOutsideRoom = 0, kOtherBoundary = 1, kOtherOutsideView = 40, kOtherBoundaryView = 50;
constexpr int kAlarmLists = 12;

// Calls each(instance, object) for the walk of the list (type, sub). The list is
// fetched by position every time: a change of parents or events during the walk
// rebuilds the lists, and a position past the end is skipped.
template <class Each>
void walk_event_list(int type, int sub, Each&& each) {
  const std::size_t objects = event_list(type, sub).size();
  for (std::size_t k = 0; k < objects; ++k) {
    const std::vector<std::int32_t>& list = event_list(type, sub);
    if (k >= list.size()) break;
    // Copied out of the list, because an event run below may rebuild the list while this object's
    // instances are still being walked.
    const std::int32_t object = list[k];
    CInstanceList& room = room_instances();
    const std::int32_t count = room.exact_count(object);
    for (std::int32_t i = 0; i < count; ++i) {
      CInstance* instance = room.exact_at(object, i);
      if (instance != nullptr && !instance->marked) each(*instance, object);
    }
  }
}

// Calls each(instance) for every not-marked instance of the active list.
template <class Each>
void walk_active(Each&& each) {
  // The length is read once, so instances appended by events during the walk wait for the next
  // one.
  CInstanceList& room = room_instances();
  const std::int32_t count = room.count();
  for (std::int32_t i = 0; i < count; ++i) {
    CInstance* instance = room.at(i);
    if (instance != nullptr && !instance->marked) each(*instance);
  }
}

void perform(CInstance& instance, std::int32_t object, int type, int sub) {
  perform_event(&instance, &instance, object, type, sub);
}

bool sprite_exists(std::int32_t index) { return sprite_list().exists(index); }

// Applies friction, then gravity, then the path, and moves last. Gravity comes after friction, so
// the motion it adds is not slowed until the next step. The final move uses the speeds as they
// stand after the path and its end event.
void advance(CInstance& instance) {
  // Friction never changes the sign of the speed.
  if (instance.friction != 0 && instance.get_speed() != 0) {
    const double speed = instance.get_speed();
    // Speed 3 with friction 0.5 gives 2.5. Speed 0.25 gives -0.25, which has changed sign, so the
    // speed becomes 0 instead of reversing. A negative friction speeds the instance up.
    const double n = speed > 0 ? speed - instance.friction : speed + instance.friction;
    const bool sign_changes = (speed > 0 && n < 0) || (speed < 0 && n > 0);
    instance.set_speed(sign_changes ? 0 : n);
  }
  if (instance.gravity != 0) instance.add_motion(instance.gravity_direction, instance.gravity);
  // The path is advanced only for a path index of 0 or more, and a true result means its end was
  // reached on this call.
  if (instance.path_index >= 0 && step_hooks().advance_path(instance))
    perform(instance, instance.object_index, kEventOther, kOtherEndOfPath);
  // The path may have changed the speeds.
  instance.set_position(instance.x + instance.hspeed, instance.y + instance.vspeed);
}

void perform_view_events(const CRoom& room, int first_sub, bool (*condition)(const CInstance&, bool, const RArea&)) {
  for (int v = 0; v < kRoomViews; ++v) {
    const CView& view = room.views[static_cast<std::size_t>(v)];
    if (!view.visible) continue;
    // A copy taken before the walk, so every instance is tested against the same area even if an
    // event moves the view meanwhile.
    const RArea area{static_cast<double>(view.xview), static_cast<double>(view.yview),
                     static_cast<double>(view.wview), static_cast<double>(view.hview)};
    walk_event_list(kEventOther, first_sub + v, [&](CInstance& instance, std::int32_t object) {
      if (condition(instance, instance_has_shape(instance), area)) perform(instance, object, kEventOther, first_sub + v);
    });
  }
}

}  // namespace

void perform_event_list(int type, int sub) {
  walk_event_list(type, sub, [&](CInstance& instance, std::int32_t object) { perform(instance, object, type, sub); });
}

void perform_event_list_where(int type, int sub, bool (*where)(const CInstance& instance)) {
  walk_event_list(type, sub, [&](CInstance& instance, std::int32_t object) {
    if (where(instance)) perform(instance, object, type, sub);
  });
}

void perform_step_events(int moment) {
  step_hooks().trigger_events(moment);
  perform_event_list(kEventStep, moment);
}

void perform_alarms() {
  for (int a = 0; a < kAlarmLists; ++a) {
    walk_event_list(kEventAlarm, a, [&](CInstance& instance, std::int32_t object) {
      // An alarm at 1 drops to 0 and runs its event. One left at 0 drops to -1 on the next step,
      // where it stays without running again. Lists go from 0 up, so an event of alarm 0 that sets
      // alarm 3 to 5 sees it counted down to 4 in the same step if the object has that alarm
      // event.
      std::int32_t& alarm = instance.alarm[static_cast<std::size_t>(a)];
      if (alarm >= 0) --alarm;
      if (alarm == 0) perform(instance, object, kEventAlarm, a);
    });
  }
}

void perform_motion() { walk_active(advance); }

// Has to run before motion: the collision phase sends solid instances back to these values, which
// would otherwise already be the new position.
void remember_previous_positions() {
  walk_active([](CInstance& instance) {
    instance.xprevious = instance.x;
    instance.yprevious = instance.y;
    instance.set_path_positionprevious(instance.path_position);
  });
}

bool instance_has_shape(const CInstance& instance) {
  return sprite_exists(instance.sprite_index) || sprite_exists(instance.mask_index);
}

// The comparisons are strict, so touching an edge is still inside: in a room 640 wide, a box with
// left edge 640 is not outside, and one with 641 is.
bool is_outside_room(const CInstance& i, bool has_shape, double width, double height) {
  if (has_shape) return i.bbox_right < 0 || i.bbox_left > width || i.bbox_bottom < 0 || i.bbox_top > height;
  return i.x < 0 || i.x > width || i.y < 0 || i.y > height;
}

// True as soon as one side of the box passes an edge, so a box wholly outside meets the boundary
// too. Without a shape there is no extent to cross an edge, and the test equals is_outside_room.
bool meets_room_boundary(const CInstance& i, bool has_shape, double width, double height) {
  if (has_shape) return i.bbox_left < 0 || i.bbox_right > width || i.bbox_top < 0 || i.bbox_bottom > height;
  return is_outside_room(i, false, width, height);
}

// A view at left 100 with width 320 ends at 420: a box starting at 420 still counts as in view,
// one starting at 421 does not.
bool is_outside_view(const CInstance& i, bool has_shape, const RArea& v) {
  if (has_shape)
    return v.left > i.bbox_right || v.left + v.width < i.bbox_left || v.top > i.bbox_bottom ||
           v.top + v.height < i.bbox_top;
  return v.left > i.x || v.left + v.width < i.x || v.top > i.y || v.top + v.height < i.y;
}

// Here each side of the box is compared with the same side of the view, while is_outside_view
// compares opposite sides.
bool meets_view_boundary(const CInstance& i, bool has_shape, const RArea& v) {
  if (has_shape)
    return v.left > i.bbox_left || v.left + v.width < i.bbox_right || v.top > i.bbox_top ||
           v.top + v.height < i.bbox_bottom;
  return is_outside_view(i, false, v);
}

// Does nothing without a current room. The room size is read once, so both room walks use the same
// limits.
void perform_outside_events() {
  const CRoomState* state = current_room();
  if (state == nullptr) return;
  const CRoom& room = state->room;
  const double w = room.width, h = room.height;
  walk_event_list(kEventOther, kOtherOutsideRoom, [&](CInstance& instance, std::int32_t object) {
    if (is_outside_room(instance, instance_has_shape(instance), w, h))
      perform(instance, object, kEventOther, kOtherOutsideRoom);
  });
  walk_event_list(kEventOther, kOtherBoundary, [&](CInstance& instance, std::int32_t object) {
    if (meets_room_boundary(instance, instance_has_shape(instance), w, h))
      perform(instance, object, kEventOther, kOtherBoundary);
  });
  if (!room.views_enabled) return;
  perform_view_events(room, kOtherOutsideView, is_outside_view);
  perform_view_events(room, kOtherBoundaryView, meets_view_boundary);
}

void perform_animation() {
  walk_active([](CInstance& instance) {
    instance.image_index += instance.image_speed;
    const std::int32_t images = instance.image_count();
    // With 4 images, an index of 3.9 goes on and an index of 4 wraps to 0. The count is subtracted
    // once per step, so 9 becomes 5 and wraps again on the next step. The wrap comes before the
    // event, which therefore sees the reduced index.
    if (std::floor(instance.image_index) < images) return;
    instance.image_index -= images;
    // Most objects have no Animation End event: the list of those that do (sorted, and
    // kept up to date when events or parents change) saves looking it up every step.
    const std::vector<std::int32_t>& owners = event_list(kEventOther, kOtherAnimationEnd);
    if (std::binary_search(owners.begin(), owners.end(), instance.object_index))
      perform(instance, instance.object_index, kEventOther, kOtherAnimationEnd);
  });
}

// The error code overload does not throw and reports false on an error, which ends the search with
// that name. The name is only chosen here; creating the file is left to the caller.
std::string next_screenshot_name() {
  std::error_code ec;
  for (long n = 100;; ++n) {
    std::string name = "screenshot" + std::to_string(n) + ".png";
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

void handle_function_keys() {
  constexpr std::int32_t kEsc = 27, kF4 = 115, kF9 = 120;
  // A reference, so setting it to 0 clears the stored key and the same press is not handled again
  // next step. When the matching setting is off, the key stays in place for the game.
  std::int32_t& last_key = variable_state().keyboard_lastkey;
  const RGameSettings& s = game_settings;
  // The game information window (F1) and saved games (F5, F6) are not part of this
  // runner yet; those keys are left to the game.
  if (last_key == kEsc && s.key_end) {
    last_key = 0;
    pending_room = kRoomEndGame;
  } else if (last_key == kF4 && s.key_fullscreen) {
    last_key = 0;
    // The window state comes back as a number, with 0.5 and above taken as fullscreen.
    window_set_fullscreen(window_get_fullscreen() >= 0.5 ? 0 : 1);
  } else if (last_key == kF9 && s.key_screenshot) {
    last_key = 0;
    screen_save(next_screenshot_name());
  }
}

}  // namespace vx
