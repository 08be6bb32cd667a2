// The game window's input messages: the window system's events turned into the
// Windows virtual-key codes, characters and button numbers that games
// see, handed to the handlers the input module attaches. Synthetic events (key
// presses made by the game, scripted input of test runs) enter the same queue and
// reach the same handlers. Nothing here exposes SDL itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The receivers of the window's input; an unset one drops its event.
struct RWindowEventHandlers {
  void (*key_down)(int key) = nullptr;  // virtual-key code; repeats arrive again
  void (*key_up)(int key) = nullptr;
  void (*character)(char32_t c) = nullptr;       // a typed character (a code point)
  void (*mouse_down)(int button) = nullptr;      // 1 left, 2 right, 3 middle
  void (*mouse_up)(int button) = nullptr;
  void (*wheel)(bool up) = nullptr;
  void (*close_request)() = nullptr;  // the window's close button or the system's close command
};
RWindowEventHandlers& window_event_handlers();

// Takes every pending event off the queue and hands the input ones to the handlers.
void process_window_messages();

// Synthetic events, delivered by the next process_window_messages. A key press of
// Backspace, Tab, Enter or Esc also types its control character, as a real one does;
// a press of Num Lock toggles its state.
void inject_key(int key, bool down);
void inject_text(std::string_view utf8);
void inject_mouse_button(int button, bool down);
void inject_wheel(bool up);
void inject_close_request();

// Whether the physical key (virtual-key code; 160 to 165 name the left and right
// Shift, Control and Alt) is down now, or went down since the last such question.
// Injected presses count as physical ones.
bool key_down_direct(int key);
// Num Lock is on and its key is not being held.
bool num_lock_on();

// The game window is the active window: always in headless runs unless a test run
// said otherwise with set_window_active_override.
bool window_is_active();
// Test runs: forces the answer of window_is_active (active or not), or clears it.
void set_window_active_override(int state);  // 1 active, 0 inactive, -1 no override

// The virtual-key code of a key event: letters, digits and F-keys by the key's symbol
// (so the layout counts), everything else by the key's position; keypad keys give
// their digit codes with Num Lock on and the navigation codes with it off. 0 for a key
// without a code. sym and scancode are the window system's codes.
int virtual_key_code(std::int32_t sym, int scancode, bool num_lock);

}  // namespace vx
