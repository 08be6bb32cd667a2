// The keyboard and mouse in process: input reaches the handlers through the window's
// event queue (as scripted input delivers it), the step's input events go to real
// instances whose events call a probe, and the input functions and variables read and
// change the state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_settings.h"
#include "graphics/graphics_window.h"
#include "graphics/sprite_class.h"
#include "platform/window_events.h"
#include "probe_world.h"
#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "script/variable_builtin.h"
#include "world/event_name.h"
#include "world/input_events.h"
#include "world/input_script.h"
#include "world/input_state.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/variable_builtin_world.h"
#include "world/world_host.h"

using namespace vx;

namespace {

// One call of the probe: the step it came in and the event's type and number. Comparing whole
// lists of these checks the order of events as well as their presence.
struct Probe {
  std::int32_t step;
  std::int32_t type;
  std::int32_t number;
  bool operator==(const Probe&) const = default;
};
// gtest prints the elements of a failed comparison with this, so a mismatch reads as {step
// type,number} instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Probe& p) {
  return out << "{" << p.step << " " << p.type << "," << p.number << "}";
}
using Probes = std::vector<Probe>;

// Input goes from a script or an inject call into the window's queue, from there to the io
// handlers, which fill the input state; the event functions then read that state and run object
// events, and the probe logs each one. Some tests call the io functions directly and skip the
// queue.
class InputWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set first, since the probe is a static function and reaches the fixture through this
    // pointer.
    current = this;
    vx::testing::reset_probe_world(order, "input_probe", probe);
    register_builtin_variables();
    install_input();
    // Settings are global and the close request test changes them, so each test starts from the
    // defaults.
    game_settings = RGameSettings{};
    set_input_script({});
    process_window_messages();  // nothing left over from another test
    io_attach_handlers();
  }
  void TearDown() override {
    set_input_script({});
    vx::testing::clear_probe_world();
    current = nullptr;
  }

  // An object whose events (type, sub) each call the probe.
  static std::int32_t add_object(const std::vector<std::pair<int, int>>& events, std::int32_t sprite = -1) {
    return vx::testing::add_probe_object("input_probe", events, sprite);
  }
  // A square sprite, every pixel solid, with a precise mask.
  std::int32_t add_sprite(int size) {
    // The mask is precise, so the pixels have to be filled before build_masks reads them. The
    // resource list takes ownership of the sprite, and the returned index is what an object refers
    // to.
    auto sprite = std::make_unique<CSprite>();
    sprite->images.emplace_back(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) sprite->images[0].at(x, y) = 0xFFFFFFFF;
    sprite->build_masks(true, RMaskSettings{});
    return game_data().resources.sprites.add(std::move(sprite));
  }
  void enter_a_room() {
    order.push_back(game_data().resources.rooms.add(std::make_unique<CRoom>()));
    reset_room_states();
    // Entering a room clears the input state, so a test has to press its keys after this call, not
    // before.
    enter_room(order.back(), false);
    build_event_lists(0);
  }
  // The script's steps from..to: scripted input, then one kind of input event, then
  // the end of the step.
  void run_steps(const std::string& script, int steps, void (*events)()) {
    // A script that does not parse ends this function but not the test that called it; the test
    // then fails on that error and probably on its probe list too.
    std::string error;
    auto parsed = parse_input_script(script, error);
    ASSERT_TRUE(parsed) << error;
    set_input_script(*parsed);
    // The loop runs on the member, not a local variable, because the probe stamps each record with
    // it.
    for (step = 0; step < steps; ++step) {
      // The order matters: input arrives first so that this step's events see it, and the pressed
      // and released flags are cleared last. Without the clearing, a key pressed in step 1 would
      // send its press event again in step 2.
      deliver_scripted_input(step);
      events();
      io_clear_pressed();
    }
  }
  static RValue call(const std::string& name, std::vector<RValue> arguments = {}) {
    const std::int32_t id = find_builtin_function(name);
    EXPECT_GE(id, 0) << name;
    // As the array has 16 slots and the loop does not check, at most 16 arguments may be passed.
    RValue args[16], result;
    for (std::size_t i = 0; i < arguments.size(); ++i) args[i] = arguments[i];
    call_builtin_function(id, nullptr, nullptr, static_cast<int>(arguments.size()), args, result);
    return result;
  }

  // Has the signature of a script function so that event code can call it. It ignores its
  // arguments and logs the global event type and number, which name the event running at that
  // moment.
  static void probe(CInstance*, CInstance*, int, RValue*, RValue&) {
    current->probes.push_back({current->step, event_type, event_number});
  }

  std::vector<std::int32_t> order;
  Probes probes;
  std::int32_t step = 0;
  static inline InputWorld* current = nullptr;
};

