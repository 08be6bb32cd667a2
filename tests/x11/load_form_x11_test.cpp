// The loading form on a real X display: a borderless window of the picture's size,
// centred, whose transparent colour really shows the screen under it, with the
// settings' alpha as the window's opacity, and gone when the form closes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/game_settings.h"
#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_window.h"
#include "platform/window_system.h"
#include "runner/runner_setup.h"
#include "windows/loading_form_window.h"
// X's headers define macros (None, Status, ...) that clash with ours: last.
#include "support/x_server.h"

namespace vx {
namespace {

constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr std::uint32_t kBehind = 0x206020;   // the screen under the form
constexpr std::uint32_t kKey = 0xFFFF00FF;    // the picture's bottom-left colour
constexpr std::uint32_t kPicture = 0xFFC02020;

std::optional<TBitmap32> g_picture;
// A stored picture of one byte 2 is an empty bar all in the key colour.
std::optional<TBitmap32> picture_for_test(const Bytes& stored) {
  if (!stored.empty() && stored[0] == 2) {
    TBitmap32 bar(1, 1);
    bar.at(0, 0) = kKey;
    return bar;
  }
  return g_picture;
}

// 100 by 60: the left 30 columns (the bottom-left pixel among them) in the key
// colour, the rest plain; the progress bar crosses both.
TBitmap32 keyed_picture() {
  TBitmap32 b(100, 60);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.at(x, y) = x < 30 ? kKey : kPicture;
  return b;
}

class LoadFormOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new testing::XServer(kScreenWidth, kScreenHeight);
    if (!server_->error().empty()) return;
    setenv("DISPLAY", server_->display_name().c_str(), 1);
    platform_select_drivers(false);
    set_message_boxes_headless(true);
    install_display_runner_hooks();
    load_form().set_picture_decoder(picture_for_test);
  }
  static void TearDownTestSuite() {
    // The program lets go of the display before the server stops.
    graphics_shutdown();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(server_->error(), "");
    server_->set_background(kBehind);
  }
  void TearDown() override { load_form().CloseLoadForm(); }

  static testing::XServer* server_;
};

testing::XServer* LoadFormOnX::server_ = nullptr;

TEST_F(LoadFormOnX, ShowsCentredBorderlessWithTransparentColourAndAlphaThenGoes) {
  struct Case {
    const char* name;
    bool picture;
    bool transparent;
    int alpha;
  };
  const Case cases[] = {
      {"designed face", false, true, 255},  // no picture: nothing to be transparent
      {"opaque picture", true, false, 255},
      {"transparent", true, true, 255},
      {"transparent and blended", true, true, 100},
      {"blended", true, false, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_picture = c.picture ? std::optional<TBitmap32>(keyed_picture()) : std::nullopt;
    RGameSettings settings;
    if (c.picture) settings.load_image = Bytes{1};
    settings.load_transparent = c.transparent;
    settings.load_alpha = c.alpha;
    load_form().ShowLoadForm(settings, false);
    load_form().ShowProgress(40, "Loading sprites");

    const TLoadForm& form = load_form();
    const int w = c.picture ? 100 : TLoadForm::kDesignedWidth, h = c.picture ? 60 : TLoadForm::kDesignedHeight;
    const int x = (kScreenWidth - w) / 2, y = (kScreenHeight - h) / 2;
    ASSERT_EQ(form.bounds, (RFormRect{x, y, w, h}));
    const PictureWindow* window = load_form_window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->bordered());
    EXPECT_EQ(window->shaped(), c.picture && c.transparent);
    // On the screen: one window, exactly the form's rectangle.
    const auto shown = server_->shown_windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ((WindowRect{shown[0].x, shown[0].y, shown[0].width, shown[0].height}), (WindowRect{x, y, w, h}));

    // Every pixel: the form's face, except where the face has the transparent colour.
    const TBitmap32 face = compose_load_form(form);
    const std::vector<std::uint32_t> seen = server_->capture(x, y, w, h);
    ASSERT_EQ(seen.size(), face.pixels.size());
    int wrong = 0, see_through = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const bool keyed = c.picture && c.transparent && (face.pixels[i] & 0xFFFFFF) == (kKey & 0xFFFFFF);
      see_through += keyed;
      wrong += seen[i] != (keyed ? (0xFF000000u | kBehind) : (0xFF000000u | face.pixels[i]));
    }
    EXPECT_EQ(wrong, 0);
    if (c.picture && c.transparent) EXPECT_GT(see_through, 0);

    // The alpha: the window's opacity, as the window manager is told it.
    const auto opacity = server_->property(shown[0].id, "_NET_WM_WINDOW_OPACITY");
    if (c.alpha < 255) {
      EXPECT_NEAR(window->opacity(), c.alpha / 255.0, 1e-3);
      ASSERT_EQ(opacity.size(), 1u);
      EXPECT_NEAR((opacity[0] & 0xFFFFFFFFul) / 4294967295.0, c.alpha / 255.0, 1e-3);
    } else {
      EXPECT_TRUE(opacity.empty());
    }

    load_form().CloseLoadForm();
    EXPECT_EQ(load_form_window(), nullptr);
    EXPECT_TRUE(server_->shown_windows().empty());
    int behind = 0;
    for (std::uint32_t p : server_->capture(x, y, w, h)) behind += p == (0xFF000000u | kBehind);
    EXPECT_EQ(behind, w * h);
  }
}

TEST_F(LoadFormOnX, TheSeeThroughPartFollowsTheGrowingBar) {
  // An empty bar in the key colour is see-through; the full bar covers it as it grows.
  g_picture = keyed_picture();
  RGameSettings settings;
  settings.load_image = Bytes{1};
  settings.load_transparent = true;
  settings.progress_back = Bytes{2};
  load_form().ShowLoadForm(settings, false);
  const TLoadForm& form = load_form();
  const int x = form.bounds.left + form.empty_shape.left + form.empty_shape.width - 3;
  const int y = form.bounds.top + form.empty_shape.top + 2;
  EXPECT_EQ(server_->capture(x, y, 1, 1).at(0), 0xFF000000u | kBehind);
  load_form().ShowProgress(100, "Ready");
  EXPECT_EQ(server_->capture(x, y, 1, 1).at(0),
            compose_load_form(form).at(x - form.bounds.left, y - form.bounds.top) | 0xFF000000u);
  EXPECT_NE(server_->capture(x, y, 1, 1).at(0), 0xFF000000u | kBehind);
  load_form().CloseLoadForm();
}

TEST_F(LoadFormOnX, StartUpMakesOneDeviceAndTheGameWindowStaysOpaque) {
  g_picture = keyed_picture();
  RGameSettings settings;
  settings.load_image = Bytes{1};
  settings.load_transparent = true;
  settings.load_alpha = 120;
  load_form().ShowLoadForm(settings, false);
  EXPECT_EQ(d3d_device(), nullptr);  // the form is painted without one
  load_form().CloseLoadForm();
  ASSERT_TRUE(prepare_graphics_from_settings());
  ASSERT_NE(d3d_device(), nullptr);
  window_state().window->set_visible(true);
  const auto shown = server_->shown_windows();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(server_->property(shown[0].id, "_NET_WM_WINDOW_OPACITY").empty());
  graphics_shutdown();
}

}  // namespace
}  // namespace vx
