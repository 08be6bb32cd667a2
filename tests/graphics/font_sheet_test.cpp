// Glyph sheets rendered from system fonts (metrics of the common families, the sheet's
// layout), fonts made from sprites, advance widths, splitting text into lines and
// measuring it.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "graphics/font_class.h"
#include "graphics/graphics_text.h"
#include "graphics/sprite_class.h"
#include "library/function_call.h"

using namespace vx;

namespace {

CFont rendered(const std::string& name, int size, bool bold, bool italic, int first = 32, int last = 127) {
  CFont f;
  f.font_name = name;
  f.size = size;
  f.bold = bold;
  f.italic = italic;
  f.first = first;
  f.last = last;
  EXPECT_TRUE(build_glyph_sheet(f)) << name;
  return f;
}

// Every character of 32..127 advances 10 pixels, cells 12 high.
CFont fixed_font() {
  CFont f;
  f.first = 32;
  f.last = 127;
  for (int c = 32; c <= 127; ++c) {
    f.advance[c] = 10;
    f.cell_height[c] = 12;
  }
  return f;
}

std::vector<std::string> split(const CFont& font, std::string_view text, int limit) {
  CTextLines lines;
  lines.split(font, text, limit);
  std::vector<std::string> out;
  for (int i = 0; i < lines.count(); ++i) out.emplace_back(lines.line(i));
  return out;
}

int ink(const CFont& f, int code) {
  int sum = 0;
  for (int y = 0; y < f.cell_height[code]; ++y)
    for (int x = 0; x < f.cell_width[code]; ++x)
      sum += f.alpha[static_cast<std::size_t>(f.sheet_y[code] + y) * f.sheet_width + f.sheet_x[code] + x];
  return sum;
}

}  // namespace

// The common Windows families resolve to metric-compatible faces: 12 points render at
// 16 pixels with the advances and line height those families have there.
TEST(GlyphSheet, CommonFamiliesHaveTheirKnownMetrics) {
  const CFont arial = rendered("Arial", 12, false, false);
  EXPECT_EQ(font_height(arial), 18);
  struct Case {
    char c;
    int advance;
  };
  for (const Case& k : {Case{'W', 15}, Case{'H', 12}, Case{'e', 9}, Case{'l', 4}, Case{' ', 4}, Case{'a', 9},
                        Case{'i', 4}, Case{'0', 9}, Case{'m', 13}})
    EXPECT_EQ(arial.advance[static_cast<unsigned char>(k.c)], k.advance) << k.c;
  EXPECT_EQ(font_string_width(arial, "Hello"), 38);

  const CFont times = rendered("Times New Roman", 12, false, false);
  EXPECT_EQ(times.advance['W'], 15);  // 1933 units
  EXPECT_EQ(times.advance['a'], 7);   // 909 units
  const CFont courier = rendered("Courier New", 10, false, false);  // 13 pixels, every advance 8
  for (char c : std::string("Wil .")) EXPECT_EQ(courier.advance[static_cast<unsigned char>(c)], 8) << c;
}

TEST(GlyphSheet, CellsAreLaidOutInRowsOfASquareOrWiderSheet) {
  for (const CFont& f : {rendered("Arial", 12, false, false), rendered("Arial", 40, true, false, 0, 255),
                         rendered("Times New Roman", 9, false, true, 65, 70)}) {
    const int h = font_height(f);
    ASSERT_GT(h, 0);
    // The smallest doubling of 128 that is at least as wide as the layout is high.
    EXPECT_GE(f.sheet_width, f.sheet_height);
    EXPECT_GE(f.sheet_width, 128);
    EXPECT_EQ(f.sheet_width & (f.sheet_width - 1), 0);
    ASSERT_EQ(f.alpha.size(), static_cast<std::size_t>(f.sheet_width) * f.sheet_height);
    int y = 0;
    for (int c = f.first; c <= f.last; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(f.cell_height[c], h);
      if (c > f.first) {
        const int next = f.sheet_x[c - 1] + f.cell_width[c - 1] + 1;
        if (f.sheet_y[c] == y) {
          EXPECT_EQ(f.sheet_x[c], next);
        } else {
          EXPECT_EQ(f.sheet_y[c], y + h + 1);  // a new row, because this cell did not fit
          EXPECT_EQ(f.sheet_x[c], 0);
          EXPECT_GE(next + f.cell_width[c], f.sheet_width);
        }
      }
      if (f.sheet_x[c] > 0) {
        EXPECT_LT(f.sheet_x[c] + f.cell_width[c], f.sheet_width);
      }
      y = f.sheet_y[c];
    }
    EXPECT_EQ(f.sheet_height, y + h + 1);
  }
}

