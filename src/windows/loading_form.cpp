/*
 * Keeps the state of the loading form and leaves drawing to the backend, which is handed the form
 * itself. ShowLoadForm takes the pictures out of the settings, lays out the form and its bar, and
 * then shows it; ShowProgress changes the bar and message in between, and CloseLoadForm drops the
 * pictures. Without a backend the state is still kept, but nothing is drawn and the form is not
 * centred.
 */
#include "windows/loading_form.h"

#include <cmath>

#include "platform/picture_loader.h"

namespace vx {

std::optional<TBitmap32> decode_load_picture(const Bytes& picture_file) {
  const std::optional<RPicture> picture = decode_picture(picture_file.data(), picture_file.size());
  if (!picture) return std::nullopt;
  TBitmap32 bitmap;
  bitmap.from_picture(*picture);
  return bitmap;
}

// Empties `stored` whether or not decoding works, so the file's bytes are not held beside the
// decoded picture.
std::optional<TBitmap32> TLoadForm::take_picture(std::optional<Bytes>& stored) {
  std::optional<TBitmap32> picture;
  if (stored && decoder_ != nullptr) picture = decoder_(*stored);
  // A picture with fewer pixels than its size claims is refused too, since later code reads pixels
  // by position.
  if (picture && (picture->empty() || picture->pixels.size() < static_cast<std::size_t>(picture->width) *
                                                                  static_cast<std::size_t>(picture->height))) {
    picture.reset();  // an undecodable picture counts as absent
  }
  stored.reset();
  return picture;
}

// With an empty bar 285 wide, 50 percent is 142.5 and gives 142.
void TLoadForm::ShowProgress(int percent, const std::string& message) {
  // Rounded to nearest, ties to even, like every number the runner rounds.
  full_shape.width = static_cast<std::int32_t>(std::nearbyint(empty_shape.width * static_cast<double>(percent) / 100.0));
  label_text = message;
  if (backend_ != nullptr) backend_->repaint(*this);
}

void TLoadForm::ShowLoadForm(RGameSettings& settings, bool show_message) {
  // nothing of an earlier showing carries over
  image.reset();
  empty_picture.reset();
  full_picture.reset();
  transparent = alpha_blend = false;
  transparent_colour = 0;
  alpha = 255;
  if (settings.load_image) {
    image = take_picture(settings.load_image);
    if (image) {
      if (settings.load_transparent) {
        transparent = true;
        // The bottom-left pixel names the transparent colour. It is packed with red in the lowest
        // byte: red 0x11, green 0x22, blue 0x33 give 0x332211.
        const std::uint32_t p = image->at(0, image->height - 1);
        transparent_colour = static_cast<std::int32_t>(pixel_red(p) | pixel_green(p) << 8 | pixel_blue(p) << 16);
      }
      if (settings.load_alpha < 255) {
        alpha_blend = true;
        alpha = settings.load_alpha;
      }
    }
  }
  if (settings.show_progress) {
    if (auto back = take_picture(settings.progress_back)) empty_picture = std::move(back);
    if (auto front = take_picture(settings.progress_front)) full_picture = std::move(front);
  }
  // Released here as well, for the case where no bar is shown and they were never taken.
  settings.progress_back.reset();
  settings.progress_front.reset();

  bar_visible = settings.show_progress;
  full_stretched = settings.scale_progress;
  label_visible = show_message && bar_visible;

  bounds.width = image ? image->width : kDesignedWidth;
  bounds.height = image ? image->height : kDesignedHeight;
  if (backend_ != nullptr) {
    // Integer division truncates, as the form's centring does.
    bounds.left = (backend_->screen_width() - bounds.width) / 2;
    bounds.top = (backend_->screen_height() - bounds.height) / 2;
  }
  const std::int32_t bar_top = bounds.height - kBarFromBottom;
  empty_shape.top = bar_top;
  // The right margin equals the left one: a form 332 wide with the bar at 24 gives 332 - 48 = 284.
  empty_shape.width = bounds.width - 2 * empty_shape.left;
  full_shape.top = bar_top;
  label.top = bar_top;

  // Has to follow the layout, because the full bar's width is worked out from the empty bar's.
  ShowProgress(0, "Loading");
  visible = true;
  if (backend_ != nullptr) backend_->show(*this);
}

// The pictures that were shown are gone from the settings too, so they cannot be shown again from
// there.
void TLoadForm::CloseLoadForm() {
  visible = false;
  image.reset();
  empty_picture.reset();
  full_picture.reset();
  if (backend_ != nullptr) backend_->hide();
}

TLoadForm& load_form() {
  static TLoadForm form;
  return form;
}

}  // namespace vx
