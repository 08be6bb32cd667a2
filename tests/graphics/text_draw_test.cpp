// Text drawn on a real device, headless, and read back: a stored font with a known
// sheet (plain, aligned, wrapped, transformed, coloured), a font made from a sprite,
// and the default font against golden images.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/draw_fixture.h"
#include "graphics/font_class.h"
#include "graphics/graphics_text.h"
#include "library/function_call.h"
#include "support/golden_image.h"

namespace vx {
namespace {

constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// "A": a 4 x 6 block, left offset 1, advance 6. "B": a 2 x 6 block, advance 3. Nothing
// else is in range; the space advances as "A" (the first character).
CFont block_font() {
  CFont f;
  f.font_name = "Blocks";
  f.first = 'A';
  f.last = 'B';
  f.sheet_width = 8;
  f.sheet_height = 6;
  f.alpha.assign(48, 0);
  for (int y = 0; y < 6; ++y)
    for (int x : {0, 1, 2, 3, 5, 6}) f.alpha[static_cast<std::size_t>(y) * 8 + x] = 255;
  const int cells[2][6] = {{0, 0, 4, 6, 6, 1}, {5, 0, 2, 6, 3, 0}};
  for (int i = 0; i < 2; ++i) {
    const int c = 'A' + i;
    f.sheet_x[c] = cells[i][0], f.sheet_y[c] = cells[i][1], f.cell_width[c] = cells[i][2];
    f.cell_height[c] = cells[i][3], f.advance[c] = cells[i][4], f.left_offset[c] = cells[i][5];
  }
  return f;
}

struct RBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool operator==(const RBox&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RBox& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class TextDraw : public draw_test::DrawTest {
 protected:
  static void SetUpTestSuite() {
    DrawTest::SetUpTestSuite();
    test::record_errors();
  }
  void SetUp() override {
    DrawTest::SetUp();
    test::record_errors();
    text_state() = RTextState{};
    draw_set_color(kWhite);
    CGameResources& r = game_data().resources;
    r.fonts.reset(2);
    r.fonts.set(0, std::make_unique<CFont>(block_font()), "fnt_blocks");
  }
  void TearDown() override {
    text_free_textures();
    game_data().resources.fonts.clear();
    text_state() = RTextState{};
    DrawTest::TearDown();
  }
  static void clear() { d3d_device()->clear(true, false, 0xFF000000u, 1); }
  static std::uint32_t rgb(int x, int y) { return pixel(x, y) & 0xFFFFFFu; }
  // Row y from x0 to x1: "#" where something is drawn, "." where it is black.
  static std::string row(int y, int x0, int x1) {
    auto image = d3d_capture(x0, y, x1 - x0 + 1, 1);
    std::string out;
    if (!image) return out;
    for (std::uint32_t p : image->pixels) out += (p & 0xFFFFFFu) ? '#' : '.';
    return out;
  }
  // The box of everything drawn in the region.
  static RBox ink_box() {
    RBox b;
    auto image = d3d_capture(0, 0, 320, 240);
    if (!image) return b;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x)
        if (image->at(x, y) & 0xFFFFFFu) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
};

TEST_F(TextDraw, PlainTextPlacesEachGlyphByItsOffsetAndAdvance) {
  test::call("draw_set_font", {0.0});
  test::call("draw_text", {10, 20, "AB A"});
  // A at 10 + 1, B at 16, the space advances as A, then A at 25 + 1
  EXPECT_EQ(row(20, 10, 30), ".####.##........####.");
  EXPECT_EQ(row(25, 10, 30), ".####.##........####.");
  EXPECT_EQ(row(19, 10, 30), std::string(21, '.'));
  EXPECT_EQ(row(26, 10, 30), std::string(21, '.'));
  EXPECT_EQ(rgb(12, 22), 0xFFFFFFu);

  // The current colour tints the glyphs; the string argument may be a real.
  clear();
  draw_set_color(kRed);
  test::call("draw_text", {10, 40, "A\\#B"});  // "\#" is a literal "#", outside the range
  EXPECT_EQ(row(40, 10, 28), ".####.......##.....");
  EXPECT_EQ(rgb(11, 40), 0xFF0000u);
  draw_set_color(kGreen);
  draw_set_alpha(0.5);
  test::call("draw_text", {100, 100, "A"});
  const std::uint32_t half = rgb(101, 100);
  EXPECT_NEAR(static_cast<int>(half >> 8 & 255), 128, 2);
  EXPECT_EQ(half & 0xFF00FFu, 0u);
}

TEST_F(TextDraw, AlignmentsMoveEachLineAndTheBlock) {
  test::call("draw_set_font", {0.0});
  // "AB#A" with line distance 10 at (100, 50): line one is 9 wide, line two 6.
  struct Case {
    int halign, valign;
    RBox box;
  };
  const Case cases[] = {
      {0, 0, {101, 50, 107, 65}}, {1, 0, {97, 50, 103, 65}}, {2, 0, {92, 50, 98, 65}},
      {0, 1, {101, 40, 107, 55}}, {0, 2, {101, 30, 107, 45}}, {2, 2, {92, 30, 98, 45}},
      {7, -1, {101, 50, 107, 65}},  // other values count as 0
  };
  for (const Case& k : cases) {
    for (bool transformed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.halign << "/" << k.valign << (transformed ? " transformed" : ""));
      clear();
      test::call("draw_set_halign", {static_cast<double>(k.halign)});
      test::call("draw_set_valign", {static_cast<double>(k.valign)});
      if (transformed) test::call("draw_text_ext_transformed", {100, 50, "AB#A", 10, -1, 1, 1, 0.0});
      else test::call("draw_text_ext", {100, 50, "AB#A", 10, -1});
      EXPECT_EQ(ink_box(), k.box);
    }
  }
  // Three lines with distance 20, middle: up by 30.
  clear();
  test::call("draw_set_halign", {0.0});
  test::call("draw_set_valign", {1});
  test::call("draw_text_ext", {100, 100, "A#A#A", 20, -1});
  EXPECT_EQ(ink_box(), (RBox{101, 70, 104, 115}));
}

TEST_F(TextDraw, WrappedTextBreaksBeforeTheWordThatWouldNotFit) {
  test::call("draw_set_font", {0.0});
  // Words "A " (12 wide) "A " "A": with limit 20 the lines are "A " and "A A".
  test::call("draw_text_ext", {10, 10, "A A A", -1, 20});
  EXPECT_EQ(row(10, 10, 30), ".####................");
  EXPECT_EQ(row(16, 10, 30), ".####........####....");
  EXPECT_EQ(row(22, 10, 30), std::string(21, '.'));
  EXPECT_EQ(test::call("string_width_ext", {"A A A", -1, 20}).real, 18);
  EXPECT_EQ(test::call("string_height_ext", {"A A A", -1, 20}).real, 12);
  EXPECT_EQ(test::call("string_height_ext", {"A A A", 30, 20}).real, 36);
  EXPECT_EQ(test::call("string_width", {"AB#A"}).real, 9);
  EXPECT_EQ(test::call("string_height", {"AB#A"}).real, 12);
}

TEST_F(TextDraw, TransformedTextScalesAndTurnsAlongTheLine) {
  test::call("draw_set_font", {0.0});
  test::call("draw_text_transformed", {10, 20, "AB", 2, 3, 0.0});
  // A from 10 + 2 for 8 columns, B at 10 + 12 for 4; 18 rows
  EXPECT_EQ(row(20, 10, 27), "..########..####..");
  EXPECT_EQ(row(37, 10, 27), "..########..####..");
  EXPECT_EQ(row(38, 10, 27), std::string(18, '.'));

  // Turned a quarter counter-clockwise: the line runs upwards, the glyphs' tops face left.
  clear();
  test::call("draw_text_transformed", {100, 100, "AB", 1, 1, 90});
  EXPECT_EQ(ink_box(), (RBox{100, 93, 105, 99}));
  EXPECT_EQ(rgb(102, 96), 0xFFFFFFu);  // A: 4 rows from the pen's offset of 1 upwards
  EXPECT_EQ(rgb(102, 95), 0u);         // the column between A and B
  EXPECT_EQ(rgb(102, 93), 0xFFFFFFu);  // B

  // Right-aligned at scale 2: the line starts 2 x 9 to the left.
  clear();
  test::call("draw_set_halign", {2});
  test::call("draw_text_transformed", {100, 20, "AB", 2, 1, 0.0});
  EXPECT_EQ(ink_box(), (RBox{84, 20, 97, 25}));
}

TEST_F(TextDraw, GradientColoursRunAlongEachLine) {
  test::call("draw_set_font", {0.0});
  test::call("draw_text_color", {10, 10, "AA", kRed, kBlue, kBlue, kRed, 1});
  const std::uint32_t left = rgb(11, 12), right = rgb(20, 12);
  EXPECT_GT(left >> 16 & 255, 160u) << std::hex << left;
  EXPECT_LT(left & 255, 100u) << std::hex << left;
  EXPECT_GT(right & 255, 160u) << std::hex << right;
  EXPECT_LT(right >> 16 & 255, 100u) << std::hex << right;
  // Top edge from c1 to c2, bottom edge from c4 to c3.
  clear();
  test::call("draw_text_color", {10, 10, "A", kGreen, kGreen, kRed, kRed, 1});
  EXPECT_GT(rgb(12, 10) >> 8 & 255, 200u);
  EXPECT_GT(rgb(12, 15) >> 16 & 255, 160u);
  // One colour with alpha, transformed and with the line distance and wrap forms.
  clear();
  test::call("draw_text_ext_transformed_color", {10, 10, "A A", 20, 5, 1, 1, 0.0, kBlue, kBlue, kBlue, kBlue, 0.5});
  EXPECT_NEAR(static_cast<int>(rgb(12, 12) & 255), 128, 2);
  EXPECT_NEAR(static_cast<int>(rgb(12, 32) & 255), 128, 2);
  clear();
  test::call("draw_text_ext_color", {10, 10, "A#A", 8, -1, kWhite, kWhite, kWhite, kWhite, 1});
  test::call("draw_text_transformed_color", {50, 10, "A", 2, 2, 0.0, kWhite, kWhite, kWhite, kWhite, 1});
  EXPECT_EQ(ink_box(), (RBox{11, 10, 59, 23}));
}

TEST_F(TextDraw, SpriteFontDrawsTheSpritesImages) {
  CSprite sprite;
  sprite.images.emplace_back(3, 4);
  sprite.images.emplace_back(3, 4);
  sprite.images[0].fill(3, 4, kRed);
  sprite.images[1].fill(3, 4, kBlue);
  sprite.xorigin = 1;
  game_data().resources.sprites.reset(1);
  game_data().resources.sprites.set(0, std::make_unique<CSprite>(sprite), "spr_letters");
  game_data().resources.sprites.get(0)->build_textures();
  game_data().resources.fonts.set(1, std::make_unique<CFont>(font_from_sprite(sprite, 0, 'a', false, 1)), "fnt");
  test::call("draw_set_font", {1});
  test::call("draw_text", {10, 10, "abza"});  // advance 4; "z" is outside the range
  // the origin (1, 0) moves each image one column left
  EXPECT_EQ(row(10, 8, 26), ".###.###.....###...");
  EXPECT_EQ(rgb(9, 13), 0xFF0000u);
  EXPECT_EQ(rgb(13, 13), 0x0000FFu);
  EXPECT_EQ(rgb(9, 14), 0u);
}

TEST_F(TextDraw, MissingFontsAndTexturesFallBack) {
  // A deleted font selects the default font.
  test::call("draw_set_font", {1});
  EXPECT_EQ(text_state().font, -1);
  test::call("draw_set_font", {0.0});
  EXPECT_EQ(text_state().font, 0);
  game_data().resources.fonts.remove(0);
  EXPECT_EQ(test::call("string_height", {"A"}).real, 18);  // Arial 12
  // A font without a sheet draws nothing but still measures.
  CFont bare = block_font();
  bare.sheet_width = bare.sheet_height = 0;
  bare.alpha.clear();
  game_data().resources.fonts.set(0, std::make_unique<CFont>(bare), "fnt_bare");
  test::call("draw_text", {10, 10, "AB"});
  EXPECT_EQ(ink_box(), RBox{});
  EXPECT_EQ(test::call("string_width", {"AB"}).real, 9);
}

// The default font against golden images (tests/support/golden_image.h).
void expect_golden(const std::string& name) {
  auto image = d3d_capture(0, 0, 320, 240);
  ASSERT_TRUE(image);
  EXPECT_TRUE(testing::matches_golden("graphics/golden/" + name, *image));
}

TEST_F(TextDraw, DefaultFontGoldenImages) {
  test::call("draw_text", {4, 4, "Hello, world! 0123456789"});
  test::call("draw_set_halign", {1});
  test::call("draw_text_ext", {160, 30, "centred text#on two lines", 20, -1});
  test::call("draw_set_halign", {0.0});
  test::call("draw_text_ext", {4, 80, "The quick brown fox jumps over the lazy dog", -1, 150});
  test::call("draw_text_color", {170, 80, "Gradient", kRed, kBlue, kGreen, kWhite, 1});
  test::call("draw_set_valign", {2});
  test::call("draw_set_halign", {2});
  test::call("draw_text_transformed", {300, 200, "Turned", 1.5, 1.5, 20});
  test::call("draw_set_valign", {0.0});
  test::call("draw_set_halign", {0.0});
  test::call("draw_text_transformed_color", {40, 230, "Up", 1, 1, 90, kGreen, kGreen, kRed, kRed, 1});
  test::call("draw_text", {170, 110, 1.234});
  test::call("draw_text", {220, 110, 7});
  expect_golden("text_default_font");

  // "#" breaks, "\#" is a "#"
  clear();
  test::call("draw_text", {4, 4, "one#two"});
  test::call("draw_text", {100, 4, "one\\#two"});
  EXPECT_EQ(test::call("string_height", {"one#two"}).real, 36);
  EXPECT_EQ(test::call("string_height", {"one\\#two"}).real, 18);
  expect_golden("text_line_breaks");
}

}  // namespace
}  // namespace vx