TEST(GlyphSheet, GlyphsAreRenderedIntoTheirCellsOnly) {
  CFont f = rendered("Arial", 12, false, false);
  std::vector<bool> in_cell(f.alpha.size(), false);
  for (int c = f.first; c <= f.last; ++c)
    for (int y = 0; y < f.cell_height[c]; ++y)
      for (int x = 0; x < f.cell_width[c]; ++x)
        in_cell[static_cast<std::size_t>(f.sheet_y[c] + y) * f.sheet_width + f.sheet_x[c] + x] = true;
  for (std::size_t i = 0; i < f.alpha.size(); ++i) {
    if (!in_cell[i]) {
      ASSERT_EQ(f.alpha[i], 0) << "pixel " << i % f.sheet_width << "," << i / f.sheet_width;
    }
  }
  EXPECT_EQ(ink(f, ' '), 0);
  // The black box of "H" starts in the cell's first column and holds fully covered
  // pixels; the cell's last column (one past the black box) stays clear.
  int first_column = 0, last_column = 0, most = 0;
  for (int y = 0; y < f.cell_height['H']; ++y) {
    const std::size_t row = static_cast<std::size_t>(f.sheet_y['H'] + y) * f.sheet_width + f.sheet_x['H'];
    first_column = std::max<int>(first_column, f.alpha[row]);
    last_column = std::max<int>(last_column, f.alpha[row + f.cell_width['H'] - 1]);
    for (int x = 0; x < f.cell_width['H']; ++x) most = std::max<int>(most, f.alpha[row + x]);
  }
  EXPECT_GT(first_column, 0);
  EXPECT_EQ(most, 255);
  EXPECT_EQ(last_column, 0);
  EXPECT_EQ(f.left_offset['H'], 1);
  EXPECT_EQ(f.cell_width['H'], 11);  // a black box of 10 plus one
  // Outside the range nothing is measured.
  EXPECT_EQ(f.advance[31], 0);
  EXPECT_EQ(f.cell_width[128], 0);
}

TEST(GlyphSheet, BoldAndItalicChangeTheGlyphs) {
  const CFont regular = rendered("Arial", 12, false, false);
  const CFont bold = rendered("Arial", 12, true, false);
  const CFont italic = rendered("Arial", 12, false, true);
  EXPECT_GT(ink(bold, 'l'), ink(regular, 'l'));
  EXPECT_GT(bold.advance['o'], regular.advance['o']);
  EXPECT_NE(italic.cell_width['l'], regular.cell_width['l']);
  // A family the system lacks still renders, with some face.
  const CFont unknown = rendered("No Such Family 123", 12, false, false);
  EXPECT_GT(unknown.advance['A'], 0);
  // A size that cannot be rendered leaves the font without a sheet.
  CFont zero;
  zero.font_name = "Arial";
  zero.size = 0;
  EXPECT_FALSE(build_glyph_sheet(zero));
  EXPECT_EQ(zero.sheet_width, 0);
  EXPECT_TRUE(zero.alpha.empty());
}

