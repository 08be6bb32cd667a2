// Function_Action: the control actions (the tests, scripts, the inherited event, alarms,
// waiting, time lines), the room and game actions, the cursor and full screen.
#include <string>
#include <string_view>

#include "base/game_settings.h"
#include "graphics/graphics_window.h"
#include "library/function_action.h"
#include "library/function_game.h"
#include "library/random_generator.h"
#include "script/code_error.h"
#include "script/function_table.h"
#include "script/script_main.h"
#include "script/variable_builtin.h"
#include "world/room_main.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

// The two values f_action_set_cursor hands to window_set_cursor: 0 when its second argument is
// true, -1 when it is false.
constexpr std::int32_t kCursorDefault = 0, kCursorNone = -1;

// The built-ins these actions call.
CNamedFunction call_instance_number("instance_number"), call_place_snapped("place_snapped");
CNamedFunction call_mouse_check_button("mouse_check_button"),
    call_mouse_check_button_pressed("mouse_check_button_pressed");
CNamedFunction call_event_inherited("event_inherited");
CNamedFunction call_screen_redraw("screen_redraw"), call_sleep("sleep");
CNamedFunction call_game_end("game_end"), call_game_restart("game_restart");

// --- tests ---

VX_BUILTIN(f_action_if) { result = args[0]; }

