/*
 * Drives the loading form without a window, using a backend that reports a chosen screen size and
 * counts calls, and a decoder that builds pictures from five bytes. ShowLoadForm moves the
 * pictures out of the settings and works out the form's place and bar; ShowProgress then sizes the
 * filled part and repaints; CloseLoadForm lets the pictures go. The tests compare the form's
 * public fields with worked numbers. The last one sets no decoder of its own, so a real bitmap
 * goes through the form's default.
 */
#include "windows/loading_form.h"

#include "graphics/image_write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vx;

namespace {

// A screen of a given size that records what the form asked of it.
struct FakeBackend : ILoadFormBackend {
  std::int32_t width = 1024, height = 768;
  int shows = 0, hides = 0;
  std::vector<std::string> repaints;
  void show(const TLoadForm&) override { ++shows; }
  void repaint(const TLoadForm& form) override { repaints.push_back(form.label_text); }
  void hide() override { ++hides; }
  std::int32_t screen_width() override { return width; }
  std::int32_t screen_height() override { return height; }
};

// Test pictures: bytes {width, height, r, g, b} give a picture of that size whose
// bottom-left pixel has that colour and every other pixel is grey.
std::optional<TBitmap32> decode_test_picture(const Bytes& file) {
  // Any other length plays the part of a file that is not a picture. Both sizes must be at least
  // 1, or the corner pixel would lie outside; as single bytes they end at 255.
  if (file.size() != 5) return std::nullopt;
  TBitmap32 p;
  p.fill(file[0], file[1], 0x808080);
  p.at(0, p.height - 1) = make_pixel(file[2], file[3], file[4], 255);
  return p;
}

struct LoadFormTest : ::testing::Test {
  LoadFormTest() {
    form.set_backend(&screen);
    form.set_picture_decoder(decode_test_picture);
  }
  // Declared before the form, so it is destroyed after it and the form's backend pointer stays
  // valid.
  FakeBackend screen;
  TLoadForm form;
  RGameSettings settings;
};

}  // namespace

TEST_F(LoadFormTest, ProgressWidthRoundsToNearestEven) {
  struct Case {
    std::int32_t empty_width;
    int percent;
    std::int32_t full_width;
  };
  // The halves tell the rounding apart: 50% of 289 is 144.5 and gives 144, 50% of 283 is 141.5 and
  // gives 142, 30% of 285 is 85.5 and gives 86. Rounding halves up would give 145 for the first,
  // and cutting off would give 141 for the second.
  const Case cases[] = {{289, 0, 0},   {289, 100, 289}, {289, 50, 144}, {283, 50, 142},
                        {289, 1, 3},   {284, 49, 139},  {285, 30, 86},  {300, 33, 99}};
  for (const Case& c : cases) {
    form.empty_shape.width = c.empty_width;
    form.ShowProgress(c.percent, "Loading sprites");
    EXPECT_EQ(form.full_shape.width, c.full_width) << c.empty_width << " at " << c.percent << "%";
  }
  EXPECT_EQ(form.label_text, "Loading sprites");
  EXPECT_EQ(screen.repaints.size(), std::size(cases));
}

TEST_F(LoadFormTest, TheDesignedFormInNormalMode) {
  form.ShowLoadForm(settings, false);
  EXPECT_TRUE(form.visible);
  EXPECT_EQ(screen.shows, 1);
  EXPECT_EQ(form.bounds, (RFormRect{(1024 - 332) / 2, (768 - 92) / 2, 332, 92}));
  // The bar leaves 24 pixels free on both sides and starts 32 above the lower edge: top 60, width
  // 284.
  EXPECT_EQ(form.empty_shape, (RFormRect{24, 92 - 32, 332 - 48, 16}));
  EXPECT_EQ(form.full_shape.top, 60);
  EXPECT_EQ(form.full_shape.width, 0);
  EXPECT_EQ(form.label.top, 60);
  EXPECT_TRUE(form.bar_visible);
  EXPECT_FALSE(form.label_visible);  // no message text outside debug mode
  EXPECT_EQ(form.label_text, "Loading");
  EXPECT_FALSE(form.transparent);
  EXPECT_FALSE(form.alpha_blend);
  EXPECT_TRUE(form.full_stretched);
}

