// Scripted input for test runs (--input FILE): a text file of input events, each
// delivered before a given step through the same window handlers as real input.
//
//   # a comment; blank lines are skipped
//   10 key_down 37          virtual-key code 0 to 255
//   14 key_up 37
//   15 text "hi \"you\""    characters typed (UTF-8; \" and \\ inside the quotes)
//   20 mouse_move 100 50    window client pixels
//   21 mouse_down left      left, right or middle
//   22 mouse_up left
//   30 wheel up             up or down
//   40 close                the window's close button
//   50 focus off            the window stops (off) or starts (on) being the active window
//
// Steps are numbered from 0 over the whole run. Events of one step are delivered in
// the order of the file; an event whose step was skipped is delivered before the next
// step that runs. While the game waits for a key or button (keyboard_wait,
// mouse_wait), the next step's events are delivered at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class ScriptedKind { key_down, key_up, text, mouse_move, mouse_down, mouse_up, wheel, close, focus };

struct RScriptedEvent {
  std::int64_t step = 0;
  ScriptedKind kind = ScriptedKind::close;
  int a = 0, b = 0;  // key, button (1 to 3), wheel or focus (1 up/on, 0 down/off), x and y
  std::string text;
  bool operator==(const RScriptedEvent&) const = default;
};

// The events of a script in delivery order, or nothing with `error` saying which line
// is wrong and why.
std::optional<std::vector<RScriptedEvent>> parse_input_script(std::string_view text, std::string& error);
// Reads and parses the file as the run's script; false with `error` set when it cannot.
bool load_input_script(const std::string& file, std::string& error);
// Sets the run's script directly (tests); an empty list means none.
void set_input_script(std::vector<RScriptedEvent> events);

// Before step `step`: delivers every event of the script up to that step not yet
// delivered, and lets the handlers receive them.
void deliver_scripted_input(std::int64_t step);
// Delivers the events of the next step of the script that has any; false when the
// script has nothing left.
bool deliver_next_scripted_events();

}  // namespace vx
