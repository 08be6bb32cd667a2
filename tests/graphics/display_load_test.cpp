// The loading form: its picture, and its window when run headless.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/game_settings.h"
#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "platform/window_system.h"
#include "runner/runner_setup.h"
#include "windows/loading_form_window.h"

namespace vx {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

TBitmap32 solid(int w, int h, std::uint32_t colour) {
  TBitmap32 b(w, h);
  for (auto& p : b.pixels) p = colour;
  return b;
}

TEST(DisplayLoadFormTest, ComposesPictureAndBarPictures) {
  TLoadForm form;
  form.bounds = RFormRect{0, 0, 100, 50};
  form.image = solid(100, 50, kRed);
  TBitmap32 empty(2, 1);
  empty.pixels = {kGreen, kBlue};
  form.empty_picture = empty;
  form.full_picture = solid(1, 1, kBlue);
  form.empty_shape = RFormRect{10, 30, 40, 8};
  form.full_shape = RFormRect{10, 30, 10, 8};
  const TBitmap32 face = compose_load_form(form);
  ASSERT_EQ(face.width, 100);
  EXPECT_EQ(face.at(5, 5), kRed);
  EXPECT_EQ(face.at(10, 30), kBlue);   // the full part
  EXPECT_EQ(face.at(20, 30), kGreen);  // the empty picture stretched: left half green
  EXPECT_EQ(face.at(49, 37), kBlue);   // right half blue
  EXPECT_EQ(face.at(50, 30), kRed);
  form.bar_visible = false;
  EXPECT_EQ(compose_load_form(form).at(20, 30), kRed);
}

TEST(DisplayLoadFormTest, MessageLineIsDrawnOnlyWhenVisible) {
  TLoadForm form;
  form.bounds = RFormRect{0, 0, 200, 60};
  form.bar_visible = false;  // only the face and, when visible, the line over it
  form.label = RFormRect{24, 28, 150, 16};
  form.label_text = "Loading sprites";
  // Dark pixels of the text: inside the label's box only.
  const auto dark = [](const TBitmap32& face, const RFormRect& box, bool inside) {
    int count = 0;
    for (int y = 0; y < face.height; ++y)
      for (int x = 0; x < face.width; ++x) {
        const bool in = x >= box.left && y >= box.top && x < box.left + box.width && y < box.top + box.height;
        if (in == inside) count += pixel_green(face.at(x, y)) < 100;
      }
    return count;
  };
  form.label_visible = true;
  const TBitmap32 shown = compose_load_form(form);
  EXPECT_GT(dark(shown, form.label, true), 20);
  EXPECT_EQ(dark(shown, form.label, false), 0);
  form.label_visible = false;
  EXPECT_EQ(dark(compose_load_form(form), form.label, true), 0);
}

std::optional<TBitmap32> keyed_picture(const Bytes&) {
  TBitmap32 b = solid(60, 40, kRed);
  b.at(0, 39) = kBlue;  // the transparent colour
  return b;
}

TEST(DisplayLoadFormTest, HeadlessFormIsAnOpaqueWindowOfItsOwnAndMakesNoDevice) {
  platform_select_drivers(true);
  set_message_boxes_headless(true);
  install_display_runner_hooks();
  load_form().set_picture_decoder(keyed_picture);
  RGameSettings settings;
  settings.load_image = Bytes{1};
  settings.load_transparent = true;
  settings.load_alpha = 128;
  load_form().ShowLoadForm(settings, false);
  load_form().ShowProgress(50, "Loading sprites");
  const TLoadForm& form = load_form();
  EXPECT_TRUE(form.transparent);
  const PictureWindow* window = load_form_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->client_rect(), (WindowRect{form.bounds.left, form.bounds.top, 60, 40}));
  EXPECT_FALSE(window->bordered());
  EXPECT_TRUE(window->visible());
  // The off-screen driver has no window shapes: the form stays whole.
  EXPECT_FALSE(window->shaped());
  // Painted without a device: start-up makes the game's one device later.
  EXPECT_EQ(d3d_device(), nullptr);
  load_form().CloseLoadForm();
  EXPECT_EQ(load_form_window(), nullptr);
  load_form().set_picture_decoder(decode_load_picture);
  EXPECT_TRUE(prepare_graphics_from_settings());
  EXPECT_NE(d3d_device(), nullptr);
  graphics_shutdown();
  EXPECT_EQ(d3d_device(), nullptr);
}

}  // namespace
}  // namespace vx
