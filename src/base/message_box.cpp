/*
 * Writes and flushes each box's text to stderr before asking the hook, so the text is out while
 * the hook waits. One hook and one headless flag serve all callers.
 */
#include "base/message_box.h"

#include <cstdio>

namespace vx {

namespace {
MessageBoxHook box_hook = nullptr;
bool boxes_headless = false;
}  // namespace

void set_message_box_hook(MessageBoxHook hook) { box_hook = hook; }
void set_message_boxes_headless(bool headless) { boxes_headless = headless; }

MessageAnswer show_message_box(const RMessageBox& box) {
  std::fwrite(box.text.data(), 1, box.text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (boxes_headless || box_hook == nullptr) return box.default_answer;
  return box_hook(box);
}

void show_message(const std::string& text) { show_message_box({text, MessageButtons::ok, MessageAnswer::ok}); }

}  // namespace vx
