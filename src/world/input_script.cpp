/*
 * Plays input from a text script, one event per line, into the window layer at given steps.
 * Parsing checks the whole text and sorts the events by step before any of them is installed. The
 * installed list and the index of its next event are shared state, and each delivery call moves
 * that index forward. Events that go through the inject functions are followed by a message pass,
 * so they are handled before the delivery call returns.
 */
#include "world/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "graphics/graphics_window.h"
#include "platform/window_events.h"

namespace vx {

namespace {

// Events before next are already delivered. The list must stay sorted by step, because delivery
// stops at the first later one.
struct RScript {
  std::vector<RScriptedEvent> events;
  std::size_t next = 0;
};
RScript& script() {
  static RScript s;
  return s;
}

// Reads words and numbers off one line.
class CLineReader {
 public:
  // The reader and the words it returns are views into the caller's text, which must outlive them.
  explicit CLineReader(std::string_view line) : line_(line) {}
  void skip_blanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) ++pos_;
  }
  // A # ends the line only where a new word would start; within a word it is an ordinary
  // character.
  bool at_end() {
    skip_blanks();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }
  // Gives an empty view at the end of the line, which callers treat as a missing word.
  std::string_view word() {
    skip_blanks();
    const std::size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t' && line_[pos_] != '\r') ++pos_;
    return line_.substr(start, pos_ - start);
  }
  template <class T>
  std::optional<T> number() {
    const std::string_view w = word();
    T value{};
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be used up: "12x" stops at the x and is refused, as is a number too
    // large for T.
    if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return value;
  }
  // A double-quoted string with \" and \\ escapes.
  std::optional<std::string> quoted() {
    skip_blanks();
    if (pos_ >= line_.size() || line_[pos_] != '"') return std::nullopt;
    std::string out;
    for (++pos_; pos_ < line_.size(); ++pos_) {
      char c = line_[pos_];
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c == '\\' && pos_ + 1 < line_.size() && (line_[pos_ + 1] == '"' || line_[pos_ + 1] == '\\')) c = line_[++pos_];
      out += c;
    }
    // The line ended before the closing quote.
    return std::nullopt;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// The value is first plus the place in the list: with first = 1, "middle" in left, right, middle
// gives 3.
std::optional<int> choice(std::string_view word, std::initializer_list<std::string_view> names, int first) {
  int value = first;
  for (std::string_view name : names) {
    if (word == name) return value;
    ++value;
  }
  return std::nullopt;
}

// One line's event; the message says what is wrong otherwise.
std::optional<RScriptedEvent> parse_event(CLineReader& in, std::string& message) {
  RScriptedEvent e;
  const auto step = in.number<std::int64_t>();
  if (!step || *step < 0) {
    message = "a step number (0 or more) must start the line";
    return std::nullopt;
  }
  e.step = *step;
  const std::string_view kind = in.word();
  if (kind == "key_down" || kind == "key_up") {
    e.kind = kind == "key_down" ? ScriptedKind::key_down : ScriptedKind::key_up;
    const auto key = in.number<int>();
    if (!key || *key < 0 || *key > 255) {
      message = "a key code from 0 to 255 is needed";
      return std::nullopt;
    }
    e.a = *key;
  } else if (kind == "text") {
    e.kind = ScriptedKind::text;
    auto text = in.quoted();
    if (!text) {
      message = "the text must be in double quotes";
      return std::nullopt;
    }
    e.text = std::move(*text);
  } else if (kind == "mouse_move") {
    e.kind = ScriptedKind::mouse_move;
    const auto x = in.number<int>();
    // y is read only after a good x, so the one test of y below covers both numbers.
    const auto y = x ? in.number<int>() : std::nullopt;
    if (!y) {
      message = "mouse_move needs x and y in window pixels";
      return std::nullopt;
    }
    e.a = *x;
    e.b = *y;
  } else if (kind == "mouse_down" || kind == "mouse_up") {
    e.kind = kind == "mouse_down" ? ScriptedKind::mouse_down : ScriptedKind::mouse_up;
    const auto button = choice(in.word(), {"left", "right", "middle"}, 1);
    if (!button) {
      message = "the button must be left, right or middle";
      return std::nullopt;
    }
    e.a = *button;
  } else if (kind == "wheel") {
    e.kind = ScriptedKind::wheel;
    // The order matters: down is 0 and up is 1, and deliver passes on e.a != 0.
    const auto direction = choice(in.word(), {"down", "up"}, 0);
    if (!direction) {
      message = "the wheel turns up or down";
      return std::nullopt;
    }
    e.a = *direction;
  } else if (kind == "focus") {
    e.kind = ScriptedKind::focus;
    const auto state = choice(in.word(), {"off", "on"}, 0);
    if (!state) {
      message = "focus is on or off";
      return std::nullopt;
    }
    e.a = *state;
  } else if (kind == "close") {
    e.kind = ScriptedKind::close;
  } else {
    message = "unknown event \"" + std::string(kind) + "\"";
    return std::nullopt;
  }
  // "5 close now" is refused here, while "5 close # now" passes.
  if (!in.at_end()) {
    message = "unexpected text after the event";
    return std::nullopt;
  }
  return e;
}

void deliver(const RScriptedEvent& e) {
  switch (e.kind) {
    case ScriptedKind::key_down: inject_key(e.a, true); break;
    case ScriptedKind::key_up: inject_key(e.a, false); break;
    case ScriptedKind::text: inject_text(e.text); break;
    case ScriptedKind::mouse_down: inject_mouse_button(e.a, true); break;
    case ScriptedKind::mouse_up: inject_mouse_button(e.a, false); break;
    case ScriptedKind::wheel: inject_wheel(e.a != 0); break;
    case ScriptedKind::close: inject_close_request(); break;
    case ScriptedKind::mouse_move:
      // The pointer is not queued: what was queued before it arrives first.
      process_window_messages();
      // Sets the pointer directly, in window pixels.
      window_mouse_set(e.a, e.b);
      break;
    // Focus does not go through the queue either, so waiting input is handled before the state
    // changes.
    case ScriptedKind::focus:
      process_window_messages();
      set_window_active_override(e.a);
      break;
  }
}

}  // namespace

