/*
 * Checks the script value type and its string: defaults, copying, joining, truth and rounding to
 * integers. RString copies may share one block of text, so much of the work here is to change one
 * holder and then look at the others. The rounding cases are a table fed through one parameterised
 * test, each pairing a double with the integer it must become.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <limits>

#include "script/value.h"

namespace vx {
namespace {

TEST(Value, FreshValueIsRealZero) {
  RValue v;
  EXPECT_EQ(v.kind, kValueReal);
  EXPECT_EQ(v.real, 0);
  EXPECT_TRUE(v.str.empty());
}

TEST(Value, CopiesAreIndependent) {
  RValue a(std::string_view("abc"));
  RValue b = a;
  // Only a is given new text; b, copied beforehand, must still read "abc".
  a.set_string(RString("xyz"));
  EXPECT_EQ(b.str.view(), "abc");
  EXPECT_EQ(a.str.view(), "xyz");
  a = a;  // self-assignment keeps the text
  EXPECT_EQ(a.str.view(), "xyz");
}

TEST(Value, SettingARealKeepsTheKindRule) {
  RValue v(std::string_view("text"));
  v.set_real(2);
  EXPECT_TRUE(v.is_real());
  EXPECT_EQ(v, RValue(2.0));
}

TEST(Value, ConcatAndRepeat) {
  EXPECT_EQ(RString::concat("ab", "cd").view(), "abcd");
  EXPECT_TRUE(RString::concat("", "").empty());
  EXPECT_EQ(RString::repeat("ab", 3).view(), "ababab");
  EXPECT_TRUE(RString::repeat("ab", 0).empty());
  EXPECT_TRUE(RString::repeat("ab", -2).empty());
  EXPECT_STREQ(RString("x").c_str(), "x");
}

// Appending writes in place only into an unshared block: every copy taken on the way
// keeps the text it had, also across the block growing and for text from the block itself.
TEST(Value, AppendLeavesCopiesAlone) {
  RString s("ab");
  RString before = s;
  s.append("cd");
  EXPECT_EQ(before.view(), "ab");
  EXPECT_EQ(s.view(), "abcd");

  std::string expected = "abcd";
  // Each stored copy shares the block of s at that moment, so the next append has to leave that
  // block alone. Copies are taken at i = 0, 37, 74, 111, 148 and 185, and the plain std::string
  // beside each one records what it must still read at the end.
  std::vector<std::pair<RString, std::string>> copies;
  for (int i = 0; i < 200; ++i) {
    std::string piece(static_cast<std::size_t>(i % 7 + 1), static_cast<char>('a' + i % 26));
    s.append(piece);
    expected += piece;
    if (i % 37 == 0) copies.emplace_back(s, expected);
  }
  EXPECT_EQ(s.view(), expected);
  // strlen stops at the first zero byte, so equality shows that the terminator sits right after
  // the text following in-place growth.
  EXPECT_EQ(std::strlen(s.c_str()), expected.size());
  for (const auto& [copy, text] : copies) EXPECT_EQ(copy.view(), text);

  s.append(s.view());  // its own text, while the block may have to move
  EXPECT_EQ(s.view(), expected + expected);
  s.append(std::string_view());
  EXPECT_EQ(s.size(), 2 * expected.size());

  RString empty;
  empty.append("x");
  EXPECT_EQ(empty.view(), "x");
}

TEST(Value, TruthIsHalfOrMore) {
  EXPECT_TRUE(RValue(0.5).truth());
  EXPECT_FALSE(RValue(0.49).truth());
  EXPECT_FALSE(RValue(-1.0).truth());
}

struct RoundCase {
  double in;
  std::int64_t out;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, TiesToEven) { EXPECT_EQ(round_int64(GetParam().in), GetParam().out); }

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Doubles from 2^52 upwards
// have no fraction left, so 4503599627370497 must come back unchanged. NaN and values beyond the
// 64-bit range give INT64_MIN.
INSTANTIATE_TEST_SUITE_P(Value, Rounding,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                                           RoundCase{2.4999, 2}, RoundCase{2.5001, 3}, RoundCase{-7.6, -8},
                                           // either side of 2^51, where the quick way stops
                                           RoundCase{2251799813685246.5, 2251799813685246},
                                           RoundCase{-2251799813685246.5, -2251799813685246},
                                           RoundCase{2251799813685247.5, 2251799813685248},
                                           RoundCase{2251799813685249.0, 2251799813685249},
                                           RoundCase{4503599627370497.0, 4503599627370497},
                                           RoundCase{1e300, INT64_MIN},
                                           RoundCase{std::numeric_limits<double>::quiet_NaN(), INT64_MIN}));

TEST(Value, Round32TakesTheLowBits) {
  // 2^32 + 5 does not fit in 32 bits; dropping the high half leaves 5.
  EXPECT_EQ(round_int32(4294967296.0 + 5), 5);
  EXPECT_EQ(round_int32(-1.0), -1);
  EXPECT_EQ(round_int32(100000.4), 100000);
}

}  // namespace
}  // namespace vx
