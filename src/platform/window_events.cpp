/*
 * Queues and translates window input for the game. Real SDL events and injected ones share SDL's
 * queue; process_window_messages drains it, and deliver translates each event and calls the
 * matching pointer in g_handlers on the caller's thread. Injected keys, buttons, wheel turns and
 * closes travel as one registered event type, while injected text uses SDL's own text event.
 * Delivery also fills two tables by virtual-key code, which key_down_direct combines with SDL's
 * keyboard state. The entry points that need the queue start it through ensure_events, so callers
 * need no separate set-up call.
 */
#include "platform/window_events.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

#include "platform/window_system.h"

namespace vx {

namespace {

// Virtual-key codes the mapping names.
constexpr int kBackspace = 8, kTab = 9, kClear = 12, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18,
              kPause = 19, kCapsLock = 20, kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35,
              kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kPrintScreen = 44, kInsert = 45,
              kDelete = 46, kLeftWin = 91, kRightWin = 92, kApps = 93, kNumpad0 = 96, kMultiply = 106, kAdd = 107,
              kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kF13 = 124, kNumLock = 144,
              kScrollLock = 145, kLeftShift = 160, kRightShift = 161, kLeftControl = 162, kRightControl = 163,
              kLeftAlt = 164, kRightAlt = 165;
// Size of both key tables; in_key_range must accept a code before it is used as an index.
constexpr int kKeys = 256;

// The synthetic events, carried as one registered user event type.
enum SyntheticKind : Sint32 { kSyntheticKeyDown, kSyntheticKeyUp, kSyntheticButtonDown, kSyntheticButtonUp,
                              kSyntheticWheel, kSyntheticClose };

RWindowEventHandlers g_handlers;
// Stays 0 until ensure_events registers a type; deliver compares against it only after that has
// succeeded.
Uint32 g_synthetic_type = 0;
// Set only after every start-up step has worked, so a failed start is tried again on the next
// call.
bool g_ready = false;
// -1 means no override, 0 forces inactive and 1 forces active.
int g_active_override = -1;
// Keys held by injected presses, and keys that went down since keyboard_check_direct
// last asked about them (both by virtual-key code).
std::array<bool, kKeys> g_injected_down{};
std::array<bool, kKeys> g_went_down{};

// Starts SDL's event subsystem if nobody has, then reserves the synthetic event type once. Without
// the hint, SDL follows the close of the last window with SDL_QUIT, and deliver would call
// close_request for both events.
bool ensure_events() {
  if (g_ready) return true;
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  // The game window never closes by itself: a close is only a request to the game.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  g_synthetic_type = SDL_RegisterEvents(1);
  // SDL answers with the largest Uint32 when no user event numbers are left.
  if (g_synthetic_type == static_cast<Uint32>(-1)) return false;
  g_ready = true;
  return true;
}

void push_synthetic(SyntheticKind kind, int value) {
  if (!ensure_events()) return;
  SDL_Event event{};
  event.type = g_synthetic_type;
  event.user.code = kind;
  // The number itself is stored in the pointer field, so there is nothing to allocate or free;
  // deliver_synthetic casts it back and never dereferences it.
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
  SDL_PushEvent(&event);
}

// SDL counts the middle button as 2 and the right as 3, while the handlers expect right 2 and
// middle 3. Extra buttons become 0, which deliver_button drops.
int mouse_button_number(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// The left or right form of Shift, Control and Alt, or 0.
int side_key_code(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return kLeftShift;
    case SDL_SCANCODE_RSHIFT: return kRightShift;
    case SDL_SCANCODE_LCTRL: return kLeftControl;
    case SDL_SCANCODE_RCTRL: return kRightControl;
    case SDL_SCANCODE_LALT: return kLeftAlt;
    case SDL_SCANCODE_RALT: return kRightAlt;
    default: return 0;
  }
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequence_length(unsigned char lead) {
  // The high bits of the lead byte give the length: 0xE2 & 0xF0 is 0xE0, so 0xE2 starts three
  // bytes. A continuation byte such as 0x82 matches no test and counts as 1.
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// One UTF-8 sequence from text at i: the code point, or U+FFFD for a malformed one;
// i moves past it.
char32_t next_character(std::string_view text, std::size_t& i) {
  // The caller must make sure that i is below text.size().
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = sequence_length(lead);
  if (length == 1) {
    ++i;
    return lead < 0x80 ? lead : U'\uFFFD';
  }
  // The shift keeps only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
  // and 4. For E2 82 AC the code goes from 0x02 to 0x82 to 0x20AC, the euro sign.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      // Stops on the offending byte instead of skipping it, so that it starts the next character:
      // C3 41 gives U+FFFD and then "A".
      i += k;
      return U'\uFFFD';
    }
    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  i += length;
  return code;
}

bool in_key_range(int key) { return key >= 0 && key < kKeys; }

// A key-down reaches the handler; the keys that type a control character type it.
void deliver_key_down(int key) {
  // Marked before the handler runs, so a handler that asks key_down_direct already sees the press.
  if (in_key_range(key)) g_went_down[static_cast<std::size_t>(key)] = true;
  if (g_handlers.key_down) g_handlers.key_down(key);
  // SDL sends no text event for control characters, so these four have to be typed here. Printable
  // characters come through deliver_text instead, and an injected letter key therefore types
  // nothing by itself.
  if (key == kBackspace || key == kTab || key == kEnter || key == kEscape) {
    if (g_handlers.character) g_handlers.character(static_cast<char32_t>(key));
  }
}

void deliver_key_up(int key) {
  if (g_handlers.key_up) g_handlers.key_up(key);
}

void deliver_text(const char* utf8) {
  if (!g_handlers.character) return;
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) g_handlers.character(next_character(text, i));
}

void deliver_button(int button, bool down) {
  // Also drops the 0 that mouse_button_number gives for a button without a number.
  if (button < 1 || button > 3) return;
  if (down && g_handlers.mouse_down) g_handlers.mouse_down(button);
  if (!down && g_handlers.mouse_up) g_handlers.mouse_up(button);
}

void deliver_synthetic(const SDL_UserEvent& event) {
  const int value = static_cast<int>(reinterpret_cast<std::intptr_t>(event.data1));
  // Means only that the code fits the tables. A code outside them still reaches the handlers but
  // leaves no held state.
  const bool held = in_key_range(value);
  switch (event.code) {
    case kSyntheticKeyDown:
      if (held) g_injected_down[static_cast<std::size_t>(value)] = true;
      // An injected press does not pass through the keyboard driver, so the Num Lock state has to
      // be flipped by hand, here before the handler sees the key.
      if (value == kNumLock) SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
      deliver_key_down(value);
      break;
    case kSyntheticKeyUp:
      // Leaves g_went_down alone, so a press and release delivered together are still seen by the
      // next key_down_direct.
      if (held) g_injected_down[static_cast<std::size_t>(value)] = false;
      deliver_key_up(value);
      break;
    case kSyntheticButtonDown: deliver_button(value, true); break;
    case kSyntheticButtonUp: deliver_button(value, false); break;
    case kSyntheticWheel:
      if (g_handlers.wheel) g_handlers.wheel(value != 0);
      break;
    case kSyntheticClose:
      if (g_handlers.close_request) g_handlers.close_request();
      break;
    default: break;
  }
}

// Calls the handler once per event whatever the distance: a y of 3 is one upward turn. A purely
// horizontal turn has y 0 and is dropped.
void deliver_wheel(const SDL_MouseWheelEvent& wheel) {
  int y = wheel.y;
  // With a flipped direction SDL reports the opposite sign, so negating it restores the usual
  // meaning of up.
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
  if (y != 0 && g_handlers.wheel) g_handlers.wheel(y > 0);
}

void deliver(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      const int side = side_key_code(k.scancode);
      // The handler gets only the common code, so the side is noted separately: left Shift marks
      // 160 here, and deliver_key_down(16) then marks 16.
      if (side != 0) g_went_down[static_cast<std::size_t>(side)] = true;
      // Takes Num Lock from the event, not from the present state, which may have changed while
      // the event was queued. Keys without a code are dropped.
      if (const int key = virtual_key_code(k.sym, k.scancode, (k.mod & KMOD_NUM) != 0); key != 0) deliver_key_down(key);
      break;
    }
    case SDL_KEYUP: {
      const SDL_Keysym& k = event.key.keysym;
      if (const int key = virtual_key_code(k.sym, k.scancode, (k.mod & KMOD_NUM) != 0); key != 0) deliver_key_up(key);
      break;
    }
    case SDL_TEXTINPUT: deliver_text(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN: deliver_button(mouse_button_number(event.button.button), true); break;
    case SDL_MOUSEBUTTONUP: deliver_button(mouse_button_number(event.button.button), false); break;
    case SDL_MOUSEWHEEL: deliver_wheel(event.wheel); break;
    case SDL_QUIT:
      if (g_handlers.close_request) g_handlers.close_request();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE && g_handlers.close_request) g_handlers.close_request();
      break;
    default:
      // The type is assigned at run time, so it cannot be a case label.
      if (event.type == g_synthetic_type) deliver_synthetic(event.user);
      break;
  }
}

