// Message boxes of the runner (load failures, the colour-depth question, the
// temporary directory warning). Every text also goes to stderr, so a run without a
// person still shows why it ended. Without a drawn box (no display yet, or a
// headless run) every box takes its default answer at once.
#pragma once

#include <string>

namespace vx {

enum class MessageButtons { ok, yes_no };
enum class MessageAnswer { ok, yes, no };

struct RMessageBox {
  std::string text;
  MessageButtons buttons = MessageButtons::ok;
  MessageAnswer default_answer = MessageAnswer::ok;
};

// Draws the box and waits for the answer; installed by the display code.
using MessageBoxHook = MessageAnswer (*)(const RMessageBox& box);

void set_message_box_hook(MessageBoxHook hook);
// A headless run answers every box with its default even when a hook is set.
void set_message_boxes_headless(bool headless);

MessageAnswer show_message_box(const RMessageBox& box);
// A plain message with an OK button.
void show_message(const std::string& text);

}  // namespace vx
