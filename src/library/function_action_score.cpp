// Function_Action: the score, lives and health actions (set, test, draw) and the caption.
#include <string>

#include "graphics/graphics_draw.h"
#include "graphics/graphics_draw_image.h"
#include "graphics/graphics_lists.h"
#include "library/function_action.h"
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

// The built-ins these actions call.
CNamedFunction call_draw_text("draw_text"), call_string("string");

// Writes a game variable through its setter, so the events that writing lives and
// health performs happen here too.
void write_variable(const char* name, CInstance* self, double value) {
  // A negative id means the name is no built-in variable, and a built-in may have no setter;
  // either way the write is dropped without a report.
  const std::int32_t id = find_builtin_variable(name);
  if (id >= 0 && builtin_variable(id).setter) builtin_variable(id).setter(self, 0, RValue(value));
}

// The current score goes into action_amount along with the argument, so the new value can build on
// the old one; the result is then stored by the setter, not directly into the state.
VX_BUILTIN(f_action_set_score) {
  write_variable("score", self, action_amount(variable_state().score, args[0].real));
}
VX_BUILTIN(f_action_set_life) {
  write_variable("lives", self, action_amount(variable_state().lives, args[0].real));
}
VX_BUILTIN(f_action_set_health) {
  write_variable("health", self, action_amount(variable_state().health, args[0].real));
}

// The variable and args[0] are the two values compared, and args[1], read as an integer, goes
// along to action_compare. The state is only read here, so no setter event can run.
VX_BUILTIN(f_action_if_score) {
  action_answer(result, action_compare(variable_state().score, args[0].real, int_argument(args[1])));
}
VX_BUILTIN(f_action_if_life) {
  action_answer(result, action_compare(variable_state().lives, args[0].real, int_argument(args[1])));
}
VX_BUILTIN(f_action_if_health) {
  action_answer(result, action_compare(variable_state().health, args[0].real, int_argument(args[1])));
}

// The arguments are three pairs of flag and text, for score, lives and health in that order. A
// flag counts only when it is exactly 1, so 2 or 0.5 hides the entry, and a text is stored even
// when its flag is off.
VX_BUILTIN(f_action_set_caption) {
  RVariableState& state = variable_state();
  state.show_score = args[0].real == 1;
  state.caption_score = args[1].str;
  state.show_lives = args[2].real == 1;
  state.caption_lives = args[3].str;
  state.show_health = args[4].real == 1;
  state.caption_health = args[5].str;
  // Set on each call, even when all three flags are off.
  state.score_asked = true;
}

// --- drawing them ---

// Draws the text at the position (offsets when relative) with the current font, colour
// and alignment.
void draw_action_text(CInstance* self, CInstance* other, RString text, double x, double y) {
  // The position is resolved here and nowhere earlier, so callers must pass their raw arguments;
  // resolving them beforehand would add a relative offset twice.
  call_draw_text(self, other, {action_x(self, x), action_y(self, y), RValue(std::move(text))});
}

// The value comes first and the position after it, unlike the score and lives versions, which
// start with the position. The script function string does the conversion, so the text looks as it
// would in a script.
VX_BUILTIN(f_action_draw_variable) {
  draw_action_text(self, other, call_string(self, other, {args[0]}).str, args[1].real, args[2].real);
}
// The caption stands directly in front of the number with no separator, so it has to bring its own
// space.
VX_BUILTIN(f_action_draw_score) {
  const std::string digits = std::to_string(variable_state().score);
  draw_action_text(self, other, RString::concat(args[2].str.view(), digits), args[0].real, args[1].real);
}
VX_BUILTIN(f_action_draw_life) {
  const std::string digits = std::to_string(variable_state().lives);
  draw_action_text(self, other, RString::concat(args[2].str.view(), digits), args[0].real, args[1].real);
}

VX_BUILTIN(f_action_draw_life_images) {
  const std::int32_t sprite = int_argument(args[2]);
  RDrawImage image;
  // The existence test comes first, so sprite_draw_image is asked only about a sprite that exists.
  // When either fails nothing is drawn, and image is not read.
  if (!sprite_list().exists(sprite) || !sprite_draw_image(sprite, 0, 0, &image)) return;
  // Resolved once before the loop, so every copy is placed from the same starting point.
  const double x = action_x(self, args[0].real), y = action_y(self, args[1].real);
  // Copies stand side by side, one image width apart: with x 100, width 16 and three lives they
  // land at 100, 116 and 132. Zero or negative lives draw none.
  for (std::int32_t i = 0; i < variable_state().lives; ++i)
    image_draw(image, x + static_cast<double>(i) * image.width, y);
}

// The colours of the health bar's menus, in the order of the c_ constants listed there.
constexpr std::int32_t kMenuColours[16] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                           0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF, 0x00FF00,
                                           0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
// Colours hold red in the lowest byte and blue in the highest, the reverse of the usual web
// notation.
constexpr std::int32_t kRed = 0x0000FF, kLime = 0x00FF00, kBlack = 0x000000, kWhite = 0xFFFFFF;

// A menu entry from 1 to 16, else black.
std::int32_t menu_colour(std::int32_t entry) { return entry >= 1 && entry <= 16 ? kMenuColours[entry - 1] : kBlack; }

VX_BUILTIN(f_action_draw_health) {
  const std::int32_t back = int_argument(args[4]), bar = int_argument(args[5]);
  // A bar of 0 keeps the red to lime blend and 1 blends black to white. Higher values are menu
  // entries shifted by one, drawn in a single colour: 5 becomes entry 4, index 3, 0xFFFFFF. Above
  // 17 or below 0 menu_colour falls back to black.
  std::int32_t low = kRed, high = kLime;
  if (bar == 1) low = kBlack, high = kWhite;
  else if (bar != 0) low = high = menu_colour(bar - 1);
  // Both corners are resolved against the instance, so a relative second corner is not measured
  // from the first. A back of 0 and entry 1 both give black; the separate flag back != 0 keeps the
  // two apart.
  draw_healthbar(action_x(self, args[0].real), action_y(self, args[1].real), action_x(self, args[2].real),
                 action_y(self, args[3].real), variable_state().health, menu_colour(back), low, high, 0, back != 0,
                 true);
}

}  // namespace

// The number is the argument count. The handlers index args without checking, so it must cover the
// highest index read: action_draw_health reads args[5] and needs 6.
void register_action_score_functions() {
  register_function("action_draw_variable", f_action_draw_variable, 3);
  register_function("action_set_score", f_action_set_score, 1);
  register_function("action_if_score", f_action_if_score, 2);
  register_function("action_draw_score", f_action_draw_score, 3);
  register_function("action_set_life", f_action_set_life, 1);
  register_function("action_if_life", f_action_if_life, 2);
  register_function("action_draw_life", f_action_draw_life, 3);
  register_function("action_draw_life_images", f_action_draw_life_images, 3);
  register_function("action_set_health", f_action_set_health, 1);
  register_function("action_if_health", f_action_if_health, 2);
  register_function("action_draw_health", f_action_draw_health, 6);
  register_function("action_set_caption", f_action_set_caption, 6);
}

}  // namespace vx