// Reduces both kinds of value to one signed difference, so that a single action_compare against 0
// serves numbers and strings. For 3 and 5 with operation 1 the difference is -2, which is smaller
// than 0, so the answer is 1.
VX_BUILTIN(f_action_if_variable) {
  const RValue& a = args[0];
  const RValue& b = args[1];
  // A number is not converted to match a string: mixed kinds are reported and answered with 0,
  // whatever the operation.
  if (a.kind != b.kind) {
    report_error("Cannot compare arguments.", false);
    return action_answer(result, false);
  }
  double difference = 0;
  if (a.is_real()) {
    difference = a.real - b.real;
  } else {
    // Strings are ordered by their characters, not by a number they may spell: "10" comes before
    // "9" because '1' is less than '9', so "smaller than" answers 1 there.
    const int order = a.str.view().compare(b.str.view());
    difference = order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  action_answer(result, action_compare(difference, 0, int_argument(args[2])));
}

// The count comes from instance_number, and the object argument is passed on untouched for that
// function to interpret.
VX_BUILTIN(f_action_if_number) {
  const double count = call_instance_number(self, other, {args[0]}).real;
  action_answer(result, action_compare(count, args[1].real, int_argument(args[2])));
}

// Answers 1 with a chance of about one in the number of sides. Scaling by 1000 lets a fractional
// count work: 2.5 sides draws below 2500. With 6 sides the draw is 0 to 5999, and the 1001 values
// from 0 to 1000 pass.
VX_BUILTIN(f_action_if_dice) {
  const double sides = args[0].real;
  // One side or fewer is certain to succeed. Returning here also keeps zero and negative counts
  // away from random_below.
  if (sides <= 1) return action_answer(result, true);
  action_answer(result, random_below(round_int32(1000 * sides)) <= 1000);
}

VX_BUILTIN(f_action_if_mouse) {
  // Reduced to a whole number, but held as a double so that it can become an RValue in the calls
  // below.
  const double button = int_argument(args[0]);
  // For buttons 1 to 3, either being held or having just been pressed is enough; the second test
  // is skipped when the first succeeds. Other numbers, negative ones included, fall through and
  // ask about button 0.
  if (button >= 1 && button <= 3)
    return action_answer(result, call_mouse_check_button(self, other, {button}).truth() ||
                                     call_mouse_check_button_pressed(self, other, {button}).truth());
  action_answer(result, call_mouse_check_button(self, other, {0.0}).truth());
}

// The two arguments are snap sizes, not a position, so they do not go through action_x and
// action_y and the relative setting has no effect.
VX_BUILTIN(f_action_if_aligned) {
  action_answer(result, call_place_snapped(self, other, {args[0], args[1]}).truth());
}

// Free of solid instances (objects 0) or of every instance.
bool position_is_empty(CInstance* self, RValue* args) {
  // Without an instance there is nothing to place, and the position counts as not empty.
  if (!self) return false;
  // The third argument of position_free limits the test to solid instances; it is true just when
  // the objects argument is 0.
  return position_free(*self, action_x(self, args[0].real), action_y(self, args[1].real), int_argument(args[2]) == 0);
}
VX_BUILTIN(f_action_if_empty) { action_answer(result, position_is_empty(self, args)); }
// The separate self test matters: position_is_empty gives false without an instance, and negating
// that alone would report a collision.
VX_BUILTIN(f_action_if_collision) { action_answer(result, self && !position_is_empty(self, args)); }
VX_BUILTIN(f_action_if_object) {
  if (!self) return action_answer(result, false);
  // The object argument is resolved against the calling pair first, since instance_meeting_at is
  // given just one instance and has no access to other.
  const std::int32_t obj = self_or_other(int_argument(args[0]), self, other);
  action_answer(result, instance_meeting_at(*self, action_x(self, args[1].real), action_y(self, args[2].real), obj));
}

// --- code ---

VX_BUILTIN(f_action_execute_script) {
  const std::int32_t index = int_argument(args[0]);
  // The order counts: script_code is asked only about an index that script_exists has accepted.
  if (!script_exists(index) || !script_code(index)) {
    report_error("Trying to execute non-existing script.", false);
    return;
  }
  // args[0] is the script index, so the script receives args[1] to args[5] as its own five
  // arguments and writes its return value straight into this action's result.
  if (!script_call(index, self, other, 5, args + 1, result)) {
    report_error(error_text, false);
    // Cleared after the report, so the flag is false when the action returns and the script's
    // failure, already reported, does not stay pending.
    error_pending = false;
  }
}
VX_BUILTIN(f_action_inherited) {
  call_event_inherited(self, other, {});
}

// --- alarms and waiting ---

VX_BUILTIN(f_action_set_alarm) {
  if (!self) return;
  const std::int32_t alarm = int_argument(args[1]);
  const std::int32_t current = self->get_alarm(alarm);
  // A negative alarm counts as not running, so a relative 30 then sets 30 rather than 29 from -1.
  // With 10 steps left, the same relative call gives 40.
  const double steps = argument_relative && current >= 0 ? current + args[0].real : args[0].real;
  self->set_alarm(alarm, round_int32(steps));
}
VX_BUILTIN(f_action_sleep) {
  // The redraw has to come before the sleep, so that the screen is up to date while the game is
  // paused.
  if (args[1].truth()) call_screen_redraw(self, other, {});
  call_sleep(self, other, {args[0]});
}

// --- time lines ---

VX_BUILTIN(f_action_set_timeline) {
  if (!self) return;
  self->timeline_index = int_argument(args[0]);
  // The start position is taken as a whole number here, whereas f_action_timeline_set keeps a
  // fraction.
  self->timeline_position = int_argument(args[1]);
  self->timeline_running = true;
}
VX_BUILTIN(f_action_timeline_set) {
  if (!self) return;
  self->timeline_index = int_argument(args[0]);
  self->timeline_position = args[1].real;
  // The option is inverted: 0 starts the time line and other values leave it stopped. The loop
  // option on the next line is the plain way round, with 1 meaning loop.
  self->timeline_running = int_argument(args[2]) == 0;
  self->timeline_loop = int_argument(args[3]) == 1;
}
// Leaves the position alone, so a paused time line goes on from where it was, while a stopped one
// begins at 0.
VX_BUILTIN(f_action_timeline_start) {
  if (self) self->timeline_running = true;
}
VX_BUILTIN(f_action_timeline_pause) {
  if (self) self->timeline_running = false;
}
VX_BUILTIN(f_action_timeline_stop) {
  if (!self) return;
  self->timeline_position = 0;
  self->timeline_running = false;
}
VX_BUILTIN(f_action_set_timeline_position) {
  // Just the argument is made whole; a fraction in the current position survives a relative
  // change, so 2.5 plus 3 gives 5.5.
  if (self) self->timeline_position = action_amount(self->timeline_position, int_argument(args[0]));
}
VX_BUILTIN(f_action_set_timeline_speed) {
  if (self) self->timeline_speed = action_amount(self->timeline_speed, args[0].real);
}

// --- rooms and the game ---

VX_BUILTIN(f_action_previous_room) {
  // Set before the room change is requested, so that the chosen transition is in place when the
  // room function runs. The three actions below keep the same order.
  transition_kind = int_argument(args[0]);
  room_goto_previous();
}
VX_BUILTIN(f_action_next_room) {
  transition_kind = int_argument(args[0]);
  room_goto_next();
}
VX_BUILTIN(f_action_current_room) {
  transition_kind = int_argument(args[0]);
  room_restart();
}
VX_BUILTIN(f_action_another_room) {
  // The arguments are the other way round from the neighbouring actions: the room comes first and
  // the transition second.
  transition_kind = int_argument(args[1]);
  room_goto(int_argument(args[0]));
}
// A room has a previous one unless it is the first, so comparing with room_first is enough and no
// neighbour is looked up.
VX_BUILTIN(f_action_if_previous_room) { action_answer(result, room_current != room_first()); }
VX_BUILTIN(f_action_if_next_room) { action_answer(result, room_current != room_last()); }

VX_BUILTIN(f_action_end_game) {
  call_game_end(self, other, {});
}
VX_BUILTIN(f_action_restart_game) {
  call_game_restart(self, other, {});
}

VX_BUILTIN(f_action_set_cursor) {
  variable_state().cursor_sprite = int_argument(args[0]);
  const bool show = args[1].truth();
  // The setting and the window's cursor are changed together so that they agree. The cursor sprite
  // above is stored whether or not the window cursor is shown.
  game_settings.show_cursor = show;
  window_set_cursor(show ? kCursorDefault : kCursorNone);
}
VX_BUILTIN(f_action_fullscreen) {
  const std::int32_t option = int_argument(args[0]);
  // Option 1 selects a window and 2 full screen; other values toggle. The current state is read as
  // a number, hence the 0.5 threshold.
  if (option == 1) window_set_fullscreen(0);
  else if (option == 2) window_set_fullscreen(1);
  else window_set_fullscreen(window_get_fullscreen() >= 0.5 ? 0 : 1);
}

}  // namespace

