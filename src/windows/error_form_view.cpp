/*
 * Lays out, draws and operates the error form without touching a window. The form's lines are
 * wrapped once into rows that refer back to them by index, and scrolling moves the first row shown
 * over that list. Keys and mouse releases end in press or close_request, which set the closed flag
 * and the result that the modal loop reads. The same box functions serve drawing and hit testing,
 * so what is seen and what can be clicked stay in step.
 */
#include "windows/error_form_view.h"

#include <algorithm>

#include "base/text_encoding.h"
#include "platform/clipboard.h"

namespace vx {

namespace {

constexpr int kEnter = 13, kAlt = 18, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38,
              kDown = 40;
constexpr int kLeftButton = 1;
// The memo's edge, and the gap between it and the text.
constexpr int kMemoEdge = 2, kTextGap = 2;

constexpr EErrorFormButton kButtons[] = {EErrorFormButton::Abort, EErrorFormButton::Ignore, EErrorFormButton::Copy,
                                         EErrorFormButton::Clear};

}  // namespace

// The rows must exist before scrolling, because the scroll range is computed from their count; the
// newest message stands at the end.
CErrorFormView::CErrorFormView(TErrorForm& form) : form_(form) {
  wrap();
  scroll_to_end();
}

const char* CErrorFormView::button_caption(EErrorFormButton button) {
  switch (button) {
    case EErrorFormButton::Abort: return "&Abort";
    case EErrorFormButton::Ignore: return "&Ignore";
    case EErrorFormButton::Copy: return "&Copy";
    case EErrorFormButton::Clear: return "C&lear";
    case EErrorFormButton::None: break;
  }
  return "";
}

RFormBox CErrorFormView::button_box(EErrorFormButton button) const {
  // Abort and Ignore at the left edge, Copy and Clear at the right, 8 pixels apart.
  static constexpr int left[] = {8, 91, 333, 416};
  // The enum value is the index into left, so the order of EErrorFormButton and of the table must
  // agree; None is 4 and yields an empty box.
  const int i = static_cast<int>(button);
  if (i < 0 || i > 3) return {};
  return RFormBox{kClientLeft + left[i], kClientTop + kButtonTop, kButtonWidth, kButtonHeight};
}

bool CErrorFormView::button_visible(EErrorFormButton button) const {
  if (button == EErrorFormButton::None) return false;
  return button != EErrorFormButton::Ignore || form_.ignore_visible();
}

EErrorFormButton CErrorFormView::button_at(int x, int y) const {
  // A hidden Ignore is skipped, so a click on its place counts as a click on no button.
  for (EErrorFormButton b : kButtons)
    if (button_visible(b) && button_box(b).contains(x, y)) return b;
  return EErrorFormButton::None;
}

RFormBox CErrorFormView::text_box() const {
  // The inset applies at the left and right, while the top and bottom lose just the edge: the text
  // box is 481 - 8 - 16 = 457 wide and 305 - 4 = 301 high.
  const int inset = kMemoEdge + kTextGap;
  return RFormBox{kClientLeft + kMemo.left + inset, kClientTop + kMemo.top + kMemoEdge,
                  kMemo.width - 2 * inset - kScrollBarWidth, kMemo.height - 2 * kMemoEdge};
}

RFormBox CErrorFormView::scroll_bar() const {
  return RFormBox{kClientLeft + kMemo.left + kMemo.width - kMemoEdge - kScrollBarWidth, kClientTop + kMemo.top + kMemoEdge,
                  kScrollBarWidth, kMemo.height - 2 * kMemoEdge};
}

RFormBox CErrorFormView::scroll_thumb() const {
  const RFormBox bar = scroll_bar();
  const int track_top = bar.top + kScrollBarWidth, track = bar.height - 2 * kScrollBarWidth;
  const int rows = row_count(), shown = visible_rows();
  // Height 0 means no thumb. Returning here when all rows fit also keeps the division by rows -
  // shown below from dividing by zero.
  if (rows <= shown || track < 8) return RFormBox{bar.left, track_top, bar.width, 0};
  // The thumb takes the visible share of the track. With a track of 269, 40 rows and 20 shown,
  // size is 134, and at the last first row, 20, the offset is 135, so the thumb ends exactly at
  // the track's end.
  const int size = std::max(8, track * shown / rows);
  const int top = track_top + (track - size) * first_row_ / (rows - shown);
  return RFormBox{bar.left, top, bar.width, size};
}

std::string_view CErrorFormView::row(int i) const {
  const RRow& r = rows_[static_cast<std::size_t>(i)];
  // The view points into the form's own strings, so it holds only until the form's lines change;
  // wrap must run again after that.
  return std::string_view(form_.lines()[r.line]).substr(r.start, r.length);
}

int CErrorFormView::visible_rows() const {
  const int h = font_height(form_memo_font());
  // At least one row, so that paging still moves when the font is taller than the box.
  return h > 0 ? std::max(text_box().height / h, 1) : 1;
}

void CErrorFormView::scroll(int rows) {
  // The last first row that still fills the box; with fewer rows than fit it is 0, which pins the
  // text to the top.
  const int last = std::max(row_count() - visible_rows(), 0);
  first_row_ = std::clamp(first_row_ + rows, 0, last);
}

// Asks for more than the range allows and lets the clamp in scroll stop at the last page.
void CErrorFormView::scroll_to_end() { scroll(row_count()); }

void CErrorFormView::wrap() {
  rows_.clear();
  const CFont& font = form_memo_font();
  const int limit = text_box().width;
  const std::vector<std::string>& lines = form_.lines();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    std::size_t start = 0;
    // The test comes last so that an empty line still yields one row of length 0.
    do {
      // The longest piece that fits; at least one character.
      std::size_t end = start, last_space = std::string_view::npos;
      int width = 0;
      while (end < line.size()) {
        const int advance = font_advance(font, static_cast<unsigned char>(line[end]));
        // The first character is taken even when it is wider than the limit; otherwise start would
        // not advance and the loop would not end.
        if (end > start && width + advance > limit) break;
        if (line[end] == ' ') last_space = end;
        width += advance;
        ++end;
      }
      // Spaces at the break stay on the row; a word that would be cut goes to the next
      // row whole when the row has a space to break at.
      if (end < line.size() && line[end] == ' ') {
        while (end < line.size() && line[end] == ' ') ++end;
      } else if (end < line.size() && last_space != std::string_view::npos) {
        // With room for five equal characters, "ab cdefg" first reaches "ab cd"; the last space is
        // at 2, so end goes back to 3 and the rows are "ab " and "cdefg".
        end = last_space + 1;
      }
      rows_.push_back(RRow{n, start, end - start});
      start = end;
    } while (start < line.size());
  }
}

