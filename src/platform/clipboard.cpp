#include "platform/clipboard.h"

#include <SDL.h>

#include <string>

namespace vx {

namespace {

// Without a video subsystem (before the window exists, or in tests) SDL has no
// clipboard; the text then stays within this process.
std::string local_text;

bool sdl_clipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool clipboard_has_text() { return sdl_clipboard() ? SDL_HasClipboardText() == SDL_TRUE : !local_text.empty(); }

std::string clipboard_get_text() {
  if (!sdl_clipboard()) return local_text;
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result = text;
  SDL_free(text);
  return result;
}

void clipboard_set_text(std::string_view text) {
  if (!sdl_clipboard()) {
    local_text = text;
    return;
  }
  SDL_SetClipboardText(std::string(text).c_str());  // a failure leaves the clipboard as it was
}

}  // namespace vx
