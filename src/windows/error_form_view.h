// The error form as the runner draws it inside the game window: the layout of its
// frame, memo and buttons, the memo's wrapped rows and scrolling, what clicks and keys
// do, and its picture. The text itself is the one error form's (script/error_form.h);
// this view is made each time the form is shown and needs no window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/bitmap32.h"
#include "windows/error_form.h"
#include "windows/form_paint.h"

namespace vx {

enum class EErrorFormButton { Abort, Ignore, Copy, Clear, None };

class CErrorFormView {
 public:
  // The client area as designed, and where its controls sit in it.
  static constexpr RFormBox kMemo{8, 8, 481, 305};
  static constexpr int kScrollBarWidth = 16;
  static constexpr int kButtonTop = 324, kButtonWidth = 75, kButtonHeight = 25;
  static constexpr int kWheelRows = 3;

  // The memo's rows for the form's text, scrolled to the end.
  explicit CErrorFormView(TErrorForm& form);

  // The picture's size: the client area inside the dialog frame.
  int width() const { return TErrorForm::kClientWidth + 2 * kFormEdge; }
  int height() const { return TErrorForm::kClientHeight + 2 * kFormEdge + kFormCaptionHeight; }
  // Where the client area's origin lies in the picture.
  static constexpr int kClientLeft = kFormEdge, kClientTop = kFormEdge + kFormCaptionHeight;

  // Layout, in picture coordinates.
  RFormBox button_box(EErrorFormButton button) const;
  bool button_visible(EErrorFormButton button) const;
  static const char* button_caption(EErrorFormButton button);
  RFormBox text_box() const;    // where the memo's rows are drawn
  RFormBox scroll_bar() const;  // arrows and track
  RFormBox scroll_thumb() const;
  // The visible button under (x, y), or None.
  EErrorFormButton button_at(int x, int y) const;

  // The memo: the form's lines wrapped at spaces to the text box's width (a word
  // longer than a row is cut), and the first row shown.
  int row_count() const { return static_cast<int>(rows_.size()); }
  std::string_view row(int i) const;
  int visible_rows() const;
  int first_row() const { return first_row_; }
  void scroll(int rows);
  void scroll_to_end();

  // Input; coordinates are picture coordinates. A button acts when the left button
  // goes up over the button it went down on. Enter is the default button (Abort), Esc
  // and the window's close request abort, Alt with an underlined letter presses that
  // button; the arrow, page, Home and End keys scroll the memo.
  void key_down(int key);
  void key_up(int key);
  void mouse_down(int button, int x, int y);
  void mouse_up(int button, int x, int y);
  void wheel(bool up);
  void close_request();
  // Presses a button: Copy and Clear act and the form stays open; Abort and Ignore
  // close it.
  void press(EErrorFormButton button);

  bool closed() const { return closed_; }
  EErrorFormResult result() const { return result_; }
  // The button held down, drawn sunken.
  EErrorFormButton held() const { return held_; }

  TBitmap32 paint() const;

 private:
  struct RRow {
    std::size_t line, start, length;
  };
  void wrap();

  TErrorForm& form_;
  std::vector<RRow> rows_;
  int first_row_ = 0;
  EErrorFormButton held_ = EErrorFormButton::None;
  bool alt_down_ = false;
  bool closed_ = false;
  EErrorFormResult result_ = EErrorFormResult::Abort;
};

}  // namespace vx