// Whether the window system reports a key of this virtual-key code down now.
bool physically_down(int key) {
  // Goes through the held scancodes and maps each one forward, because several keys can share a
  // code: 13 matches Return, Return2 and keypad Enter.
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr) return false;
  // Decides what a held keypad key answers to: keypad 7 matches 103 with Num Lock on and 36 (Home)
  // with it off.
  const bool num_lock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    // Needed as a test of its own because virtual_key_code gives only 16, 17 and 18 for these
    // keys, never 160 to 165.
    if (side_key_code(scancode) == key) return true;
    const auto sc = static_cast<SDL_Scancode>(scancode);
    if (virtual_key_code(SDL_GetKeyFromScancode(sc), scancode, num_lock) == key) return true;
  }
  return false;
}

}  // namespace

// Hands out the live table itself, so a pointer set through it applies from the next event
// delivered.
RWindowEventHandlers& window_event_handlers() { return g_handlers; }

void process_window_messages() {
  if (!ensure_events()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) deliver(event);
}

// Only queues the press: g_injected_down, and with it key_down_direct, changes when the event is
// delivered.
void inject_key(int key, bool down) { push_synthetic(down ? kSyntheticKeyDown : kSyntheticKeyUp, key); }

void inject_text(std::string_view utf8) {
  if (!ensure_events()) return;
  // A text event holds up to 31 bytes: split between whole characters.
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = start;
    for (std::size_t next = start; next < utf8.size();) {
      next += sequence_length(static_cast<unsigned char>(utf8[next]));
      // The last of the 32 bytes is kept for the terminating zero. Ten 3-byte characters fill 30
      // bytes and an eleventh would need 33, so the chunk ends at 30.
      if (next - start > sizeof(SDL_TextInputEvent::text) - 1) break;
      end = next;
    }
    if (end == start) end = start + 1;  // a malformed sequence longer than a chunk
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // A cut-off sequence at the end of the text can put end past its size; substr then clamps the
    // length, and the loop finishes.
    const std::string_view chunk = utf8.substr(start, end - start);
    // copy writes no terminating zero, which deliver_text needs; the initialised event is counted
    // on for it.
    chunk.copy(event.text.text, chunk.size());
    SDL_PushEvent(&event);
    start = end;
  }
}