TEST(FontMetrics, AdvanceOutsideTheRangeIsTheFirstCharactersOrTheSpaces) {
  CFont f;
  for (int c = 0; c < 256; ++c) f.advance[c] = c;
  struct Case {
    int first, last, code, advance;
  };
  for (const Case& k : {Case{32, 127, 65, 65}, Case{32, 127, 200, 32}, Case{32, 127, 10, 32}, Case{33, 127, 200, 33},
                        Case{48, 57, 65, 48}, Case{0, 20, 65, 0}, Case{0, 31, 40, 0}, Case{10, 40, 50, 32},
                        Case{300, 400, 65, 0}}) {
    f.first = k.first;
    f.last = k.last;
    EXPECT_EQ(font_advance(f, static_cast<unsigned char>(k.code)), k.advance)
        << k.first << ".." << k.last << " code " << k.code;
  }
}

TEST(SpriteFont, CharactersFromImagesWithProportionalSpacing) {
  CSprite s;
  for (int i = 0; i < 3; ++i) s.images.emplace_back(5, 7);
  for (int y = 0; y < 7; ++y) {
    s.images[0].at(1, y) = 0xFF000000u;  // visible columns 1..3
    s.images[0].at(3, y) = 0xFF000000u;
    s.images[1].at(0, y) = 0xFF000000u;  // visible column 0 only
  }
  // image 2 shows nothing
  const CFont p = font_from_sprite(s, 4, 'a', true, 2);
  EXPECT_EQ(p.sprite, 4);
  EXPECT_EQ(p.first, 'a');
  EXPECT_EQ(p.last, 'c');
  EXPECT_EQ(p.advance['a'], 4);  // visible width 3, minus one, plus 2
  EXPECT_EQ(p.left_offset['a'], -1);
  EXPECT_EQ(p.advance['b'], 2);
  EXPECT_EQ(p.advance['c'], 7);  // nothing visible: the whole width
  EXPECT_EQ(font_height(p), 7);
  EXPECT_EQ(p.texture, -1);
  EXPECT_EQ(p.sheet_width, 0);

  const CFont fixed = font_from_sprite(s, 0, 'a', false, 1);
  for (int c = 'a'; c <= 'c'; ++c) {
    EXPECT_EQ(fixed.advance[c], 6);
    EXPECT_EQ(fixed.left_offset[c], 0);
  }
  // The range stays within the character codes.
  EXPECT_EQ(font_from_sprite(s, 0, 254, false, 0).last, 255);
  EXPECT_EQ(font_from_sprite(s, 0, -5, false, 0).first, 0);
  EXPECT_EQ(font_from_sprite(s, 0, 300, false, 0).first, 255);
}

TEST(TextLines, LineBreaksAndWordWrapping) {
  const CFont f = fixed_font();  // 10 pixels a character
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    int limit;
    Lines lines;
  };
  const Case cases[] = {
      {"", -1, {}},
      {"hello", -1, {"hello"}},
      {"one#two", -1, {"one", "two"}},
      {"one\\#two", -1, {"one#two"}},
      {"a\\b", -1, {"a\\b"}},
      {"a##b", -1, {"a", "", "b"}},
      {"end#", -1, {"end"}},
      {"#", -1, {""}},
      {"a\r\nb", -1, {"a", "b"}},
      {"a\nb", -1, {"a", "b"}},
      {"a\rb", -1, {"a", "b"}},
      {"a\r\n\nb", -1, {"a", "", "b"}},
      {"a#\nb", -1, {"a", "b"}},  // "#" counts as the carriage return before the line feed
      {"\\\\#", -1, {"\\#"}},
      // words are the characters up to a space or hyphen, with it
      {"aa bb cc dd", 60, {"aa bb ", "cc dd"}},
      {"aa bb cc dd", 50, {"aa ", "bb ", "cc dd"}},
      {"aa bb cc dd", 49, {"aa ", "bb ", "cc ", "dd"}},
      {"aa-bb-cc", 60, {"aa-bb-", "cc"}},
      {"aaaaaaaaaa b", 50, {"aaaaaaaaaa ", "b"}},  // a word wider than the limit stands alone
      {"a bbbbbbbbbb c", 50, {"a ", "bbbbbbbbbb ", "c"}},
      {"abc", 0, {"abc"}},
      {"a b", -5, {"a b"}},
      {"aa bb#cc dd", 60, {"aa bb", "cc dd"}},
      {"x##y", 30, {"x", "", "y"}},
  };
  for (const Case& k : cases) EXPECT_EQ(split(f, k.text, k.limit), k.lines) << "\"" << k.text << "\" " << k.limit;
}

