#include "platform/clipboard.h"

#include <SDL.h>

#include <map>

#include "platform/sdl_window.h"

namespace vx {

namespace {

// Without a video subsystem (before the window exists, or in tests) SDL has no
// clipboard; the text then stays within this process.
std::string local_text;

bool sdl_clipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// UTF-8 from the system to Windows-1252 as games hold text; other characters become "?".
std::string utf8_to_cp1252(const std::string& text) {
  static const std::map<std::string, char> codes = [] {
    std::map<std::string, char> m;
    for (int c = 0x80; c <= 0xFF; ++c) m.emplace(cp1252_to_utf8(std::string(1, static_cast<char>(c))), static_cast<char>(c));
    return m;
  }();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0x80) {
      out += text[i];
    } else {
      auto found = codes.find(text.substr(i, length));
      out += found != codes.end() ? found->second : '?';
    }
    i += length;
  }
  return out;
}

}  // namespace

bool clipboard_has_text() { return sdl_clipboard() ? SDL_HasClipboardText() == SDL_TRUE : !local_text.empty(); }

std::string clipboard_get_text() {
  if (!sdl_clipboard()) return local_text;
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result = utf8_to_cp1252(text);
  SDL_free(text);
  return result;
}

void clipboard_set_text(std::string_view text) {
  if (!sdl_clipboard()) {
    local_text = text;
    return;
  }
  SDL_SetClipboardText(cp1252_to_utf8(std::string(text)).c_str());  // a failure leaves the clipboard as it was
}

}  // namespace vx