TEST_F(InputWorld, HeldKeysGetKeyboardEventsEveryStepAndPressAndReleaseOnce) {
  const std::int32_t o = add_object({{kEventKeyboard, 0},
                                     {kEventKeyboard, 1},
                                     {kEventKeyboard, 37},
                                     {kEventKeyPress, 37},
                                     {kEventKeyRelease, 37},
                                     {kEventKeyPress, 1},
                                     {kEventKeyRelease, 1},
                                     {kEventKeyPress, 38},
                                     {kEventKeyRelease, 38},
                                     {kEventKeyboard, 38}});
  enter_a_room();
  create_instance_quietly(o, 0, 0);
  // 37 held over steps 1 and 2; 38 pressed and let go between steps 3 and 4.
  run_steps("1 key_down 37\n3 key_up 37\n4 key_down 38\n4 key_up 38\n", 6, keyboard_events);
  // In these events number 0 stands for no key and number 1 for any key; the specific key comes
  // before the any key event.
  const int K = kEventKeyboard, P = kEventKeyPress, R = kEventKeyRelease;
  // Within a step all keyboard events come first, then presses, then releases. Step 3 has no key
  // held, so it gets number 0 along with the releases of 37. In step 4 key 38 is already up when
  // the events run, yet the press in that step still earns it a keyboard event.
  EXPECT_EQ(probes, (Probes{{0, K, 0},  {1, K, 37}, {1, K, 1},  {1, P, 37}, {1, P, 1},  {2, K, 37}, {2, K, 1},
                            {3, K, 0},  {3, R, 37}, {3, R, 1},  {4, K, 38}, {4, K, 1},  {4, P, 38}, {4, P, 1},
                            {4, R, 38}, {4, R, 1},  {5, K, 0}}));
}

TEST_F(InputWorld, KeyboardKeyIsTheLastKeyHeld) {
  RVariableState& v = variable_state();
  io_key_down(65);
  io_key_down(66);
  // Releasing 65 leaves keyboard_key at 66, the key pressed last; it falls to 0 when 66 itself is
  // let go, while keyboard_lastkey remembers 66.
  io_key_up(65);
  EXPECT_EQ(v.keyboard_key, 66);
  EXPECT_EQ(v.keyboard_lastkey, 66);
  io_key_up(66);
  EXPECT_EQ(v.keyboard_key, 0);
  EXPECT_EQ(v.keyboard_lastkey, 66);
  // A repeated key-down of a held key is no new press.
  io_clear_pressed();
  io_key_down(67);
  io_clear_pressed();
  io_key_down(67);
  EXPECT_FALSE(input_state().key_pressed[67]);
  EXPECT_TRUE(input_state().key_down[67]);
}

