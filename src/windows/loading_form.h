// The loading form: the game's loading picture with a progress bar and, in debug
// mode, a message line, shown while the game is read and prepared. This module
// keeps its sizes, positions and visibility; a backend set by the display code
// draws it and keeps the program responsive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_stream.h"
#include "base/game_settings.h"
#include "graphics/bitmap32.h"

namespace vx {

// Decodes a stored picture file; nothing when it cannot be decoded.
using LoadPictureDecoder = std::optional<TBitmap32> (*)(const Bytes& picture_file);
// The default: the platform's picture loader.
std::optional<TBitmap32> decode_load_picture(const Bytes& picture_file);

struct RFormRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const RFormRect&) const = default;
};

class TLoadForm;

// Draws the form; implemented by the display code.
class ILoadFormBackend {
 public:
  virtual ~ILoadFormBackend() = default;
  virtual void show(const TLoadForm& form) = 0;
  // Repaints and processes pending window messages.
  virtual void repaint(const TLoadForm& form) = 0;
  virtual void hide() = 0;
  virtual std::int32_t screen_width() = 0;
  virtual std::int32_t screen_height() = 0;
};

class TLoadForm {
 public:
  // The form as designed: a 332 by 92 picture, the bar at 24,72, 289 by 16.
  static constexpr std::int32_t kDesignedWidth = 332, kDesignedHeight = 92;
  static constexpr RFormRect kDesignedBar{24, 72, 289, 16};
  // The bar and the message line sit this far above the form's bottom edge.
  static constexpr std::int32_t kBarFromBottom = 32;

  void set_backend(ILoadFormBackend* backend) { backend_ = backend; }
  void set_picture_decoder(LoadPictureDecoder decoder) { decoder_ = decoder; }

  // Full bar width = round(empty bar width * percent / 100); the message line
  // takes the message; the form repaints.
  void ShowProgress(int percent, const std::string& message);
  // Takes the loading pictures out of the settings (freeing the settings' copies)
  // and shows the form. `show_message` is the debug flag.
  void ShowLoadForm(RGameSettings& settings, bool show_message);
  // Hides the form and frees its pictures.
  void CloseLoadForm();

  // What the backend draws. A picture that is absent is the designed one.
  bool visible = false;
  RFormRect bounds{0, 0, kDesignedWidth, kDesignedHeight};  // on the screen; width/height = client size
  std::optional<TBitmap32> image;
  std::optional<TBitmap32> empty_picture;
  std::optional<TBitmap32> full_picture;
  bool transparent = false;
  std::int32_t transparent_colour = 0;  // a game colour
  bool alpha_blend = false;
  std::int32_t alpha = 255;
  RFormRect empty_shape = kDesignedBar;
  RFormRect full_shape = kDesignedBar;
  bool bar_visible = true;
  bool full_stretched = true;
  RFormRect label = kDesignedBar;
  bool label_visible = false;
  std::string label_text;

 private:
  std::optional<TBitmap32> take_picture(std::optional<Bytes>& stored);

  ILoadFormBackend* backend_ = nullptr;
  LoadPictureDecoder decoder_ = decode_load_picture;
};

// The program's one loading form.
TLoadForm& load_form();

}  // namespace vx