void inject_mouse_button(int button, bool down) {
  // Takes the handlers' numbering (2 is right), as synthetic buttons bypass mouse_button_number.
  push_synthetic(down ? kSyntheticButtonDown : kSyntheticButtonUp, button);
}

void inject_wheel(bool up) { push_synthetic(kSyntheticWheel, up ? 1 : 0); }

void inject_close_request() { push_synthetic(kSyntheticClose, 0); }

bool key_down_direct(int key) {
  if (!in_key_range(key)) return false;
  const auto k = static_cast<std::size_t>(key);
  const bool went_down = g_went_down[k];
  // Asking uses up the mark, even when the key is also held. A key tapped between two questions
  // therefore answers true once and then false.
  g_went_down[k] = false;
  if (g_injected_down[k] || went_down) return true;
  // Reached only when the tables say nothing, so an injected press is answered without consulting
  // the keyboard.
  return ensure_events() && physically_down(key);
}

bool num_lock_on() {
  if (!ensure_events()) return false;
  // A held Num Lock key, injected or real, answers false even if the press has just switched the
  // lock on; the new state shows after the release.
  if (g_injected_down[kNumLock]) return false;
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  if (state != nullptr && state[SDL_SCANCODE_NUMLOCKCLEAR]) return false;
  return (SDL_GetModState() & KMOD_NUM) != 0;
}