TEST_F(InputWorld, TheKeyMapRenamesKeysForEventsAndTestsButNotForDirectChecks) {
  const std::int32_t o = add_object({{kEventKeyPress, 65}, {kEventKeyPress, 37}});
  enter_a_room();
  create_instance_quietly(o, 0, 0);
  call("keyboard_set_map", {37, 65});
  EXPECT_EQ(call("keyboard_get_map", {37}).real, 65);
  EXPECT_EQ(call("keyboard_get_map", {300}).real, 300);  // outside the map: itself
  call("keyboard_set_map", {-1, 65});                      // ignored
  // The press goes through the queue, so the mapping happens on the way to the handlers while the
  // direct check can still see the raw key 37.
  inject_key(37, true);
  process_window_messages();
  keyboard_events();
  // The object also has a press event for 37; its absence here shows that the mapped key replaces
  // the raw one and is not added to it.
  EXPECT_EQ(probes, (Probes{{0, kEventKeyPress, 65}}));
  EXPECT_EQ(call("keyboard_check", {65}).real, 1);
  EXPECT_EQ(call("keyboard_check", {37}).real, 0);
  EXPECT_EQ(call("keyboard_check_direct", {37}).real, 1);
  EXPECT_EQ(call("keyboard_check_direct", {65}).real, 0);
  // A key mapped outside 0 to 255 is dropped.
  call("keyboard_set_map", {40, 1000});
  io_key_down(40);
  // Still 65 from the earlier press of 37, so the press of 40 left no trace.
  EXPECT_EQ(variable_state().keyboard_lastkey, 65);
  call("keyboard_unset_map");
  EXPECT_EQ(call("keyboard_get_map", {37}).real, 37);
  // Lets go of the injected key, so that 37 is not left held for the tests that follow.
  inject_key(37, false);
  process_window_messages();
}

TEST_F(InputWorld, KeyChecksOfNoKeyAnyKeyAndOutOfRangeCodes) {
  struct Case {
    const char* function;
    double key;
    double idle, holding;  // no key held; 50 held (and just pressed)
  };
  // Key 0 asks whether no key is in that state and key 1 whether any is. That is why the released
  // check of 0 gives 1 in both columns: a key held down has not been released. The value 51.5
  // rounds to 52, which is not held, and codes outside 0 to 255 give 0.
  const Case cases[] = {
      {"keyboard_check", 0, 1, 0},          {"keyboard_check", 1, 0, 1},
      {"keyboard_check", 50, 0, 1},         {"keyboard_check", 49.5, 0, 1},  // ties to even: 50
      {"keyboard_check", 50.5, 0, 1},       {"keyboard_check", 51.5, 0, 0},
      {"keyboard_check", 256, 0, 0},        {"keyboard_check", -1, 0, 0},
      {"keyboard_check_pressed", 0, 1, 0},  {"keyboard_check_pressed", 1, 0, 1},
      {"keyboard_check_released", 1, 0, 0}, {"keyboard_check_released", 0, 1, 1},
  };
  for (const Case& c : cases) {
    // Each row starts clean; otherwise key 50 from the row before would still be down for the idle
    // check.
    io_clear_all();
    EXPECT_EQ(call(c.function, {c.key}).real, c.idle) << c.function << " " << c.key;
    // One press sets both the held and the pressed flag, so the same column serves both kinds of
    // check.
    io_key_down(50);
    EXPECT_EQ(call(c.function, {c.key}).real, c.holding) << c.function << " " << c.key << " held";
  }
}

TEST_F(InputWorld, TypedCharactersFillKeyboardString) {
  RVariableState& v = variable_state();
  io_character(8);  // Backspace on an empty string
  EXPECT_EQ(v.keyboard_string.view(), "");
  for (char c : std::string("ab")) io_character(static_cast<unsigned char>(c));
  io_character(13);  // Enter adds nothing
  EXPECT_EQ(v.keyboard_string.view(), "ab");
  // Enter leaves the string alone but is still recorded as the last character.
  EXPECT_EQ(v.keyboard_lastchar.view(), "\r");
  io_character(8);
  EXPECT_EQ(v.keyboard_string.view(), "a");
  // The string grows to 1025 characters, then keeps the last 1025 typed.
  io_clear_all();
  // After a clear the last character is one zero character, not an empty string. The length has to
  // be given, because a plain literal would end at the zero.
  EXPECT_EQ(v.keyboard_lastchar.view(), std::string_view("\0", 1));
  // The characters are the digits 0 to 9 repeated. Of 1030, the first five, 01234, fall off the
  // front, so the rest begins with 567, and the last one, number 1029, is a 9.
  for (int i = 0; i < 1030; ++i) io_character(static_cast<unsigned char>('0' + i % 10));
  ASSERT_EQ(v.keyboard_string.size(), 1025u);
  EXPECT_EQ(v.keyboard_string.view().substr(0, 3), "567");
  EXPECT_EQ(v.keyboard_lastchar.view(), "9");
  // A control character still cuts the string to 1024.
  io_character(9);
  EXPECT_EQ(v.keyboard_string.size(), 1024u);
}

