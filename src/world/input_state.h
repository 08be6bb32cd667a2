// The keyboard and mouse as the game sees them: the key and button flags, the key map
// and the wheel, filled by the game window's input handlers and read by the step's
// input events and the input functions. keyboard_key, keyboard_lastkey,
// keyboard_lastchar, keyboard_string, mouse_button and mouse_lastbutton are the
// game-wide variables of the script's built-in variable state.
#pragma once

#include <array>
#include <cstdint>

namespace vx {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 3;  // 1 left, 2 right, 3 middle
constexpr std::int32_t kMaxKeyboardString = 1024;

struct RInputState {
  std::array<bool, kKeyCount> key_down{};
  std::array<bool, kKeyCount> key_pressed{};
  std::array<bool, kKeyCount> key_released{};
  std::array<std::int32_t, kKeyCount> key_map{};  // system code -> code the game sees
  // Index 1 to 3; 0 is unused.
  std::array<bool, kButtonCount + 1> button_down{};
  std::array<bool, kButtonCount + 1> button_pressed{};
  std::array<bool, kButtonCount + 1> button_released{};
  bool wheel_up = false;
  bool wheel_down = false;
  // Room coordinates sampled by the mouse events of each step.
  std::int32_t mouse_x = 0, mouse_y = 0;
  std::int32_t mouse_previous_x = 0, mouse_previous_y = 0;
};
RInputState& input_state();

// The game window's handlers (codes as the window system gives them).
void io_key_down(int key);
void io_key_up(int key);
void io_character(unsigned char c);
void io_mouse_down(int button);
void io_mouse_up(int button);
void io_wheel(bool up);
// The close request: Esc with close_as_esc on, else the Close Button event for every
// instance of the room.
void io_close_request();

// Clearing.
void io_clear_all();        // everything, keyboard_string and the last key and button included
void io_clear_pressed();    // the pressed and released flags of keys and buttons, the wheel
void io_clear_key(int key);        // its down, pressed and released flags (0 to 255)
void io_clear_button(int button);  // the same for a button (1 to 3)
void io_reset_key_map();    // the identity

// Attaches the handlers to the game window, clears everything and resets the key map.
void io_attach_handlers();
// Lets the window deliver pending input to the handlers.
void io_process_messages();

// Installs the input module (the runner attaches the window handlers at preparation
// with io_attach_handlers): the step's input events and clearing, the mouse variables, the error form's and room entry's clearing,
// and the scripted input of test runs.
void install_input();

}  // namespace vx