// The first bad line fails the whole text, and error then names that line. Empty text, or text
// with only comments, gives an empty list and no error.
std::optional<std::vector<RScriptedEvent>> parse_input_script(std::string_view text, std::string& error) {
  std::vector<RScriptedEvent> events;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without a newline, end is npos and substr takes all the rest.
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank and comment lines count too, so the number matches the line in the file.
    ++number;
    CLineReader in(line);
    if (in.at_end()) continue;
    std::string message;
    auto event = parse_event(in, message);
    if (!event) {
      error = "line " + std::to_string(number) + ": " + message;
      return std::nullopt;
    }
    events.push_back(std::move(*event));
  }
  // The sort must be stable: a key_down and a key_up of the same step have to arrive in the order
  // written.
  std::stable_sort(events.begin(), events.end(),
                   [](const RScriptedEvent& x, const RScriptedEvent& y) { return x.step < y.step; });
  return events;
}

bool load_input_script(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + file;
    return false;
  }
  // Binary mode keeps any carriage returns; the line reader skips them as blanks.
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::string message;
  auto events = parse_input_script(text, message);
  if (!events) {
    error = file + ", " + message;
    return false;
  }
  // Reached only after a full parse, so a failed load leaves the current script running.
  set_input_script(std::move(*events));
  return true;
}

// Replaces the list and starts again from its first event, whatever was still undelivered.
void set_input_script(std::vector<RScriptedEvent> events) {
  script().events = std::move(events);
  script().next = 0;
  // With no script the focus override is set to -1, distinct from the 0 and 1 of focus events.
  if (script().events.empty()) set_window_active_override(-1);
}

// Delivers everything due up to and including step, so events of steps that were jumped over are
// caught up in order.
void deliver_scripted_input(std::int64_t step) {
  RScript& s = script();
  // With nothing due it returns before the message pass below.
  if (s.next >= s.events.size() || s.events[s.next].step > step) return;
  while (s.next < s.events.size() && s.events[s.next].step <= step) deliver(s.events[s.next++]);
  process_window_messages();
}

// Goes by the script's own steps and not a caller's count: with events at 3, 3 and 7, the first
// call sends both 3s, the second sends 7, and the third returns false.
bool deliver_next_scripted_events() {
  RScript& s = script();
  if (s.next >= s.events.size()) return false;
  deliver_scripted_input(s.events[s.next].step);
  return true;
}

}  // namespace vx