// A window whose pointer the scripted mouse moves set.
class PointerWindow final : public PlatformWindow {
 public:
  // There is no graphics device: these tests need a pointer and a client area, nothing drawn.
  std::unique_ptr<Device3D> create_device(bool) override { return nullptr; }
  // The client area starts at 0, 0, so a pointer position needs no offset to become a position
  // inside the window.
  WindowRect client_rect() const override { return {0, 0, 640, 480}; }
  void set_client_rect(const WindowRect&) override {}
  int frame_width() const override { return 0; }
  int frame_height() const override { return 0; }
  void set_style(const WindowStyle&) override {}
  void set_minimum_client_size(int, int) override {}
  void set_visible(bool) override {}
  void set_stay_on_top(bool) override {}
  void set_caption(const std::string&) override {}
  void set_cursor(int) override {}
  int screen_width() const override { return 640; }
  int screen_height() const override { return 480; }
  DisplayMode display_mode() const override { return {640, 480, 32, 60}; }
  bool change_display_mode(const DisplayModeRequest&, bool) override { return false; }
  void restore_display_mode() override {}
  void mouse_position(int* x, int* y) const override {
    *x = x_;
    *y = y_;
  }
  // Stores the position for mouse_position to return, so a scripted move is read back exactly.
  void set_mouse_position(int x, int y) override {
    x_ = x;
    y_ = y;
  }

 private:
  int x_ = 0, y_ = 0;
};

TEST_F(InputWorld, MouseButtonsOnTheInstanceUnderTheMouseAndGlobally) {
  PointerWindow window;
  // The window state is global and is reset before attaching, so no size or position from an
  // earlier test affects how the pointer is turned into room coordinates.
  window_state() = RWindowState{};
  window_attach(&window);
  // An event the object does not have leaves no probe, so the expected list can hold these numbers
  // and no others. The instance's own events for the right button are left out, which is why step
  // 4 shows just global ones.
  const std::vector<std::pair<int, int>> events = {
      {kEventMouse, 0},  {kEventMouse, 3},  {kEventMouse, 4},  {kEventMouse, 7},  {kEventMouse, 10},
      {kEventMouse, 11}, {kEventMouse, 12}, {kEventMouse, 13}, {kEventMouse, 50}, {kEventMouse, 51},
      {kEventMouse, 53}, {kEventMouse, 56}, {kEventMouse, 60}, {kEventMouse, 61}};
  // The solid 8 by 8 sprite at 100, 100 covers pixels 100 to 107 both ways: the move to y 107 is
  // on its last row, and y 108 is off it.
  const std::int32_t o = add_object(events, add_sprite(8));
  enter_a_room();
  create_instance_quietly(o, 100, 100);
  run_steps(
      "1 mouse_move 102 107\n2 mouse_down left\n3 mouse_up left\n4 mouse_down right\n4 mouse_up right\n"
      "5 wheel up\n5 wheel down\n6 mouse_move 102 108\n",
      7, mouse_events);
  // The window is a local variable, so it is detached before it goes out of scope; the attached
  // pointer would dangle otherwise.
  window_attach(nullptr);
  const int M = kEventMouse;
  // Step 4 has no event 3 although the right button is up again by then: a press within the step
  // counts as a button in use. In step 6 the instance gets its leave event but no 3, because the
  // mouse is no longer on it.
  EXPECT_EQ(probes, (Probes{// the mouse comes onto the instance: no button, enter
                            {1, M, 3}, {1, M, 10},
                            // left pressed: local and global button, then the press events
                            {2, M, 0}, {2, M, 50}, {2, M, 4}, {2, M, 12}, {2, M, 53},
                            // left released: no button again, then the release events
                            {3, M, 3}, {3, M, 7}, {3, M, 13}, {3, M, 56},
                            // right pressed and let go between steps: the button and the globals
                            {4, M, 51}, {4, M, 12}, {4, M, 13},
                            {5, M, 3}, {5, M, 60}, {5, M, 61},
                            // one pixel below the instance: it leaves
                            {6, M, 11}}));
}