bool window_is_active() {
  // The override comes before every other test, so it works in headless runs too.
  if (g_active_override >= 0) return g_active_override == 1;
  // Without a window system there is no other window to be active.
  if (platform_headless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  // SDL gives null when none of this program's windows has the keyboard focus.
  return SDL_GetKeyboardFocus() != nullptr;
}

// Reduces any number to -1, 0 or 1, since window_is_active compares with exactly 1; a state of 5
// is stored as 1.
void set_window_active_override(int state) { g_active_override = state < 0 ? -1 : (state ? 1 : 0); }

// The order of the tests matters: symbols are tried first, then positions, and the first match
// wins. On a French layout the key in the Q position has the symbol "a" and gives "A", while the
// key in the 1 position has "&" and falls through to its position, "1".
int virtual_key_code(std::int32_t sym, int scancode, bool num_lock) {
  // By symbol: the layout decides which key is a letter, digit or F-key.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kF1 + (sym - SDLK_F1);
  // SDL numbers F13 to F24 apart from F1 to F12, so each run needs its own base: F5 gives 112 + 4
  // = 116 and F13 gives 124.
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return kF13 + (sym - SDLK_F13);
  // By position: letters and digits of a layout whose symbols are elsewhere.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL places the scancode of 0 after 9, so 0 is outside this run and is handled in the switch.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return kF1 + (scancode - SDL_SCANCODE_F1);
  // The keypad: digits and the decimal point follow Num Lock.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
    // Keypad scancodes also run from 1 to 9 and then 0, so keypad 0 is taken out before the
    // subtraction.
    const int digit = scancode == SDL_SCANCODE_KP_0 ? 0 : scancode - SDL_SCANCODE_KP_1 + 1;
    if (num_lock) return kNumpad0 + digit;
    // Indexed by the digit, not by the scancode: entry 7 is Home and entry 5 is Clear.
    static const int navigation[10] = {kInsert, kEnd, kDown, kPageDown, kLeft, kClear, kRight, kHome, kUp, kPageUp};
    return navigation[digit];
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_PERIOD: return num_lock ? kDecimal : kDelete;
    case SDL_SCANCODE_KP_MULTIPLY: return kMultiply;
    case SDL_SCANCODE_KP_PLUS: return kAdd;
    case SDL_SCANCODE_KP_MINUS: return kSubtract;
    case SDL_SCANCODE_KP_DIVIDE: return kDivide;
    case SDL_SCANCODE_KP_ENTER: return kEnter;
    case SDL_SCANCODE_BACKSPACE: return kBackspace;
    case SDL_SCANCODE_TAB: return kTab;
    case SDL_SCANCODE_CLEAR: return kClear;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2: return kEnter;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return kShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return kControl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return kAlt;
    case SDL_SCANCODE_PAUSE: return kPause;
    case SDL_SCANCODE_CAPSLOCK: return kCapsLock;
    case SDL_SCANCODE_ESCAPE: return kEscape;
    case SDL_SCANCODE_SPACE: return kSpace;
    case SDL_SCANCODE_PAGEUP: return kPageUp;
    case SDL_SCANCODE_PAGEDOWN: return kPageDown;
    case SDL_SCANCODE_END: return kEnd;
    case SDL_SCANCODE_HOME: return kHome;
    case SDL_SCANCODE_LEFT: return kLeft;
    case SDL_SCANCODE_UP: return kUp;
    case SDL_SCANCODE_RIGHT: return kRight;
    case SDL_SCANCODE_DOWN: return kDown;
    case SDL_SCANCODE_PRINTSCREEN: return kPrintScreen;
    case SDL_SCANCODE_INSERT: return kInsert;
    case SDL_SCANCODE_DELETE: return kDelete;
    case SDL_SCANCODE_LGUI: return kLeftWin;
    case SDL_SCANCODE_RGUI: return kRightWin;
    case SDL_SCANCODE_APPLICATION: return kApps;
    case SDL_SCANCODE_NUMLOCKCLEAR: return kNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return kScrollLock;
    // The punctuation keys by their place on a US keyboard.
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    // Callers take 0 as "no code" and deliver no key event for it.
    default: return 0;
  }
}

}  // namespace vx