void CErrorFormView::press(EErrorFormButton button) {
  // Ignore cannot be chosen while hidden, and a press after the form has closed does not change
  // the result.
  if (!button_visible(button) || closed_) return;
  switch (button) {
    case EErrorFormButton::Abort:
    case EErrorFormButton::Ignore:
      closed_ = true;
      result_ = button == EErrorFormButton::Ignore ? EErrorFormResult::Ignore : EErrorFormResult::Abort;
      break;
    case EErrorFormButton::Copy: {
      const int keep = first_row_;  // the scroll position stays where it was
      clipboard_set_text(cp1252_to_utf8(form_.text()));
      first_row_ = keep;
      break;
    }
    case EErrorFormButton::Clear:
      form_.clear();
      // The old rows index lines that are gone now, so they are rebuilt before anything can call
      // row.
      wrap();
      first_row_ = 0;
      break;
    case EErrorFormButton::None: break;
  }
}

void CErrorFormView::key_down(int key) {
  if (key == kAlt) {
    alt_down_ = true;
    return;
  }
  // Enter and Esc are tested before Alt, so they act whether or not Alt is held.
  if (key == kEnter) return press(EErrorFormButton::Abort);
  if (key == kEscape) return close_request();
  // While Alt is held, a key either matches a visible button's accelerator or is dropped; it does
  // not scroll.
  if (alt_down_) {
    for (EErrorFormButton b : kButtons)
      if (button_visible(b) && parse_accelerator(button_caption(b)).accelerator == key) return press(b);
    return;
  }
  switch (key) {
    case kUp: scroll(-1); break;
    case kDown: scroll(1); break;
    case kPageUp: scroll(-visible_rows()); break;
    case kPageDown: scroll(visible_rows()); break;
    case kHome: first_row_ = 0; break;
    case kEnd: scroll_to_end(); break;
    default: break;
  }
}

