// The error form as drawn by the runner, without a window: the memo's rows and
// scrolling, what clicks and keys do, and the picture.
#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "windows/error_form_view.h"
#include "windows/form_modal.h"

namespace vx {
namespace {

constexpr int kEnter = 13, kAlt = 18, kEscape = 27, kPageUp = 33, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;

// A form holding the messages (shown without a presenter, as before the display exists).
class ErrorFormView : public ::testing::Test {
 protected:
  ErrorFormView() { error_form_presenter = nullptr; }
  void show(const std::string& message, bool can_ignore = true) { form.show(message, can_ignore); }
  static RFormBox centre_of(const RFormBox& b) { return {b.left + b.width / 2, b.top + b.height / 2, 1, 1}; }
  void click(CErrorFormView& view, EErrorFormButton button) {
    const RFormBox c = centre_of(view.button_box(button));
    view.mouse_down(1, c.left, c.top);
    view.mouse_up(1, c.left, c.top);
  }
  TErrorForm form;
};

TEST_F(ErrorFormView, RowsAreTheFormsLinesWrappedAtSpacesToTheMemosWidth) {
  const CFont& font = form_memo_font();
  ASSERT_GT(font_height(font), 0) << "no fixed-pitch font found";
  CErrorFormView probe(form);
  const int per_row = probe.text_box().width / font_advance(font, 'x');
  const std::string word(static_cast<std::size_t>(per_row - 3), 'a');
  const std::string exact(static_cast<std::size_t>(per_row - 5), 'c');
  const std::string long_word(static_cast<std::size_t>(per_row + 3), 'b');
  show("short\r\n" + word + " tail words\r" + exact + " tail  words\r" + long_word + "\r\n");
  CErrorFormView view(form);
  // "", the rule, "short"; "tail" does not fit: the row breaks after the space before
  // it; a row filled exactly keeps the spaces after it; a word longer than a row is
  // cut; the empty last line.
  const std::vector<std::string> rows = {"",         std::string(43, '_'),
                                         "short",    word + " ",
                                         "tail words", exact + " tail  ",
                                         "words",    long_word.substr(0, static_cast<std::size_t>(per_row)),
                                         "bbb",      ""};
  ASSERT_EQ(view.row_count(), static_cast<int>(rows.size()));
  for (int i = 0; i < view.row_count(); ++i) EXPECT_EQ(view.row(i), rows[static_cast<std::size_t>(i)]) << i;
}

TEST_F(ErrorFormView, OpensScrolledToTheEndAndScrollsWithinTheRows) {
  std::string message;
  for (int i = 0; i < 60; ++i) message += "line " + std::to_string(i) + "\r\n";
  show(message);
  CErrorFormView view(form);
  const int last = view.row_count() - view.visible_rows();
  ASSERT_GT(last, 10);
  EXPECT_EQ(view.first_row(), last);
  struct Step {
    const char* what;
    int key;  // or 0 for the wheel up
    int first;
  };
  const Step steps[] = {{"down at the end", kDown, last},      {"up", kUp, last - 1},
                        {"wheel up", 0, last - 4},            {"page up", kPageUp, last - 4 - view.visible_rows()},
                        {"home", kHome, 0},                   {"up at the top", kUp, 0},
                        {"end", kEnd, last}};
  for (const Step& s : steps) {
    if (s.key)
      view.key_down(s.key);
    else
      view.wheel(true);
    EXPECT_EQ(view.first_row(), s.first) << s.what;
  }
  // The scroll bar: the top arrow, the track below the thumb (nothing below at the end),
  // the track above it.
  const RFormBox bar = view.scroll_bar();
  view.mouse_down(1, bar.left + 2, bar.top + 2);
  EXPECT_EQ(view.first_row(), last - 1);
  const RFormBox thumb = view.scroll_thumb();
  ASSERT_GT(thumb.height, 0);
  view.mouse_down(1, bar.left + 2, thumb.top - 1);
  EXPECT_EQ(view.first_row(), last - 1 - view.visible_rows());
  view.mouse_down(1, bar.left + 2, bar.top + bar.height - 2);
  EXPECT_EQ(view.first_row(), last - view.visible_rows());
  EXPECT_FALSE(view.closed());
}

TEST_F(ErrorFormView, ButtonsActWhenReleasedOverTheButtonTheyWentDownOn) {
  show("oops");
  {
    CErrorFormView view(form);
    const RFormBox ignore = centre_of(view.button_box(EErrorFormButton::Ignore));
    const RFormBox abort = centre_of(view.button_box(EErrorFormButton::Abort));
    view.mouse_down(1, ignore.left, ignore.top);
    EXPECT_EQ(view.held(), EErrorFormButton::Ignore);
    view.mouse_up(1, abort.left, abort.top);  // slid off: nothing
    EXPECT_FALSE(view.closed());
    view.mouse_down(2, ignore.left, ignore.top);  // the right button does nothing
    view.mouse_up(2, ignore.left, ignore.top);
    EXPECT_FALSE(view.closed());
    click(view, EErrorFormButton::Ignore);
    EXPECT_TRUE(view.closed());
    EXPECT_EQ(view.result(), EErrorFormResult::Ignore);
  }
  // A fatal error: no Ignore button to hit.
  show("fatal", false);
  CErrorFormView view(form);
  EXPECT_EQ(view.button_at(centre_of(view.button_box(EErrorFormButton::Ignore)).left,
                           centre_of(view.button_box(EErrorFormButton::Ignore)).top),
            EErrorFormButton::None);
  click(view, EErrorFormButton::Ignore);
  EXPECT_FALSE(view.closed());
  click(view, EErrorFormButton::Abort);
  EXPECT_TRUE(view.closed());
  EXPECT_EQ(view.result(), EErrorFormResult::Abort);
}

TEST_F(ErrorFormView, KeysPressTheDefaultAndTheUnderlinedButtons) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> keys;  // key, down
    bool can_ignore;
    bool closed;
    EErrorFormResult result;
  };
  const Case cases[] = {
      {"Enter is Abort", {{kEnter, true}}, true, true, EErrorFormResult::Abort},
      {"Esc closes: Abort", {{kEscape, true}}, true, true, EErrorFormResult::Abort},
      {"Alt+I", {{kAlt, true}, {'I', true}}, true, true, EErrorFormResult::Ignore},
      {"Alt+A", {{kAlt, true}, {'A', true}}, true, true, EErrorFormResult::Abort},
      {"I alone", {{'I', true}}, true, false, EErrorFormResult::Abort},
      {"Alt let go before I", {{kAlt, true}, {kAlt, false}, {'I', true}}, true, false, EErrorFormResult::Abort},
      {"Alt+I without Ignore", {{kAlt, true}, {'I', true}}, false, false, EErrorFormResult::Abort},
  };
  for (const Case& c : cases) {
    TErrorForm fresh;
    fresh.show("message", c.can_ignore);
    CErrorFormView view(fresh);
    for (auto [key, down] : c.keys) down ? view.key_down(key) : view.key_up(key);
    EXPECT_EQ(view.closed(), c.closed) << c.what;
    if (c.closed) {
      EXPECT_EQ(view.result(), c.result) << c.what;
    }
  }
}

