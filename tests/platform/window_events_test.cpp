// The window's input events as the game sees them: SDL key events mapped to Windows
// virtual-key codes, typed text in Windows-1252, buttons and the wheel, synthetic
// events through the same queue, and joysticks read through SDL's virtual joystick.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "platform/joystick.h"
#include "platform/window_events.h"
#include "runner/runner_builtins.h"
#include "script/function_table.h"

using namespace vx;

namespace {

// Runs the mapping as a plain function, without a window or queue. A case gives the key symbol,
// the physical place and the Num Lock state, since the code can depend on each of the three.
TEST(VirtualKeys, SdlKeysMapToWindowsCodes) {
  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    bool num_lock;
    int code;
  };
  // A Latin letter symbol wins over the place: a on the Q key gives 65, not 81. A symbol without a
  // code of its own falls back to the place, so 0x43F on the G key gives 71 and an ampersand on
  // the 1 key gives 49. Num Lock decides between digit and navigation codes on the keypad: 0 is 96
  // with it and 45 without.
  const Case cases[] = {
      {"letter by symbol", SDLK_q, SDL_SCANCODE_Q, false, 81},
      {"letter of another layout (symbol a on the Q key)", SDLK_a, SDL_SCANCODE_Q, false, 65},
      {"letter position of a layout without Latin symbols", 0x43F, SDL_SCANCODE_G, false, 71},
      {"digit", SDLK_7, SDL_SCANCODE_7, false, 55},
      {"digit row of a layout with symbols there", SDLK_AMPERSAND, SDL_SCANCODE_1, false, 49},
      {"zero key", 0xE0, SDL_SCANCODE_0, false, 48},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, false, 112},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, false, 123},
      {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, 8},
      {"tab", SDLK_TAB, SDL_SCANCODE_TAB, false, 9},
      {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, false, 13},
      {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, 13},
      {"left shift as shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, 16},
      {"right control as control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, false, 17},
      {"right alt as alt", SDLK_RALT, SDL_SCANCODE_RALT, false, 18},
      {"pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, false, 19},
      {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, false, 20},
      {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, 27},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, false, 32},
      {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, false, 33},
      {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, false, 37},
      {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, false, 40},
      {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, false, 44},
      {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, false, 46},
      {"left windows key", SDLK_LGUI, SDL_SCANCODE_LGUI, false, 91},
      {"menu key", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, false, 93},
      {"keypad 0 with num lock", SDLK_KP_0, SDL_SCANCODE_KP_0, true, 96},
      {"keypad 9 with num lock", SDLK_KP_9, SDL_SCANCODE_KP_9, true, 105},
      {"keypad 4 without num lock", SDLK_KP_4, SDL_SCANCODE_KP_4, false, 37},
      {"keypad 7 without num lock", SDLK_KP_7, SDL_SCANCODE_KP_7, false, 36},
      {"keypad 5 without num lock", SDLK_KP_5, SDL_SCANCODE_KP_5, false, 12},
      {"keypad 0 without num lock", SDLK_KP_0, SDL_SCANCODE_KP_0, false, 45},
      {"keypad point with num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, 110},
      {"keypad point without num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, 46},
      {"keypad multiply", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, false, 106},
      {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, false, 107},
      {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, false, 109},
      {"keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, true, 111},
      {"num lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, true, 144},
      {"scroll lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, false, 145},
      {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, false, 186},
      {"US punctuation by place (o-umlaut key)", 0xF6, SDL_SCANCODE_SEMICOLON, false, 186},
      {"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, false, 187},
      {"comma", SDLK_COMMA, SDL_SCANCODE_COMMA, false, 188},
      {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, false, 189},
      {"period", SDLK_PERIOD, SDL_SCANCODE_PERIOD, false, 190},
      {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, false, 191},
      {"grave", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, false, 192},
      {"left bracket", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, false, 219},
      {"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, false, 220},
      {"right bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, false, 221},
      {"apostrophe", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, false, 222},
      {"a key without a code", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(virtual_key_code(c.sym, c.scancode, c.num_lock), c.code) << c.what;
}

// Records what reaches the handlers.
struct Received {
  // One line of text per handler call, in order of arrival, so that a whole sequence can be
  // compared at once.
  std::vector<std::string> events;
  // The handlers capture nothing, so they find the running test's record through this pointer. It
  // is set only between SetUp and TearDown.
  static inline Received* current = nullptr;
};

// Replaces the global window handlers with ones that write down each call. A test queues events,
// directly through SDL or through the inject functions, then calls take() to process the queue and
// get the resulting lines. The former handlers come back after each test.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the handlers are installed, because note() follows this pointer without a check.
    Received::current = &received;
    process_window_messages();  // starts the queue and drops anything left over
    RWindowEventHandlers& h = window_event_handlers();
    // The copy must come before the assignments below: h refers to the global handlers themselves,
    // so they are changed in place.
    saved = h;
    h.key_down = [](int k) { note("down " + std::to_string(k)); };
    h.key_up = [](int k) { note("up " + std::to_string(k)); };
    // Typed characters as games see them, in Windows-1252.
    h.character = [](char32_t c) { note("char " + std::to_string(static_cast<unsigned char>(unicode_to_cp1252(c)))); };
    h.mouse_down = [](int b) { note("press " + std::to_string(b)); };
    h.mouse_up = [](int b) { note("release " + std::to_string(b)); };
    h.wheel = [](bool up) { note(up ? "wheel up" : "wheel down"); };
    h.close_request = [] { note("close"); };
  }
  void TearDown() override {
    // The recording handlers are taken out before the pointer is cleared, so none of them is left
    // to call note() on null.
    window_event_handlers() = saved;
    Received::current = nullptr;
  }
  static void note(const std::string& what) { Received::current->events.push_back(what); }
  // Builds the event as SDL would deliver it. Num Lock travels in mod, so a keypad key needs
  // KMOD_NUM there to count as a digit.
  static void push_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // Handlers run inside process_window_messages(), so nothing is recorded before this call. The
  // list is cleared after the move because a moved-from vector has no guaranteed content, and the
  // next take() must start empty.
  std::vector<std::string> take() {
    process_window_messages();
    std::vector<std::string> events = std::move(received.events);
    received.events.clear();
    return events;
  }

  Received received;
  RWindowEventHandlers saved;
};

using Events = std::vector<std::string>;

TEST_F(WindowEvents, KeysFromTheWindowSystem) {
  // The code is worked out afresh for each event from its own modifiers. Num Lock is on for the
  // press and off for the release, so the same key goes down as 100 and comes up as 37.
  push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM);
  push_key(SDL_KEYUP, SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP);  // no code: nothing
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The bytes C3 A9 are one character in UTF-8, e with an acute accent, and arrive as the single
  // code 233. Backspace has already produced its own "char 8" without a text event.
  std::snprintf(text.text.text, sizeof(text.text.text), "a\xC3\xA9");
  SDL_PushEvent(&text);
  EXPECT_EQ(take(), (Events{"down 100", "up 37", "down 8", "char 8", "char 97", "char 233"}));
}

TEST_F(WindowEvents, ButtonsWheelAndClose) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  // The event is reused with its type still SDL_MOUSEBUTTONDOWN, so this is a second press, and it
  // must leave no line in the record.
  e.button.button = SDL_BUTTON_X1;  // not a game button
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  // SDL counts the middle button as 2 and the right one as 3; the handlers get them the other way
  // round, right as 2 and middle as 3.
  e.button.button = SDL_BUTTON_MIDDLE;
  SDL_PushEvent(&e);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  SDL_PushEvent(&wheel);
  // The flipped direction reverses the sign, so the same y of -1 that meant down now means up.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&wheel);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(take(), (Events{"press 2", "release 3", "wheel down", "wheel up", "close"}));
}

TEST_F(WindowEvents, SyntheticEventsTakeTheSameRoute) {
  inject_key(65, true);
  // Enter gives a character along with its key event, as it does from a keyboard. Key 65 gives
  // none, so typed letters have to come from inject_text.
  inject_key(13, true);
  // The three bytes after x are the euro sign, U+20AC, which is 128 in Windows-1252.
  inject_text("x\xE2\x82\xAC");
  inject_mouse_button(1, true);
  inject_mouse_button(1, false);
  inject_wheel(true);
  // A close request is just another event: the key release queued after it is still delivered.
  inject_close_request();
  inject_key(65, false);
  EXPECT_EQ(take(), (Events{"down 65", "down 13", "char 13", "char 120", "char 128", "press 1", "release 1",
                            "wheel up", "close", "up 65"}));
  // Long text arrives whole, in order, however the queue splits it.
  std::string long_text;
  // Forty pairs make 80 characters in 120 bytes, more than the 32-byte text field of one SDL
  // event. The two-byte character must not be cut in half at a boundary. Even positions hold it
  // (233) and odd ones hold z (122), hence the checks on 78 and 79.
  for (int i = 0; i < 40; ++i) long_text += "\xC3\xA9z";
  inject_text(long_text);
  const Events events = take();
  ASSERT_EQ(events.size(), 80u);
  EXPECT_EQ(events[78], "char 233");
  EXPECT_EQ(events[79], "char 122");
}

TEST_F(WindowEvents, DirectKeyChecksAndNumLock) {
  EXPECT_FALSE(key_down_direct(70));
  inject_key(70, true);
  take();
  EXPECT_TRUE(key_down_direct(70));
  inject_key(70, false);
  take();
  // Pressed and let go before the question: reported once.
  inject_key(71, true);
  // Both events are queued before one take(), so the key is already up when the question comes.
  // The press is remembered until it has been reported.
  inject_key(71, false);
  take();
  EXPECT_TRUE(key_down_direct(71));
  EXPECT_FALSE(key_down_direct(71));
  // Key 70 was asked about while it was held, so its press has been reported and the release
  // leaves nothing over.
  EXPECT_FALSE(key_down_direct(70));
  // Virtual-key codes fit in a byte; a number beyond them reads as not pressed.
  EXPECT_FALSE(key_down_direct(300));
  // A press of Num Lock toggles it; while it is held it does not count as on.
  const bool before = num_lock_on();
  inject_key(144, true);
  take();
  EXPECT_FALSE(num_lock_on());
  inject_key(144, false);
  take();
  EXPECT_EQ(num_lock_on(), !before);
  // The second full press toggles back, which also leaves Num Lock as the test found it.
  inject_key(144, true);
  inject_key(144, false);
  take();
  EXPECT_EQ(num_lock_on(), before);
}

TEST(Joysticks, VirtualJoystickThroughThePlatformAndTheFunctions) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Asks for 3 axes, 10 buttons and 1 hat. The result is the device index, or negative on failure.
  // It has to be 0, because the checks below address the first joystick.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 10, 1);
  if (device != 0) {
    // A positive index means another joystick comes first. The virtual one is detached and the
    // subsystem released before the skip, which returns at once.
    if (device > 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    GTEST_SKIP() << "a real joystick is the first one here, or there is no virtual one";
  }
  SDL_Joystick* js = SDL_JoystickOpen(device);
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualAxis(js, 0, -32768);  // full left
  SDL_JoystickSetVirtualAxis(js, 1, 32767);   // full down
  SDL_JoystickSetVirtualButton(js, 0, 1);
  SDL_JoystickSetVirtualButton(js, 9, 1);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_RIGHTDOWN);

  RJoystickPosition p;
  ASSERT_TRUE(joystick_read(0, p));
  // Raw axes run from -32768 to 32767 and are shifted by 32768, so full left is 0 and full down is
  // 65535.
  EXPECT_EQ(p.x, 0u);
  EXPECT_EQ(p.y, 65535u);
  EXPECT_EQ(p.r, 32767u);  // an axis the stick lacks rests in the middle
  // One bit per button from bit 0: buttons 0 and 9 give 0x1 + 0x200 = 0x201.
  EXPECT_EQ(p.buttons, 0x201u);
  // Hundredths of a degree, clockwise from up: right-down is 135 degrees.
  EXPECT_EQ(p.pov, 13500u);
  RJoystickCaps caps;
  ASSERT_TRUE(joystick_caps(0, caps));
  EXPECT_EQ(caps.axes, 3);
  EXPECT_EQ(caps.buttons, 10);
  EXPECT_TRUE(caps.has_pov);
  EXPECT_LE(caps.name.size(), 32u);
  RJoystickPosition absent;
  EXPECT_FALSE(joystick_read(1, absent));

  register_all_functions();
  // Calls a script function by name and returns the numeric part of its result. The argument array
  // has 16 places, so a call may pass no more than that.
  auto call = [](const char* name, std::vector<double> arguments) {
    RValue args[16], result;
    for (std::size_t i = 0; i < arguments.size(); ++i) args[i] = arguments[i];
    call_builtin_function(find_builtin_function(name), nullptr, nullptr, static_cast<int>(arguments.size()), args,
                          result);
    return result.real;
  };
  // The script functions count joysticks from 1 and the platform calls from 0, so 1 here is the
  // device read above as 0.
  EXPECT_EQ(call("joystick_exists", {1}), 1);
  EXPECT_EQ(call("joystick_exists", {2}), 0);
  // Directions are given as the codes of the keypad digits: 96 + 1 for down-left, and 96 + 5 = 101
  // at rest.
  EXPECT_EQ(call("joystick_direction", {1}), 97);  // down-left
  EXPECT_EQ(call("joystick_xpos", {1}), -1);
  // 65535 / 32767 - 1 is a little above 1, so the comparison needs a tolerance. The left end is
  // exact: 0 / 32767 - 1 = -1.
  EXPECT_NEAR(call("joystick_ypos", {1}), 1, 1e-4);
  EXPECT_NEAR(call("joystick_zpos", {1}), 0, 1e-4);  // 32768 / 32767 - 1
  EXPECT_EQ(call("joystick_rpos", {1}), 0);           // absent: at rest
  // Buttons also count from 1: number 10 is bit 9, which is set, and number 2 is bit 1, which is
  // not. Number 33 lies beyond the 32 bits and reads as up.
  EXPECT_EQ(call("joystick_check_button", {1, 10}), 1);
  EXPECT_EQ(call("joystick_check_button", {1, 2}), 0);
  EXPECT_EQ(call("joystick_check_button", {1, 33}), 0);
  EXPECT_EQ(call("joystick_pov", {1}), 135);
  EXPECT_EQ(call("joystick_has_pov", {0}), 1);
  SDL_JoystickSetVirtualAxis(js, 0, 0);
  SDL_JoystickSetVirtualAxis(js, 1, 0);
  SDL_JoystickSetVirtualHat(js, 0, SDL_HAT_CENTERED);
  EXPECT_EQ(call("joystick_direction", {1}), 101);  // at rest
  EXPECT_EQ(call("joystick_pov", {1}), -1);         // centred

  SDL_JoystickClose(js);
  SDL_JoystickDetachVirtual(device);
  // The functions must notice a joystick that went away while the program runs.
  EXPECT_EQ(call("joystick_exists", {1}), 0);
}

}  // namespace
