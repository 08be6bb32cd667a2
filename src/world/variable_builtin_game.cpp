// The game-wide variables: the room, the game's counters, input, the caption, time and
// the current event. They ignore the instance.
#include <chrono>
#include <ctime>
#include <filesystem>

#include "base/game_settings.h"
#include "base/temp_directory.h"
#include "graphics/background_class.h"
#include "graphics/graphics_lists.h"
#include "script/script_host.h"
#include "script/variable_builtin.h"
#include "world/event_action.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_main.h"
#include "world/room_class.h"
#include "world/room_main.h"
#include "world/variable_builtin_world.h"

namespace vx {

// Hooks through which these variables reach the rest of the program. Each is tested before use
// below, so a variable whose hook is unset falls back to a fixed value, to variable_state, or to
// doing nothing.
RVariableHost variable_host;

// The state is built on the first call, so it can be used from the start-up code of other files
// whatever the order of their initialisation, and the reference stays valid until the program
// ends.
RVariableState& variable_state() {
  static RVariableState state;
  return state;
}

namespace {

using I = CInstance;
// Event numbers under kEventOther that set_lives and set_health raise through perform_for_all.
constexpr int kOtherNoMoreLives = 6, kOtherNoMoreHealth = 9;
constexpr std::int32_t kVersion = 800;

RVariableState& state() { return variable_state(); }

// Returns true so that a getter can store its result and report success in one return statement.
bool give(RValue& out, double value) {
  out.set_real(value);
  return true;
}
bool give(RValue& out, const RString& text) {
  out.set_string(text);
  return true;
}
bool give_text(RValue& out, std::string_view text) { return give(out, RString(text)); }

// ---- performing an event for every instance ----

void perform_for_all(int other_event) {
  if (!perform_instance_event) return;
  CInstanceList& list = room_instances();
  // The count is read once, so instances that the events add beyond it are not visited in this
  // pass. Each position is looked up again on its turn and skipped when null or marked, because an
  // earlier event may have changed the list or marked an instance.
  const std::int32_t count = list.count();
  for (std::int32_t i = 0; i < count; ++i)
    if (CInstance* instance = list.at(i); instance && !instance->marked)
      perform_instance_event(instance, instance, kEventOther, other_event);
}

// ---- the room ----

CRoom* room() { return variable_host.current_room ? variable_host.current_room() : nullptr; }

// Gives -1 while no room_index hook is set.
bool get_room(I*, std::int32_t, RValue& out) { return give(out, variable_host.room_index ? variable_host.room_index() : -1); }
// Stores nothing here: the rounded number goes to goto_room, and what the variable reads
// afterwards is whatever room_index answers.
bool set_room(I*, std::int32_t, const RValue& v) {
  if (variable_host.goto_room) variable_host.goto_room(int_argument(v));
  return true;
}
bool get_room_first(I*, std::int32_t, RValue& out) { return give(out, room_first()); }
bool get_room_last(I*, std::int32_t, RValue& out) { return give(out, room_last()); }

// A field of the current room; 0 (or empty) and no write without a room.
template <auto Field>
bool get_room_field(I*, std::int32_t, RValue& out) {
  CRoom* r = room();
  // The cast lets one template serve integers, reals and flags; room_persistent therefore reads as
  // 1 or 0.
  return give(out, r ? static_cast<double>(r->*Field) : 0.0);
}
// Without a room the write is dropped, yet the answer is still true, so the script sees no
// failure. The same holds for the flag and caption setters below.
template <auto Field>
bool set_room_rounded(I*, std::int32_t, const RValue& v) {
  if (CRoom* r = room()) r->*Field = int_argument(v);
  return true;
}
template <auto Field>
bool set_room_flag(I*, std::int32_t, const RValue& v) {
  if (CRoom* r = room()) r->*Field = flag(v);
  return true;
}
bool get_room_caption(I*, std::int32_t, RValue& out) {
  CRoom* r = room();
  return give_text(out, r ? std::string_view(r->caption) : std::string_view());
}
// Takes the string part of the value without looking at the value's kind.
bool set_room_caption(I*, std::int32_t, const RValue& v) {
  if (CRoom* r = room()) r->caption = v.str.str();
  return true;
}
bool set_room_speed(I*, std::int32_t, const RValue& v) {
  const std::int32_t speed = int_argument(v);
  // The test is made on the rounded value and before the room is looked up, so 0 or -5 is refused
  // even when there is no room. On refusal the old speed stays and false tells the caller that the
  // assignment failed.
  if (speed <= 0) {
    if (variable_host.show_error_message)
      variable_host.show_error_message("Trying to set the room speed to a value <= 0.", false);
    return false;
  }
  if (CRoom* r = room()) r->speed = speed;
  return true;
}

// Stores a value into a field by the field's kind: flags by the flag rule, reals as
// they are, strings as strings, integers rounded.
template <class T>
void assign(T& field, const RValue& v) {
  // The field's exact type picks the branch at compile time. Flags need their own branch because
  // the last one rounds whatever type is left; a float field would land there too and lose its
  // fraction, as only double is matched.
  if constexpr (std::is_same_v<T, RString>) field = v.str;
  else if constexpr (std::is_same_v<T, bool>) field = flag(v);
  else if constexpr (std::is_same_v<T, double>) field = v.real;
  else field = int_argument(v);
}

// A field of a background layer or a view (Parts is the room's array of them): an
// index outside the array uses 0.
template <auto Parts, auto Field>
bool get_part(I*, std::int32_t index, RValue& out) {
  CRoom* r = room();
  if (!r) return give(out, 0);
  // The array's own size is the limit given to array_index, so the same template serves layers and
  // views. With 8 parts, for example, index 7 reads part 7 and index 8 reads part 0.
  const auto& parts = r->*Parts;
  return give(out, static_cast<double>(parts[static_cast<std::size_t>(array_index(index, static_cast<std::int32_t>(parts.size())))].*Field));
}
template <auto Parts, auto Field>
bool set_part(I*, std::int32_t index, const RValue& v) {
  // The index is redirected just as in get_part, so a write outside the array changes part 0
  // instead of being dropped. Only a missing room drops it. The field is stored directly, with no
  // range check on the value.
  if (CRoom* r = room()) {
    auto& parts = r->*Parts;
    assign(parts[static_cast<std::size_t>(array_index(index, static_cast<std::int32_t>(parts.size())))].*Field, v);
  }
  return true;
}
// The size of the layer's background resource; 0 when it does not exist.
template <bool Width>
bool get_layer_size(I*, std::int32_t index, RValue& out) {
  CRoom* r = room();
  // The layer holds just a resource number, which is looked up at every read. Assigning
  // background_index therefore changes the size read next, while the layer's scale plays no part
  // in it.
  const CBackground* b =
      r ? background_list().get(r->backgrounds[static_cast<std::size_t>(array_index(index, kRoomLayers))].background)
        : nullptr;
  return give(out, b ? (Width ? b->width() : b->height()) : 0);
}
// The kind of the next room transition, which the room change takes.
bool get_transition_kind(I*, std::int32_t, RValue& out) { return give(out, transition_kind); }
// Kept in a global of its own rather than in variable_state, where transition_steps is held.
bool set_transition_kind(I*, std::int32_t, const RValue& v) {
  transition_kind = int_argument(v);
  return true;
}

// ---- the game ----

bool set_score(I*, std::int32_t, const RValue& v) {
  // Unlike lives and health, a change of score raises no event.
  state().score = int_argument(v);
  return true;
}
bool set_lives(I*, std::int32_t, const RValue& v) {
  // The old value is kept because the event belongs to the crossing from 1 or more to below 1.
  // Going from 3 to 0 raises it once; going from 0 to -1 does not raise it again.
  const std::int32_t old = state().lives;
  state().lives = int_argument(v);
  // The new number is already stored, so the events read it and may assign lives themselves.
  // Raising it from 0 to 3 there does not start another round, because the old value is then below
  // 1.
  if (old >= 1 && state().lives < 1) perform_for_all(kOtherNoMoreLives);
  return true;
}
bool set_health(I*, std::int32_t, const RValue& v) {
  const double old = state().health;
  state().health = v.real;
  if (old > 0 && state().health <= 0) perform_for_all(kOtherNoMoreHealth);
  return true;
}

// A value of the game-wide state.
template <auto Field>
bool get_state(I*, std::int32_t, RValue& out) {
  // The declared type is a const reference, so the qualifiers are stripped before it is compared
  // with RString; otherwise the string fields would miss their branch. Flags read as 1 or 0
  // through the cast.
  const auto& value = state().*Field;
  using T = std::remove_cvref_t<decltype(value)>;
  if constexpr (std::is_same_v<T, RString>) return give(out, value);
  else return give(out, static_cast<double>(value));
}
// A plain store by the field's type with no further effect. A variable whose assignment has to
// check, record or raise something has a setter of its own instead.
template <auto Field>
bool set_state(I*, std::int32_t, const RValue& v) {
  assign(state().*Field, v);
  return true;
}
bool set_show_score(I* i, std::int32_t index, const RValue& v) {
  // Set whatever value follows, so assigning false also records that the game has assigned
  // show_score.
  state().score_asked = true;
  return set_state<&RVariableState::show_score>(i, index, v);
}
bool set_keyboard_lastchar(I*, std::int32_t, const RValue& v) {
  // Keeps the first byte only: assigning "abc" stores "a". A number or an empty string is ignored
  // and the old character stays, so this setter cannot clear it.
  if (v.is_string() && !v.str.empty()) state().keyboard_lastchar = RString(v.str.view().substr(0, 1));
  return true;
}
bool set_keyboard_string(I*, std::int32_t, const RValue& v) {
  // Here a value that is not a string clears the text, in contrast to keyboard_lastchar, which
  // then keeps its old value.
  state().keyboard_string = v.is_string() ? v.str : RString();
  return true;
}
// Input codes the game may assign: keys 0 to 255, buttons 1 to 3; others are ignored.
template <auto Field, std::int32_t Low, std::int32_t High>
bool set_state_in_range(I*, std::int32_t, const RValue& v) {
  // Rounded first, then compared with both limits included. An ignored value leaves the old code
  // in place and still reports success: with limits 1 and 3, assigning 0 to mouse_button does not
  // reset it.
  const std::int32_t value = int_argument(v);
  if (value >= Low && value <= High) state().*Field = value;
  return true;
}

bool get_game_id(I*, std::int32_t, RValue& out) { return give(out, game_id); }
bool get_working_directory(I*, std::int32_t, RValue& out) {
  // Passing an error code selects the form that does not throw for a failed lookup; the path is
  // then empty and the script reads an empty string.
  std::error_code error;
  return give_text(out, std::filesystem::current_path(error).string());
}
bool get_temp_directory(I*, std::int32_t, RValue& out) { return give_text(out, temp_directory().path()); }
bool get_program_directory(I*, std::int32_t, RValue& out) {
  std::error_code error;
  // On Linux this link names the running executable, and removing the last part leaves its
  // directory without a closing slash. If the link cannot be read, the empty path has an empty
  // parent, so the result is an empty string.
  return give_text(out, std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string());
}
// The length of the list as it stands, so an instance that is marked but still listed is counted.
bool get_instance_count(I*, std::int32_t, RValue& out) { return give(out, room_instances().count()); }
bool get_instance_id(I*, std::int32_t index, RValue& out) {
  // The position goes to the list as it is, without the redirection to 0 that layers and views
  // use. A null answer is given to the script as -4.
  const CInstance* instance = room_instances().at(index);
  return give(out, instance ? instance->id : -4);
}
// Both mouse coordinates read 0 while their hooks are unset.
bool get_mouse_x(I*, std::int32_t, RValue& out) { return give(out, variable_host.mouse_x ? variable_host.mouse_x() : 0); }
bool get_mouse_y(I*, std::int32_t, RValue& out) { return give(out, variable_host.mouse_y ? variable_host.mouse_y() : 0); }

bool get_current_time(I*, std::int32_t, RValue& out) {
  // The steady clock does not follow changes of the system time, but its starting point is
  // unspecified, so only differences between two readings mean something.
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  // Narrowed to 32 bits, the count of milliseconds wraps to 0 after 4294967296, about 49.7 days;
  // code that subtracts two readings has to allow for that.
  return give(out, static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count()));
}
template <int Part>
bool get_date_part(I*, std::int32_t, RValue& out) {
  // The clock is read anew for each variable, so a script that reads the hour and then the minute
  // can get them from either side of a change.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C fields count years from 1900, and months and weekdays from 0, hence the additions: 124
  // becomes 2024, January becomes 1 and Sunday becomes 1. The order here is what the part numbers
  // 0 to 6 in register_game_variables refer to.
  const int parts[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday + 1,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
  return give(out, parts[Part]);
}
template <int Which>
bool get_event_global(I*, std::int32_t, RValue& out) {
  // The host supplies pointers, so each read sees the current value of the global; an unset
  // pointer reads as 0.
  const std::int32_t* global = variable_host.event_globals[Which];
  return give(out, global ? *global : 0);
}
bool get_secure_mode(I*, std::int32_t, RValue& out) { return give(out, secure_mode ? 1 : 0); }
bool get_debug_mode(I*, std::int32_t, RValue& out) { return give(out, debug_mode ? 1 : 0); }
bool get_error_occurred(I*, std::int32_t, RValue& out) {
  // The hook takes precedence over the stored flag. The setter chooses by its own hook, so a host
  // has to set both or neither for a read to see what was written; error_last follows the same
  // pattern.
  const bool occurred = variable_host.error_occurred ? variable_host.error_occurred() : state().error_occurred;
  return give(out, occurred ? 1 : 0);
}
bool set_error_occurred_variable(I*, std::int32_t, const RValue& v) {
  // The limit is written out: 0.5 sets the flag and 0.49 clears it.
  if (variable_host.set_error_occurred) variable_host.set_error_occurred(v.real >= 0.5);
  else state().error_occurred = v.real >= 0.5;
  return true;
}
bool get_error_last(I*, std::int32_t, RValue& out) {
  return give_text(out, variable_host.error_last ? variable_host.error_last() : state().error_last);
}
bool set_error_last_variable(I*, std::int32_t, const RValue& v) {
  // The string part is used whatever the value's kind, as with the room caption.
  if (variable_host.set_error_last) variable_host.set_error_last(v.str.view());
  else state().error_last = v.str.str();
  return true;
}
bool get_version(I*, std::int32_t, RValue& out) { return give(out, kVersion); }

}  // namespace

// Ties each script name to its getter and setter. The last argument is true exactly where a setter
// is given and false beside a null one; keep the two in agreement when adding a name.
void register_game_variables() {
  using S = RVariableState;
  register_variable("room", get_room, set_room, true);
  register_variable("room_first", get_room_first, nullptr, false);
  register_variable("room_last", get_room_last, nullptr, false);
  register_variable("transition_kind", get_transition_kind, set_transition_kind, true);
  register_variable("transition_steps", get_state<&S::transition_steps>, set_state<&S::transition_steps>, true);
  register_variable("score", get_state<&S::score>, set_score, true);
  register_variable("lives", get_state<&S::lives>, set_lives, true);
  register_variable("health", get_state<&S::health>, set_health, true);
  register_variable("game_id", get_game_id, nullptr, false);
  register_variable("working_directory", get_working_directory, nullptr, false);
  register_variable("temp_directory", get_temp_directory, nullptr, false);
  register_variable("program_directory", get_program_directory, nullptr, false);
  register_variable("instance_count", get_instance_count, nullptr, false);
  register_variable("instance_id", get_instance_id, nullptr, false);
  // The room's size can be read but not assigned by a script.
  register_variable("room_width", get_room_field<&CRoom::width>, nullptr, false);
  register_variable("room_height", get_room_field<&CRoom::height>, nullptr, false);
  register_variable("room_caption", get_room_caption, set_room_caption, true);
  // Has its own setter instead of set_room_rounded because a speed of 0 or less must be refused.
  register_variable("room_speed", get_room_field<&CRoom::speed>, set_room_speed, true);
  register_variable("room_persistent", get_room_field<&CRoom::persistent>, set_room_flag<&CRoom::persistent>, true);
  register_variable("background_color", get_room_field<&CRoom::background_color>,
                    set_room_rounded<&CRoom::background_color>, true);
  register_variable("background_showcolor", get_room_field<&CRoom::show_background_color>,
                    set_room_flag<&CRoom::show_background_color>, true);
  register_variable("background_visible", get_part<&CRoom::backgrounds, &CBack::visible>, set_part<&CRoom::backgrounds, &CBack::visible>, true);
  register_variable("background_foreground", get_part<&CRoom::backgrounds, &CBack::foreground>, set_part<&CRoom::backgrounds, &CBack::foreground>, true);
  // Assigning stores just the number; whether such a background exists is tested when the size is
  // read.
  register_variable("background_index", get_part<&CRoom::backgrounds, &CBack::background>, set_part<&CRoom::backgrounds, &CBack::background>, true);
  register_variable("background_x", get_part<&CRoom::backgrounds, &CBack::x>, set_part<&CRoom::backgrounds, &CBack::x>, true);
  register_variable("background_y", get_part<&CRoom::backgrounds, &CBack::y>, set_part<&CRoom::backgrounds, &CBack::y>, true);
  // Read-only, since the values come from the background resource and not from the layer.
  register_variable("background_width", get_layer_size<true>, nullptr, false);
  register_variable("background_height", get_layer_size<false>, nullptr, false);
  register_variable("background_htiled", get_part<&CRoom::backgrounds, &CBack::tile_horizontally>, set_part<&CRoom::backgrounds, &CBack::tile_horizontally>, true);
  register_variable("background_vtiled", get_part<&CRoom::backgrounds, &CBack::tile_vertically>, set_part<&CRoom::backgrounds, &CBack::tile_vertically>, true);
  register_variable("background_xscale", get_part<&CRoom::backgrounds, &CBack::xscale>, set_part<&CRoom::backgrounds, &CBack::xscale>, true);
  register_variable("background_yscale", get_part<&CRoom::backgrounds, &CBack::yscale>, set_part<&CRoom::backgrounds, &CBack::yscale>, true);
  register_variable("background_hspeed", get_part<&CRoom::backgrounds, &CBack::hspeed>, set_part<&CRoom::backgrounds, &CBack::hspeed>, true);
  register_variable("background_vspeed", get_part<&CRoom::backgrounds, &CBack::vspeed>, set_part<&CRoom::backgrounds, &CBack::vspeed>, true);
  register_variable("background_blend", get_part<&CRoom::backgrounds, &CBack::blend>, set_part<&CRoom::backgrounds, &CBack::blend>, true);
  register_variable("background_alpha", get_part<&CRoom::backgrounds, &CBack::alpha>, set_part<&CRoom::backgrounds, &CBack::alpha>, true);
  register_variable("view_enabled", get_room_field<&CRoom::views_enabled>, set_room_flag<&CRoom::views_enabled>, true);
  // Scripts can read which view is current but cannot choose it.
  register_variable("view_current", get_state<&S::view_current>, nullptr, false);
  register_variable("view_visible", get_part<&CRoom::views, &CView::visible>, set_part<&CRoom::views, &CView::visible>, true);
  register_variable("view_xview", get_part<&CRoom::views, &CView::xview>, set_part<&CRoom::views, &CView::xview>, true);
  register_variable("view_yview", get_part<&CRoom::views, &CView::yview>, set_part<&CRoom::views, &CView::yview>, true);
  register_variable("view_wview", get_part<&CRoom::views, &CView::wview>, set_part<&CRoom::views, &CView::wview>, true);
  register_variable("view_hview", get_part<&CRoom::views, &CView::hview>, set_part<&CRoom::views, &CView::hview>, true);
  register_variable("view_xport", get_part<&CRoom::views, &CView::xport>, set_part<&CRoom::views, &CView::xport>, true);
  register_variable("view_yport", get_part<&CRoom::views, &CView::yport>, set_part<&CRoom::views, &CView::yport>, true);
  register_variable("view_wport", get_part<&CRoom::views, &CView::wport>, set_part<&CRoom::views, &CView::wport>, true);
  register_variable("view_hport", get_part<&CRoom::views, &CView::hport>, set_part<&CRoom::views, &CView::hport>, true);
  register_variable("view_angle", get_part<&CRoom::views, &CView::angle>, set_part<&CRoom::views, &CView::angle>, true);
  register_variable("view_hborder", get_part<&CRoom::views, &CView::hborder>, set_part<&CRoom::views, &CView::hborder>, true);
  register_variable("view_vborder", get_part<&CRoom::views, &CView::vborder>, set_part<&CRoom::views, &CView::vborder>, true);
  register_variable("view_hspeed", get_part<&CRoom::views, &CView::hspeed>, set_part<&CRoom::views, &CView::hspeed>, true);
  register_variable("view_vspeed", get_part<&CRoom::views, &CView::vspeed>, set_part<&CRoom::views, &CView::vspeed>, true);
  register_variable("view_object", get_part<&CRoom::views, &CView::object_following>, set_part<&CRoom::views, &CView::object_following>, true);
  register_variable("mouse_x", get_mouse_x, nullptr, false);
  register_variable("mouse_y", get_mouse_y, nullptr, false);
  // The limits exclude 0, so a script can read 0 from the mouse buttons but cannot assign it,
  // whereas the key variables below accept 0.
  register_variable("mouse_button", get_state<&S::mouse_button>, set_state_in_range<&S::mouse_button, 1, 3>, true);
  register_variable("mouse_lastbutton", get_state<&S::mouse_lastbutton>, set_state_in_range<&S::mouse_lastbutton, 1, 3>, true);
  register_variable("keyboard_key", get_state<&S::keyboard_key>, set_state_in_range<&S::keyboard_key, 0, 255>, true);
  register_variable("keyboard_lastkey", get_state<&S::keyboard_lastkey>, set_state_in_range<&S::keyboard_lastkey, 0, 255>, true);
  register_variable("keyboard_lastchar", get_state<&S::keyboard_lastchar>, set_keyboard_lastchar, true);
  register_variable("keyboard_string", get_state<&S::keyboard_string>, set_keyboard_string, true);
  register_variable("cursor_sprite", get_state<&S::cursor_sprite>, set_state<&S::cursor_sprite>, true);
  register_variable("show_score", get_state<&S::show_score>, set_show_score, true);
  register_variable("show_lives", get_state<&S::show_lives>, set_state<&S::show_lives>, true);
  register_variable("show_health", get_state<&S::show_health>, set_state<&S::show_health>, true);
  register_variable("caption_score", get_state<&S::caption_score>, set_state<&S::caption_score>, true);
  register_variable("caption_lives", get_state<&S::caption_lives>, set_state<&S::caption_lives>, true);
  register_variable("caption_health", get_state<&S::caption_health>, set_state<&S::caption_health>, true);
  register_variable("fps", get_state<&S::fps>, nullptr, false);
  register_variable("current_time", get_current_time, nullptr, false);
  // The template numbers are positions in the array built by get_date_part; a change of order
  // there must be repeated here.
  register_variable("current_year", get_date_part<0>, nullptr, false);
  register_variable("current_month", get_date_part<1>, nullptr, false);
  register_variable("current_day", get_date_part<2>, nullptr, false);
  register_variable("current_weekday", get_date_part<3>, nullptr, false);
  register_variable("current_hour", get_date_part<4>, nullptr, false);
  register_variable("current_minute", get_date_part<5>, nullptr, false);
  register_variable("current_second", get_date_part<6>, nullptr, false);
  // The numbers 0 to 3 are positions in the host's event_globals, which must therefore be filled
  // in the order type, number, object, action.
  register_variable("event_type", get_event_global<0>, nullptr, false);
  register_variable("event_number", get_event_global<1>, nullptr, false);
  register_variable("event_object", get_event_global<2>, nullptr, false);
  register_variable("event_action", get_event_global<3>, nullptr, false);
  register_variable("secure_mode", get_secure_mode, nullptr, false);
  register_variable("debug_mode", get_debug_mode, nullptr, false);
  register_variable("error_occurred", get_error_occurred, set_error_occurred_variable, true);
  register_variable("error_last", get_error_last, set_error_last_variable, true);
  register_variable("vexlor_version", get_version, nullptr, false);
}

}  // namespace vx