TEST_F(ErrorFormView, CopyAndClearKeepTheFormOpen) {
  show("first\r\nsecond");
  CErrorFormView view(form);
  clipboard_set_text("");
  click(view, EErrorFormButton::Copy);
  EXPECT_EQ(clipboard_get_text(), "\r\n" + std::string(43, '_') + "\r\nfirst\r\nsecond");
  view.key_down(kAlt);
  view.key_down('L');  // C&lear
  EXPECT_FALSE(view.closed());
  EXPECT_TRUE(form.lines().empty());
  EXPECT_EQ(view.row_count(), 0);
  EXPECT_EQ(view.first_row(), 0);
  // The form keeps its text between errors: the next one starts a fresh list.
  show("next");
  EXPECT_EQ(form.lines().size(), 3u);
}

TEST_F(ErrorFormView, PictureShowsTheFrameTheMemoTextAndTheVisibleButtons) {
  show("Division by 0.");
  const CErrorFormView with_ignore(form);
  const TBitmap32 picture = with_ignore.paint();
  ASSERT_EQ(picture.width, TErrorForm::kClientWidth + 2 * kFormEdge);
  ASSERT_EQ(picture.height, TErrorForm::kClientHeight + 2 * kFormEdge + kFormCaptionHeight);
  EXPECT_EQ(picture.at(kFormEdge + 1, kFormEdge + 1), form_colour::kCaptionFrom);  // the title bar's left end
  const RFormBox text = with_ignore.text_box();
  EXPECT_EQ(picture.at(text.left + text.width - 1, text.top + text.height - 1), form_colour::kWindow);
  // The last row is the message: some of its pixels are dark.
  const int h = font_height(form_memo_font());
  const int row_top = text.top + (with_ignore.row_count() - 1 - with_ignore.first_row()) * h;
  int dark = 0;
  for (int y = row_top; y < row_top + h; ++y)
    for (int x = text.left; x < text.left + 100; ++x) dark += pixel_red(picture.at(x, y)) < 128;
  EXPECT_GT(dark, 10);
  // Ignore is drawn only when it can be pressed.
  const RFormBox ignore = with_ignore.button_box(EErrorFormButton::Ignore);
  EXPECT_EQ(picture.at(ignore.left + 1, ignore.top + 1), form_colour::kHighlight);
  TErrorForm fatal;
  fatal.show("fatal", false);
  EXPECT_EQ(CErrorFormView(fatal).paint().at(ignore.left + 1, ignore.top + 1), form_colour::kFace);
}

TEST(ModalFormPlacement, TheRegionWhenTheFormFitsElseALargerCanvasFittedToTheWindow) {
  struct Case {
    int region_w, region_h;
    double scale;
    int backbuffer;
    RModalPlacement expected;
  };
  const Case cases[] = {
      {640, 480, 2, 2000, {640, 480, 67, 47, 2}},   // centred in the region, the region's scale
      {505, 385, 1, 2000, {505, 385, 0, 0, 1}},     // exactly fits
      {320, 480, 1, 2000, {505, 480, 0, 47, -1}},   // too narrow: a wider canvas, fitted
      {320, 200, 0, 2000, {505, 385, 0, 0, -1}},
      {320, 200, 1, 400, {400, 385, 0, 0, -1}},     // cut to the back buffer; the form starts at its left
  };
  for (const Case& c : cases) {
    const RModalPlacement p = place_modal_form(505, 385, c.region_w, c.region_h, c.scale, c.backbuffer, c.backbuffer);
    EXPECT_EQ(p.canvas_width, c.expected.canvas_width) << c.region_w;
    EXPECT_EQ(p.canvas_height, c.expected.canvas_height) << c.region_w;
    EXPECT_EQ(p.left, c.expected.left) << c.region_w;
    EXPECT_EQ(p.top, c.expected.top) << c.region_w;
    EXPECT_EQ(p.scale, c.expected.scale) << c.region_w;
  }
}

}  // namespace
}  // namespace vx
