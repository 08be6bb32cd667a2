// The events of a step that come from the world itself rather than from input or
// collisions: step events by moment, alarms, motion with path advance, the outside
// and boundary events, animation, and the function keys handled before everything.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

class CInstance;

// Step moments: the list (3, m).
constexpr int kMomentStep = 0, kMomentBeginStep = 1, kMomentEndStep = 2;

// For each object of the event list (type, sub), ascending, each not-marked instance
// of exactly that object in list order receives the event (self and other both the
// instance). Lengths are read once; instances created meanwhile are not visited.
void perform_event_list(int type, int sub);
// perform_event_list, only for the instances for which `where` holds when their turn comes.
void perform_event_list_where(int type, int sub, bool (*where)(const CInstance& instance));

// The triggers of moment m, then the step events of moment m.
void perform_step_events(int moment);
// Alarms 0 to 11: counted down for instances of objects with that alarm event; the
// event runs when an alarm reaches 0.
void perform_alarms();
// Friction, gravity, path and position for every active instance in turn.
void perform_motion();
// Outside room, intersect boundary, and (with views enabled) outside view and boundary
// view events, every step while their condition holds.
void perform_outside_events();
// image_index advances by image_speed; Animation End when it passes the image count.
void perform_animation();
// xprevious, yprevious and path_positionprevious of every active instance.
void remember_previous_positions();

// The conditions, for an instance with a shape (a sprite or mask that exists: its
// bounding box counts) or without (its position counts).
struct RArea {
  double left = 0, top = 0, width = 0, height = 0;
};
bool instance_has_shape(const CInstance& instance);
bool is_outside_room(const CInstance& instance, bool has_shape, double width, double height);
bool meets_room_boundary(const CInstance& instance, bool has_shape, double width, double height);
bool is_outside_view(const CInstance& instance, bool has_shape, const RArea& view);
bool meets_view_boundary(const CInstance& instance, bool has_shape, const RArea& view);

// The function keys F1, Esc, F4, F5, F6 and F9: at most one per step, the first whose
// code equals keyboard_lastkey and whose setting is on; a handled key sets
// keyboard_lastkey to 0.
void handle_function_keys();
// "screenshot" + n + ".png" in the current folder for the smallest n from 100 up whose
// file does not exist.
std::string next_screenshot_name();

}  // namespace vx
