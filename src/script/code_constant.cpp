/*
 * Keeps named constants as parallel lists of names and values, with a hash map from each name to
 * its newest index. The first access through the public functions fills in the built-in constants,
 * and registered ones are appended behind them. A repeated name therefore wins in lookups by name,
 * while the older entry can still be reached by index. Running init_constant_table again drops
 * everything registered since and starts over from the built-ins.
 */
#include "script/code_constant.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vx {

namespace {

struct BuiltinConstant {
  const char* name;
  // Colours keep red in the lowest byte, then green, then blue: c_red is 255, c_lime is 255 * 256
  // = 65280 and c_blue is 255 * 65536 = 16711680.
  double value;
};

// In registration order, family by family.
constexpr BuiltinConstant kBuiltinConstants[] = {
    // instances and logic
    {"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7}, {"true", 1},
    {"false", 0},
    // mathematics
    {"pi", 3.141592653589793},
    // primitive types
    {"pr_pointlist", 1}, {"pr_linelist", 2}, {"pr_linestrip", 3}, {"pr_trianglelist", 4},
    {"pr_trianglestrip", 5}, {"pr_trianglefan", 6},
    // colours
    {"c_aqua", 16776960}, {"c_black", 0}, {"c_blue", 16711680}, {"c_dkgray", 4210752},
    {"c_fuchsia", 16711935}, {"c_gray", 8421504}, {"c_green", 32768}, {"c_lime", 65280},
    {"c_ltgray", 12632256}, {"c_maroon", 128}, {"c_navy", 8388608}, {"c_olive", 32896}, {"c_purple", 8388736},
    {"c_red", 255}, {"c_silver", 12632256}, {"c_teal", 8421376}, {"c_white", 16777215}, {"c_yellow", 65535},
    {"c_orange", 4235519},
    // blend modes
    {"bm_normal", 0}, {"bm_add", 1}, {"bm_max", 2}, {"bm_subtract", 3},
    // blend factors
    {"bm_zero", 1}, {"bm_one", 2}, {"bm_src_color", 3}, {"bm_inv_src_color", 4}, {"bm_src_alpha", 5},
    {"bm_inv_src_alpha", 6}, {"bm_dest_alpha", 7}, {"bm_inv_dest_alpha", 8}, {"bm_dest_color", 9},
    {"bm_inv_dest_color", 10}, {"bm_src_alpha_sat", 11},
    // sound effects, bit flags
    {"se_none", 0}, {"se_chorus", 1}, {"se_echo", 2}, {"se_flanger", 4}, {"se_gargle", 8}, {"se_reverb", 16},
    {"se_compressor", 32}, {"se_equalizer", 64},
    // text alignment
    {"fa_left", 0}, {"fa_center", 1}, {"fa_right", 2}, {"fa_top", 0}, {"fa_middle", 1}, {"fa_bottom", 2},
    // mouse buttons
    {"mb_any", -1}, {"mb_none", 0}, {"mb_left", 1}, {"mb_right", 2}, {"mb_middle", 3},
    // keys
    {"vk_nokey", 0}, {"vk_anykey", 1}, {"vk_enter", 13}, {"vk_return", 13}, {"vk_shift", 16},
    {"vk_control", 17}, {"vk_alt", 18}, {"vk_escape", 27}, {"vk_space", 32}, {"vk_backspace", 8},
    {"vk_tab", 9}, {"vk_pause", 19}, {"vk_printscreen", 44}, {"vk_left", 37}, {"vk_right", 39}, {"vk_up", 38},
    {"vk_down", 40}, {"vk_home", 36}, {"vk_end", 35}, {"vk_delete", 46}, {"vk_insert", 45}, {"vk_pageup", 33},
    {"vk_pagedown", 34}, {"vk_f1", 112}, {"vk_f2", 113}, {"vk_f3", 114}, {"vk_f4", 115}, {"vk_f5", 116},
    {"vk_f6", 117}, {"vk_f7", 118}, {"vk_f8", 119}, {"vk_f9", 120}, {"vk_f10", 121}, {"vk_f11", 122},
    {"vk_f12", 123}, {"vk_numpad0", 96}, {"vk_numpad1", 97}, {"vk_numpad2", 98}, {"vk_numpad3", 99},
    {"vk_numpad4", 100}, {"vk_numpad5", 101}, {"vk_numpad6", 102}, {"vk_numpad7", 103}, {"vk_numpad8", 104},
    {"vk_numpad9", 105}, {"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},
    {"vk_decimal", 110}, {"vk_lshift", 160}, {"vk_lcontrol", 162}, {"vk_lalt", 164}, {"vk_rshift", 161},
    {"vk_rcontrol", 163}, {"vk_ralt", 165},
    // event types
    {"ev_create", 0}, {"ev_destroy", 1}, {"ev_alarm", 2}, {"ev_step", 3}, {"ev_collision", 4},
    {"ev_keyboard", 5}, {"ev_mouse", 6}, {"ev_other", 7}, {"ev_draw", 8}, {"ev_keypress", 9},
    {"ev_keyrelease", 10}, {"ev_trigger", 11},
    // mouse event numbers
    {"ev_left_button", 0}, {"ev_right_button", 1}, {"ev_middle_button", 2}, {"ev_no_button", 3},
    {"ev_left_press", 4}, {"ev_right_press", 5}, {"ev_middle_press", 6}, {"ev_left_release", 7},
    {"ev_right_release", 8}, {"ev_middle_release", 9}, {"ev_mouse_enter", 10}, {"ev_mouse_leave", 11},
    {"ev_global_press", 12}, {"ev_global_release", 13}, {"ev_joystick1_left", 16}, {"ev_joystick1_right", 17},
    {"ev_joystick1_up", 18}, {"ev_joystick1_down", 19}, {"ev_joystick1_button1", 21},
    {"ev_joystick1_button2", 22}, {"ev_joystick1_button3", 23}, {"ev_joystick1_button4", 24},
    {"ev_joystick1_button5", 25}, {"ev_joystick1_button6", 26}, {"ev_joystick1_button7", 27},
    {"ev_joystick1_button8", 28}, {"ev_joystick2_left", 31}, {"ev_joystick2_right", 32},
    {"ev_joystick2_up", 33}, {"ev_joystick2_down", 34}, {"ev_joystick2_button1", 36},
    {"ev_joystick2_button2", 37}, {"ev_joystick2_button3", 38}, {"ev_joystick2_button4", 39},
    {"ev_joystick2_button5", 40}, {"ev_joystick2_button6", 41}, {"ev_joystick2_button7", 42},
    {"ev_joystick2_button8", 43}, {"ev_global_left_button", 50}, {"ev_global_right_button", 51},
    {"ev_global_middle_button", 52}, {"ev_global_left_press", 53}, {"ev_global_right_press", 54},
    {"ev_global_middle_press", 55}, {"ev_global_left_release", 56}, {"ev_global_right_release", 57},
    {"ev_global_middle_release", 58}, {"ev_mouse_wheel_up", 60}, {"ev_mouse_wheel_down", 61},
    // other event numbers
    {"ev_outside", 0}, {"ev_boundary", 1}, {"ev_game_start", 2}, {"ev_game_end", 3}, {"ev_room_start", 4},
    {"ev_room_end", 5}, {"ev_no_more_lives", 6}, {"ev_animation_end", 7}, {"ev_end_of_path", 8},
    {"ev_no_more_health", 9}, {"ev_user0", 10}, {"ev_user1", 11}, {"ev_user2", 12}, {"ev_user3", 13},
    {"ev_user4", 14}, {"ev_user5", 15}, {"ev_user6", 16}, {"ev_user7", 17}, {"ev_user8", 18},
    {"ev_user9", 19}, {"ev_user10", 20}, {"ev_user11", 21}, {"ev_user12", 22}, {"ev_user13", 23},
    {"ev_user14", 24}, {"ev_user15", 25}, {"ev_close_button", 30},
    // step event numbers
    {"ev_step_normal", 0}, {"ev_step_begin", 1}, {"ev_step_end", 2},
    // argument and result types of external functions
    {"ty_real", 0}, {"ty_string", 1},
    // calling conventions of external functions
    {"dll_cdecl", 0}, {"dll_stdcall", 1},
    // file attributes
    {"fa_readonly", 1}, {"fa_hidden", 2}, {"fa_sysfile", 4}, {"fa_volumeid", 8}, {"fa_directory", 16},
    {"fa_archive", 32},
    // mouse cursors
    {"cr_default", 0}, {"cr_none", -1}, {"cr_arrow", -2}, {"cr_arrrow", -2}, {"cr_cross", -3},
    {"cr_beam", -4}, {"cr_size_nesw", -6}, {"cr_size_ns", -7}, {"cr_size_nwse", -8}, {"cr_size_we", -9},
    {"cr_uparrow", -10}, {"cr_hourglass", -11}, {"cr_drag", -12}, {"cr_nodrop", -13}, {"cr_hsplit", -14},
    {"cr_vsplit", -15}, {"cr_multidrag", -16}, {"cr_sqlwait", -17}, {"cr_no", -18}, {"cr_appstart", -19},
    {"cr_help", -20}, {"cr_handpoint", -21}, {"cr_size_all", -22},
    // particle shapes
    {"pt_shape_pixel", 0}, {"pt_shape_disk", 1}, {"pt_shape_square", 2}, {"pt_shape_line", 3},
    {"pt_shape_star", 4}, {"pt_shape_circle", 5}, {"pt_shape_ring", 6}, {"pt_shape_sphere", 7},
    {"pt_shape_flare", 8}, {"pt_shape_spark", 9}, {"pt_shape_explosion", 10}, {"pt_shape_cloud", 11},
    {"pt_shape_smoke", 12}, {"pt_shape_snow", 13},
    // particle emitter and changer settings
    {"ps_distr_linear", 0}, {"ps_distr_gaussian", 1}, {"ps_distr_invgaussian", 2}, {"ps_shape_rectangle", 0},
    {"ps_shape_ellipse", 1}, {"ps_shape_diamond", 2}, {"ps_shape_line", 3}, {"ps_force_constant", 0},
    {"ps_force_linear", 1}, {"ps_force_quadratic", 2}, {"ps_deflect_vertical", 0},
    {"ps_deflect_horizontal", 1}, {"ps_change_all", 0}, {"ps_change_shape", 1}, {"ps_change_motion", 2},
    // particle effects
    {"ef_explosion", 0}, {"ef_ring", 1}, {"ef_ellipse", 2}, {"ef_firework", 3}, {"ef_smoke", 4},
    {"ef_smokeup", 5}, {"ef_star", 6}, {"ef_spark", 7}, {"ef_flare", 8}, {"ef_cloud", 9}, {"ef_rain", 10},
    {"ef_snow", 11},
};

// names and values have the same length, and one index addresses both. Names may repeat; last
// holds one index per distinct name and must be updated with every append, or lookups would miss
// the new entry.
struct ConstantTable {
  std::vector<std::string> names;
  // The built-ins are all reals, but a registered constant is stored as whatever RValue it was
  // given.
  std::vector<RValue> values;
  // Name to the index of its last entry: the entry a backward search finds first.
  std::unordered_map<std::string, std::int32_t> last;
  bool filled = false;
};

// The table without the automatic fill. init_constant_table has to use this one: going through
// table() while filled is still false would call it again without end. As a local static, the
// table is constructed on the first call, whatever the order in which source files are
// initialised.
ConstantTable& raw_table() {
  static ConstantTable t;
  return t;
}

void append(ConstantTable& t, std::string_view name, const RValue& value) {
  // Taken before the lists grow, so the old size is the new entry's index: in an empty table
  // "self" gets 0 and "other" gets 1.
  auto at = static_cast<std::int32_t>(t.names.size());
  t.names.emplace_back(name);
  t.values.push_back(value);
  // Assignment replaces an index already stored, where emplace would keep the old one. If a game
  // registers "pi", last moves from the built-in entry 8 to the new one, and entry 8 itself stays
  // in the lists.
  t.last[t.names.back()] = at;
}

ConstantTable& table() {
  ConstantTable& t = raw_table();
  // Filling before the caller goes on puts the built-ins first even when the very first use is a
  // registration. Were they filled in later, the clearing would lose that registration.
  if (!t.filled) init_constant_table();
  return t;
}

}  // namespace

void init_constant_table() {
  ConstantTable& t = raw_table();
  // All three are emptied together; an index left in last would point past the end of the
  // shortened lists.
  t.names.clear();
  t.values.clear();
  t.last.clear();
  t.filled = true;
  for (const BuiltinConstant& c : kBuiltinConstants) append(t, c.name, RValue(c.value));
}

// Goes through table() rather than raw_table(), so the built-ins are already in place and the new
// entry hides any of the same name.
void register_constant(std::string_view name, const RValue& value) { append(table(), name, value); }

// When the name is unknown, out keeps its former value, so callers must look at the result first.
bool find_constant(std::string_view name, RValue& out) {
  ConstantTable& t = table();
  // The map's key type is std::string and its default hash does not accept a view, hence the
  // temporary copy. The match is exact, including upper and lower case.
  auto it = t.last.find(std::string(name));
  if (it == t.last.end()) return false;
  out = t.values[it->second];
  return true;
}

// Counts entries, not distinct names: a built-in and the game constant hiding it count as two.
std::int32_t constant_count() { return static_cast<std::int32_t>(table().names.size()); }
// The index must lie in 0 to constant_count() - 1; it is not checked. The view points into the
// stored string, so it must not be kept across a registration or a refill: growing the list can
// move short strings, whose characters lie inside the string object.
std::string_view constant_name(std::int32_t index) { return table().names[index]; }
// Same index range as above. The reference is into the list, and a registration that makes the
// list grow can invalidate it; copy the value to keep it.
const RValue& constant_value(std::int32_t index) { return table().values[index]; }

}  // namespace vx
