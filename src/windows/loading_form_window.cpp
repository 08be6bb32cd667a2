#include "windows/loading_form_window.h"

#include <algorithm>

#include "base/game_settings.h"
#include "base/message_box.h"
#include "graphics/background_class.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_display.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "graphics/sprite_class.h"
#include "platform/picture_window.h"
#include "platform/window_system.h"
#include "windows/form_paint.h"

namespace vx {

namespace {

// The designed face where the game gives no picture.
constexpr std::uint32_t kFace = 0xFFF0F0F0, kEmptyBar = 0xFFC0C0C0, kFullBar = 0xFF2050C0;

// Draws `picture` into `rect` of `out`, stretched to the rectangle's size when
// asked, else at its natural size; clipped to the rectangle and to `out`.
void draw_picture(TBitmap32& out, const TBitmap32& picture, const RFormRect& rect, bool stretch) {
  if (picture.empty() || rect.width < 1 || rect.height < 1) return;
  for (int y = 0; y < rect.height; ++y) {
    const int oy = rect.top + y;
    if (oy < 0 || oy >= out.height) continue;
    const int sy = stretch ? y * picture.height / rect.height : y;
    if (sy >= picture.height) break;
    for (int x = 0; x < rect.width; ++x) {
      const int ox = rect.left + x;
      const int sx = stretch ? x * picture.width / rect.width : x;
      if (ox < 0 || ox >= out.width || sx >= picture.width) continue;
      out.at(ox, oy) = picture.at(sx, sy) | 0xFF000000u;
    }
  }
}

void fill(TBitmap32& out, const RFormRect& rect, std::uint32_t colour) {
  for (int y = std::max(rect.top, 0); y < std::min(rect.top + rect.height, out.height); ++y)
    for (int x = std::max(rect.left, 0); x < std::min(rect.left + rect.width, out.width); ++x) out.at(x, y) = colour;
}

// The loading form is a window of its own, painted without a 3D device: the game's
// device is made once, later, by the graphics step of start-up.
class CLoadFormPainter final : public ILoadFormBackend {
 public:
  void show(const TLoadForm& form) override {
    std::optional<std::uint32_t> key;
    if (form.transparent) {
      const std::uint32_t c = static_cast<std::uint32_t>(form.transparent_colour);
      key = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    window_ = open_picture_window(WindowRect{form.bounds.left, form.bounds.top, form.bounds.width, form.bounds.height},
                                  key);
    if (!window_) return;
    if (form.alpha_blend) window_->set_opacity(form.alpha / 255.0);
    repaint(form);
  }

  void repaint(const TLoadForm& form) override {
    platform_pump_events();
    if (!window_ || !form.visible) return;
    const TBitmap32 face = compose_load_form(form);
    window_->show_picture(face.pixels.data(), face.width, face.height);
  }

  void hide() override {
    window_.reset();
    // the game window's cursor again
    if (window_state().window) window_state().window->set_cursor(window_state().cursor);
  }

  // The game window stays closed while the game loads: start-up opens it in its
  // graphics step.
  std::int32_t screen_width() override {
    int w = 0, h = 0;
    return platform_screen_size(&w, &h) ? w : 0;
  }
  std::int32_t screen_height() override {
    int w = 0, h = 0;
    return platform_screen_size(&w, &h) ? h : 0;
  }

  const PictureWindow* window() const { return window_.get(); }

 private:
  std::unique_ptr<PictureWindow> window_;
};

CLoadFormPainter g_painter;

}  // namespace

TBitmap32 compose_load_form(const TLoadForm& form) {
  TBitmap32 out(std::max(form.bounds.width, 1), std::max(form.bounds.height, 1));
  fill(out, RFormRect{0, 0, out.width, out.height}, kFace);
  if (form.image) draw_picture(out, *form.image, RFormRect{0, 0, form.image->width, form.image->height}, false);
  if (form.bar_visible) {
    if (form.empty_picture)
      draw_picture(out, *form.empty_picture, form.empty_shape, true);
    else
      fill(out, form.empty_shape, kEmptyBar);
    if (form.full_picture)
      draw_picture(out, *form.full_picture, form.full_shape, form.full_stretched);
    else
      fill(out, form.full_shape, kFullBar);
  }
  if (form.label_visible) {
    // The message line: black text over the bar, vertically centred in its box.
    const CFont& font = form_dialog_font();
    const RFormRect& l = form.label;
    paint_text(out, font, form.label_text, l.left, l.top + (l.height - font_height(font)) / 2, 0xFF000000u,
               RFormBox{l.left, l.top, l.width, l.height});
  }
  return out;
}

ILoadFormBackend& load_form_painter() { return g_painter; }

const PictureWindow* load_form_window() { return g_painter.window(); }

bool prepare_graphics_from_settings() {
  std::string error;
  if (!graphics_open_window(&error)) {
    show_message(error);
    return false;
  }
  const RGameSettings& s = game_settings;
  DisplayModeRequest wanted;
  if (s.set_resolution) {
    wanted.bits_per_pixel = color_depth_bits(s.color_depth);
    if (const auto size = resolution_size(s.resolution)) {
      wanted.width = size->width;
      wanted.height = size->height;
    }
    wanted.frequency = frequency_hz(s.frequency);
  }
  bool change = s.set_resolution;
  const double depth = display_get_colordepth();
  if (wanted.bits_per_pixel == 0 && depth != 16 && depth != 32) {
    RMessageBox box;
    box.text = "This application requires 16-bit or 32-bit color mode. Should I switch to a valid color mode?";
    box.buttons = MessageButtons::yes_no;
    box.default_answer = MessageAnswer::yes;
    if (show_message_box(box) != MessageAnswer::yes) return false;
    wanted.bits_per_pixel = 16;
    change = true;
  }
  if (change) display_change(wanted);  // the result is not checked
  RGraphicsSetup setup;
  setup.scaling = s.scaling;
  setup.sizeable = s.sizeable;
  setup.stay_on_top = s.stay_on_top;
  setup.window_color = s.window_color;
  setup.no_border = s.no_border;
  setup.no_buttons = s.no_buttons;
  setup.fullscreen = s.fullscreen;
  setup.vsync = s.vsync;
  setup.interpolate = s.interpolate;
  if (!graphics_prepare(setup)) return false;
  // the device exists: the images of backgrounds and sprites and the glyph sheets of
  // stored fonts become textures
  build_background_textures(background_list());
  build_sprite_textures(sprite_list());
  build_font_textures(font_list());
  return true;
}

}  // namespace vx