// The last number is the argument count, and the functions index args without checking argc.
// Reading a further argument therefore means raising the count here, as with
// action_execute_script: one index plus five script arguments makes 6.
void register_action_control_functions() {
  register_function("action_another_room", f_action_another_room, 2);
  register_function("action_current_room", f_action_current_room, 1);
  register_function("action_previous_room", f_action_previous_room, 1);
  register_function("action_next_room", f_action_next_room, 1);
  register_function("action_if_previous_room", f_action_if_previous_room, 0);
  register_function("action_if_next_room", f_action_if_next_room, 0);
  register_function("action_set_alarm", f_action_set_alarm, 2);
  register_function("action_sleep", f_action_sleep, 2);
  register_function("action_set_timeline", f_action_set_timeline, 2);
  register_function("action_timeline_set", f_action_timeline_set, 4);
  register_function("action_timeline_start", f_action_timeline_start, 0);
  register_function("action_timeline_pause", f_action_timeline_pause, 0);
  register_function("action_timeline_stop", f_action_timeline_stop, 0);
  register_function("action_set_timeline_position", f_action_set_timeline_position, 1);
  register_function("action_set_timeline_speed", f_action_set_timeline_speed, 1);
  register_function("action_end_game", f_action_end_game, 0);
  register_function("action_restart_game", f_action_restart_game, 0);
  register_function("action_if_empty", f_action_if_empty, 3);
  register_function("action_if_collision", f_action_if_collision, 3);
  register_function("action_if", f_action_if, 1);
  register_function("action_if_number", f_action_if_number, 3);
  register_function("action_if_object", f_action_if_object, 3);
  register_function("action_if_dice", f_action_if_dice, 1);
  register_function("action_if_mouse", f_action_if_mouse, 1);
  register_function("action_if_aligned", f_action_if_aligned, 2);
  register_function("action_execute_script", f_action_execute_script, 6);
  register_function("action_inherited", f_action_inherited, 0);
  register_function("action_if_variable", f_action_if_variable, 3);
  register_function("action_set_cursor", f_action_set_cursor, 2);
  register_function("action_fullscreen", f_action_fullscreen, 1);
}

}  // namespace vx