TEST(TextLines, WrappingAtOneHundredPixels) {
  const CFont arial = rendered("Arial", 12, false, false);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const std::vector<std::string> lines = split(arial, text, 100);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    EXPECT_LE(font_string_width(arial, lines[i]), 100) << lines[i];
    if (i + 1 < lines.size()) {  // the next line's first word would not have fitted
      const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' ') + 1);
      EXPECT_GT(font_string_width(arial, lines[i] + next_word), 100) << lines[i];
    }
  }
  EXPECT_EQ(joined, text);
  const std::string long_word(40, 'W');  // 600 pixels
  EXPECT_EQ(split(arial, long_word, 100), std::vector<std::string>{long_word});
}

TEST(TextLines, MeasuringWidthAndHeight) {
  const CFont f = fixed_font();
  CTextLines lines;
  struct Case {
    std::string text;
    int limit, sep, width;
    std::int64_t height;
  };
  for (const Case& k : {Case{"", -1, -1, 1, 1}, Case{"abc", -1, -1, 30, 12}, Case{"a#bcd#ef", -1, -1, 30, 36},
                        Case{"a#bcd#ef", -1, 20, 30, 52}, Case{"a#b", -1, 0, 10, 12}, Case{"#", -1, -1, 1, 12},
                        Case{"aa bb cc", 50, 15, 50, 12 + 15}}) {
    lines.split(f, k.text, k.limit);
    EXPECT_EQ(text_width(f, lines), k.width) << k.text;
    EXPECT_EQ(text_height(f, lines, k.sep), k.height) << k.text;
  }
}

// The measuring functions with the default font (Arial 12: lines of 18 pixels).
TEST(TextFunctions, MeasureAsDrawingLaysOut) {
  test::record_errors();
  text_state() = RTextState{};
  using test::call;
  struct Case {
    const char* function;
    std::initializer_list<test::Arg> args;
    double result;
  };
  const Case cases[] = {
      {"string_width", {"Hello"}, 38},
      {"string_height", {"Hello"}, 18},
      {"string_width", {""}, 1},
      {"string_height", {""}, 1},
      {"string_width", {"a#bb"}, 18},
      {"string_height", {"a#bb"}, 36},
      {"string_width", {"a\\#b"}, 27},  // the "#" is a character: 9 wide
      {"string_height", {"a\\#b"}, 18},
      {"string_height", {"a\r\nb\nc"}, 54},
      {"string_height_ext", {"a#b#c", 20.0, -1.0}, 58},
      {"string_height_ext", {"a#b#c", -1.0, -1.0}, 54},
      {"string_width_ext", {"aa bb", -1.0, 30.0}, 22},  // "aa " and "bb"
      {"string_height_ext", {"aa bb", -1.0, 30.0}, 36},
      {"string_width", {7.0}, static_cast<double>(font_string_width(default_font(), "7"))},
      {"string_width", {1.234}, static_cast<double>(font_string_width(default_font(), "1.23"))},
  };
  for (const Case& k : cases) {
    const RValue r = call(k.function, k.args);
    EXPECT_EQ(r.real, k.result) << k.function;
  }
  call("draw_set_font", {12.0});  // no such font: the default font
  EXPECT_EQ(text_state().font, -1);
  EXPECT_EQ(call("string_width", {"Hello"}).real, 38);
  EXPECT_TRUE(test::reported_errors().empty());
}