TEST_F(InputWorld, MouseChecksAndVariables) {
  struct Case {
    double button;
    double idle, holding;  // nothing held; the right button held
  };
  // Button -1 asks for any button and 0 for none, so their two columns are opposites. Button 4 is
  // outside the range and gives 0 either way.
  const Case cases[] = {{-1, 0, 1}, {0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    io_clear_all();
    EXPECT_EQ(call("mouse_check_button", {c.button}).real, c.idle) << c.button;
    io_mouse_down(2);
    EXPECT_EQ(call("mouse_check_button", {c.button}).real, c.holding) << c.button;
    EXPECT_EQ(call("mouse_check_button_pressed", {c.button}).real, c.holding) << c.button;
  }
  // This relies on the last pass of the loop, which cleared everything and then pressed button 2.
  EXPECT_EQ(variable_state().mouse_button, 2);
  io_mouse_up(2);
  EXPECT_EQ(variable_state().mouse_button, 0);
  EXPECT_EQ(variable_state().mouse_lastbutton, 2);
  EXPECT_EQ(call("mouse_check_button_released", {2}).real, 1);
  call("mouse_clear", {2});
  // Clearing a button drops its released flag too, not just the held and pressed ones.
  EXPECT_EQ(call("mouse_check_button_released", {2}).real, 0);
}

TEST_F(InputWorld, InputVariablesAcceptOnlyTheirRanges) {
  struct Case {
    const char* name;
    RValue value;
    std::string expected;  // read back as text
  };
  RValue a_real(5);
  a_real.str = RString("stale");  // a real's string field is never looked at
  // A value outside the range is ignored, so the default left by the clear is read back: 300 and
  // -1 give 0 for keys, and 4 gives 0 for a mouse button while 3 is accepted. The last character
  // keeps the first character of a string, and an empty string or a real gives the zero character.
  const Case cases[] = {
      {"keyboard_key", RValue(300), "0"},        {"keyboard_key", RValue(65), "65"},
      {"keyboard_lastkey", RValue(-1), "0"},     {"keyboard_lastkey", RValue(255), "255"},
      {"mouse_button", RValue(0), "0"},          {"mouse_button", RValue(3), "3"},
      {"mouse_lastbutton", RValue(4), "0"},      {"mouse_lastbutton", RValue(1), "1"},
      {"keyboard_string", a_real, ""},           {"keyboard_string", RValue("typed"), "typed"},
      {"keyboard_lastchar", RValue("xyz"), "x"}, {"keyboard_lastchar", RValue(""), std::string("\0", 1)},
      {"keyboard_lastchar", a_real, std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    io_clear_all();
    const std::int32_t id = find_builtin_variable(c.name);
    ASSERT_GE(id, 0) << c.name;
    const RBuiltinVariable& variable = builtin_variable(id);
    // The setter and getter are called directly with no instance and index 0, as these variables
    // are global and not arrays.
    variable.setter(nullptr, 0, c.value);
    RValue out;
    variable.getter(nullptr, 0, out);
    // Reals are turned into text so that one column holds both kinds of result. The comparison is
    // between whole strings, so a zero character counts and differs from an empty string.
    EXPECT_EQ(out.is_string() ? out.str.str() : std::to_string(static_cast<int>(out.real)), c.expected) << c.name;
  }
}

TEST_F(InputWorld, CloseRequestIsEscapeOrTheCloseButtonEvent) {
  const std::int32_t o = add_object({{kEventOther, 30}});
  world_host().instance_object = [](CInstance* instance) { return instance->object_index; };
  enter_a_room();
  create_instance_quietly(o, 0, 0);
  // A second instance, to show that the event reaches each instance of the object: the list below
  // holds it twice.
  create_instance_quietly(o, 0, 0);
  game_settings.close_as_esc = true;
  inject_close_request();
  process_window_messages();
  EXPECT_TRUE(probes.empty());
  EXPECT_TRUE(input_state().key_down[27]);
  // The request marks Escape as held without marking it as pressed, so no press event would follow
  // from it.
  EXPECT_FALSE(input_state().key_pressed[27]);
  EXPECT_EQ(variable_state().keyboard_lastkey, 27);
  EXPECT_EQ(variable_state().keyboard_key, 27);
  game_settings.close_as_esc = false;
  // Wipes the Escape left by the first half, so that the last key staying 0 proves the second
  // request did not act as a key.
  io_clear_all();
  inject_close_request();
  process_window_messages();
  // The event runs while the messages are processed, with no call to an event function. The step
  // is 0 because run_steps was never used.
  EXPECT_EQ(probes, (Probes{{0, kEventOther, 30}, {0, kEventOther, 30}}));
  EXPECT_EQ(variable_state().keyboard_lastkey, 0);
}

TEST_F(InputWorld, ClearingOneKeyAllInputOrTheStepsFlags) {
  io_key_down(40);
  io_mouse_down(1);
  io_wheel(true);
  io_character('q');
  call("keyboard_clear", {40});
  EXPECT_FALSE(input_state().key_down[40] || input_state().key_pressed[40]);
  EXPECT_EQ(variable_state().keyboard_lastkey, 40);  // the last key stays
  // Ends the step: the pressed and wheel flags go, but the button remains held, as it has not been
  // released.
  io_clear_pressed();
  EXPECT_TRUE(input_state().button_down[1]);
  EXPECT_FALSE(input_state().button_pressed[1] || input_state().wheel_up);
  // Unlike the clearing at the end of a step, this also drops held buttons, the typed text and the
  // last key and button.
  call("io_clear");
  EXPECT_FALSE(input_state().button_down[1]);
  EXPECT_EQ(variable_state().keyboard_string.view(), "");
  EXPECT_EQ(variable_state().keyboard_lastkey, 0);
  EXPECT_EQ(variable_state().mouse_lastbutton, 0);
  // A room entered clears everything too.
  io_key_down(40);
  enter_a_room();
  EXPECT_FALSE(input_state().key_down[40]);
}

TEST_F(InputWorld, JoystickFunctionsGiveTheirDefaultsWithoutAJoystick) {
  // Joystick 3 never exists: the id falls back to the first, so ask with id 2 whether
  // a second one is plugged in here; without one every function gives its default.
  if (call("joystick_exists", {2}).real != 0) GTEST_SKIP() << "a second joystick is plugged in";
  // The default is 101, not 0, so a script that compares the direction sees this value when there
  // is no joystick.
  EXPECT_EQ(call("joystick_direction", {2}).real, 101);
  EXPECT_EQ(call("joystick_pov", {2}).real, -1);
  EXPECT_EQ(call("joystick_xpos", {2}).real, 0);
  EXPECT_EQ(call("joystick_axes", {2}).real, 0);
  EXPECT_EQ(call("joystick_check_button", {2, 1}).real, 0);
  EXPECT_EQ(call("joystick_name", {2}).str.view(), "");
  // Checked separately, since a real has a string field that may be empty too and would pass the
  // comparison above.
  EXPECT_TRUE(call("joystick_name", {2}).is_string());
}

}  // namespace