TEST_F(LoadFormTest, BarAndMessageVisibility) {
  struct Case {
    bool show_progress;
    bool debug;
    bool bar;
    bool label;
  };
  // The label needs both flags: debug mode alone does not show it when progress is off.
  for (const Case c : {Case{true, false, true, false}, Case{true, true, true, true}, Case{false, true, false, false},
                       Case{false, false, false, false}}) {
    TLoadForm fresh;
    RGameSettings s;
    s.show_progress = c.show_progress;
    fresh.ShowLoadForm(s, c.debug);
    EXPECT_EQ(fresh.bar_visible, c.bar) << c.show_progress << c.debug;
    EXPECT_EQ(fresh.label_visible, c.label) << c.show_progress << c.debug;
  }
}

TEST_F(LoadFormTest, ALoadingPictureSetsSizeTransparencyAndAlpha) {
  settings.load_image = Bytes{200, 100, 0x10, 0x20, 0x30};
  settings.load_transparent = true;
  settings.load_alpha = 128;
  settings.progress_back = Bytes{50, 10, 0, 0, 0};
  settings.progress_front = Bytes{50, 10, 0, 0, 0};
  settings.scale_progress = false;
  form.ShowLoadForm(settings, true);
  EXPECT_EQ(form.bounds, (RFormRect{412, 334, 200, 100}));
  EXPECT_TRUE(form.transparent);
  // Red is the low byte: 0x10, 0x20, 0x30 as red, green, blue make 0x302010.
  EXPECT_EQ(form.transparent_colour, 0x302010);  // the bottom-left pixel's colour
  EXPECT_TRUE(form.alpha_blend);
  EXPECT_EQ(form.alpha, 128);
  EXPECT_EQ(form.empty_shape, (RFormRect{24, 68, 152, 16}));
  EXPECT_TRUE(form.empty_picture.has_value());
  EXPECT_TRUE(form.full_picture.has_value());
  EXPECT_FALSE(form.full_stretched);
  // The form took the pictures over.
  EXPECT_FALSE(settings.load_image || settings.progress_back || settings.progress_front);

  form.CloseLoadForm();
  EXPECT_FALSE(form.visible);
  EXPECT_FALSE(form.image || form.empty_picture || form.full_picture);
  EXPECT_EQ(screen.hides, 1);
}

TEST_F(LoadFormTest, PicturesThatDoNotDecodeOrAreNotShownAreFreedAnyway) {
  settings.load_image = Bytes{1, 2, 3};  // not a picture
  settings.load_transparent = true;
  settings.load_alpha = 10;
  settings.show_progress = false;
  settings.progress_back = Bytes{50, 10, 0, 0, 0};
  settings.progress_front = Bytes{50, 10, 0, 0, 0};
  form.ShowLoadForm(settings, false);
  // Without a decoded picture the form keeps its designed size, and the requested transparency and
  // alpha are not applied.
  EXPECT_EQ(form.bounds.width, 332);
  EXPECT_EQ(form.bounds.height, 92);
  EXPECT_FALSE(form.transparent);
  EXPECT_FALSE(form.alpha_blend);
  EXPECT_FALSE(form.empty_picture || form.full_picture);
  EXPECT_FALSE(settings.load_image || settings.progress_back || settings.progress_front);
}

TEST_F(LoadFormTest, APictureLargerThanTheScreenIsCentredByTruncation) {
  screen.width = 100;
  screen.height = 51;
  settings.load_image = Bytes{255, 100, 0, 0, 0};
  form.ShowLoadForm(settings, false);
  // Integer division cuts toward zero, so -155 / 2 is -77 and -49 / 2 is -24; rounding down would
  // give -78 and -25.
  EXPECT_EQ(form.bounds.left, (100 - 255) / 2);
  EXPECT_EQ(form.bounds.left, -77);
  EXPECT_EQ(form.bounds.top, -24);
}

TEST(LoadFormPictures, AStoredBitmapIsDecodedByThePictureLoader) {
  TBitmap32 picture;
  picture.fill(40, 30, 0x00FF00);
  picture.at(0, 29) = colour_to_pixel(0xFF00FF);  // bottom-left
  // The two marks sit in opposite corners, and red and blue differ in this one, so a flipped
  // picture or swapped channels would show.
  picture.at(39, 0) = colour_to_pixel(0x0000FF);
  RGameSettings settings;
  settings.load_image = encode_bmp(picture);
  settings.load_transparent = true;
  TLoadForm form;
  form.ShowLoadForm(settings, false);
  ASSERT_TRUE(form.image.has_value());
  EXPECT_EQ(form.bounds.width, 40);
  EXPECT_EQ(form.bounds.height, 30);
  EXPECT_EQ(form.transparent_colour, 0xFF00FF);
  EXPECT_EQ(form.image->at(39, 0), colour_to_pixel(0x0000FF));
}