void CErrorFormView::key_up(int key) {
  if (key == kAlt) alt_down_ = false;
}

void CErrorFormView::mouse_down(int button, int x, int y) {
  if (button != kLeftButton) return;
  // Remembers where the press began; mouse_up compares it with the button under the pointer, so
  // dragging off a button cancels the click.
  held_ = button_at(x, y);
  if (held_ != EErrorFormButton::None) return;
  const RFormBox bar = scroll_bar();
  if (!bar.contains(x, y)) return;
  const RFormBox thumb = scroll_thumb();
  // The bar's first and last 16 pixels are the arrows and move one row; the track above or below
  // the thumb moves a page, and the thumb itself does nothing.
  if (y < bar.top + kScrollBarWidth)
    scroll(-1);
  else if (y >= bar.top + bar.height - kScrollBarWidth)
    scroll(1);
  else if (thumb.height > 0 && y < thumb.top)
    scroll(-visible_rows());
  else if (thumb.height > 0 && y >= thumb.top + thumb.height)
    scroll(visible_rows());
}

void CErrorFormView::mouse_up(int button, int x, int y) {
  if (button != kLeftButton) return;
  const EErrorFormButton was = held_;
  // Cleared even when the release misses, so the button is not left drawn sunken.
  held_ = EErrorFormButton::None;
  if (was != EErrorFormButton::None && button_at(x, y) == was) press(was);
}

void CErrorFormView::wheel(bool up) { scroll(up ? -kWheelRows : kWheelRows); }

void CErrorFormView::close_request() {
  closed_ = true;
  result_ = EErrorFormResult::Abort;
}

TBitmap32 CErrorFormView::paint() const {
  using namespace form_colour;
  TBitmap32 out(width(), height());
  paint_dialog_frame(out, TErrorForm::kCaption);
  // The memo: a sunken white box with the rows, and its scroll bar.
  const RFormBox memo{kClientLeft + kMemo.left, kClientTop + kMemo.top, kMemo.width, kMemo.height};
  paint_fill(out, memo, kWindow);
  paint_edge(out, memo, true);
  const CFont& font = form_memo_font();
  const RFormBox text = text_box();
  const int h = font_height(font);
  // Goes on while a row starts inside the box, so a partly fitting last row is drawn too: at font
  // height 16, 18 rows fit whole in 301 pixels and a 19th starts at 288.
  for (int i = first_row_, y = text.top; i < row_count() && y < text.top + text.height; ++i, y += h)
    paint_text(out, font, row(i), text.left, y, kText, text);
  const RFormBox bar = scroll_bar();
  paint_fill(out, bar, 0xFFE8E8E8);
  const RFormBox up{bar.left, bar.top, bar.width, kScrollBarWidth};
  const RFormBox down{bar.left, bar.top + bar.height - kScrollBarWidth, bar.width, kScrollBarWidth};
  for (const RFormBox& arrow : {up, down}) {
    paint_fill(out, arrow, kFace);
    paint_edge(out, arrow, false);
  }
  // Arrow heads: small triangles pointing up and down.
  for (int k = 0; k < 4; ++k) {
    // Four one-pixel strips of width 1, 3, 5 and 7 form each head; the up arrow widens downwards
    // from its tip, the down arrow upwards.
    paint_fill(out, {up.left + 8 - k, up.top + 6 + k, 2 * k + 1, 1}, kText);
    paint_fill(out, {down.left + 8 - k, down.top + 9 - k, 2 * k + 1, 1}, kText);
  }
  const RFormBox thumb = scroll_thumb();
  if (thumb.height > 0) {
    paint_fill(out, thumb, kFace);
    paint_edge(out, thumb, false);
  }
  for (EErrorFormButton b : kButtons)
    if (button_visible(b)) paint_button(out, button_box(b), button_caption(b), held_ == b, b == EErrorFormButton::Abort);
  return out;
}

}  // namespace vx
