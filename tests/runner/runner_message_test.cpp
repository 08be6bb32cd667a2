/*
 * Checks who answers a message box and where its text goes. The text is written to stderr in all
 * cases tested; the answer comes from the hook if one is set and the run is not headless,
 * otherwise from the default in the box.
 */
#include "base/message_box.h"

#include <gtest/gtest.h>

#include <string>

using namespace vx;

namespace {

int hook_calls = 0;
MessageAnswer answer_no(const RMessageBox&) {
  ++hook_calls;
  return MessageAnswer::no;
}

struct MessageBoxes : ::testing::Test {
  void SetUp() override { hook_calls = 0; }
  void TearDown() override {
    // Hook and headless flag outlast a test, so both are put back.
    set_message_box_hook(nullptr);
    set_message_boxes_headless(false);
  }
};

}  // namespace

TEST_F(MessageBoxes, EveryTextGoesToStderrAndTheDefaultAnswersWithoutABox) {
  const RMessageBox question{"Switch?", MessageButtons::yes_no, MessageAnswer::yes};
  testing::internal::CaptureStderr();
  EXPECT_EQ(show_message_box(question), MessageAnswer::yes);  // no box can be drawn yet
  show_message("Error: Not a valid game file.");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Switch?\nError: Not a valid game file.\n");
  EXPECT_EQ(hook_calls, 0);
}

TEST_F(MessageBoxes, ADrawnBoxAnswersUnlessTheRunIsHeadless) {
  const RMessageBox question{"Switch?", MessageButtons::yes_no, MessageAnswer::yes};
  // The hook's no differs from the default yes, so the answer shows its source.
  set_message_box_hook(answer_no);
  testing::internal::CaptureStderr();
  EXPECT_EQ(show_message_box(question), MessageAnswer::no);
  set_message_boxes_headless(true);
  EXPECT_EQ(show_message_box(question), MessageAnswer::yes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Switch?\nSwitch?\n");
  EXPECT_EQ(hook_calls, 1);
}
