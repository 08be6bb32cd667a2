/*
 * Checks how script text is split into tokens and how number tokens become values. The case table
 * compares token kinds alone, and the separate tests cover token text, positions and the message
 * for a bad symbol. A failed scan returns false and leaves its message in the shared error_text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_lexer.h"
#include "script/code_resolve.h"

namespace vx {
namespace {

// EXPECT_TRUE is used because the ASSERT macros only work in functions that return void, so a
// failed scan is recorded and the caller still gets a list to compare.
std::vector<std::int32_t> kinds(const std::string& text) {
  CCode code(text, false);
  std::vector<RToken1> tokens;
  error_pending = false;
  EXPECT_TRUE(scan_tokens(code, tokens)) << error_text;
  std::vector<std::int32_t> out;
  for (const RToken1& t : tokens) out.push_back(t.kind);
  return out;
}

struct LexCase {
  const char* text;
  std::vector<std::int32_t> kinds;
};

class Lexer : public ::testing::TestWithParam<LexCase> {};

TEST_P(Lexer, Kinds) { EXPECT_EQ(kinds(GetParam().text), GetParam().kinds) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Script, Lexer,
    ::testing::Values(LexCase{"a=b", {0, 101, 0, -2}}, LexCase{"a==b", {0, 206, 0, -2}},
                      LexCase{"x<>y", {0, 207, 0, -2}}, LexCase{"x< >y", {0, 204, 209, 0, -2}},
                      LexCase{".5", {1, -2}}, LexCase{"a.5", {0, 112, 1, -2}}, LexCase{"$1F $1f", {1, 1, -2}},
                      LexCase{"$G", {1, 0, -2}}, LexCase{"/*/ x", {0, -2}}, LexCase{"x // comment", {0, -2}},
                      LexCase{"x /* never closed", {0, -2}}, LexCase{"{ } begin end Begin", {11, 12, 11, 12, 0, -2}},
                      LexCase{"'a\"b' \"c'd\"", {2, 2, -2}}, LexCase{"1.2.3", {1, -2}},
                      LexCase{":= += -= *= /= |= &= ^= && || ^^ << >>",
                              {101, 102, 103, 104, 105, 114, 115, 116, 201, 202, 216, 221, 222, -2}},
                      LexCase{"and or not xor div mod ! ~ ^ | &", {201, 202, 203, 216, 214, 215, 203, 220, 219, 217, 218, -2}},
                      LexCase{"if then else while do for until repeat exit break continue with return switch case "
                              "default var globalvar",
                              {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, -2}},
                      LexCase{"( ) ; , [ ] . :", {106, 107, 108, 109, 110, 111, 112, 113, -2}}));

// Positions count from 1 and include both the CR and the LF: the string starts at its quote (5),
// and after characters 9 and 10 and two blanks the number is at 13.
TEST(Lexer, TokenTextAndPositions) {
  CCode code("ab  'xy'\r\n  12", false);
  std::vector<RToken1> tokens;
  ASSERT_TRUE(scan_tokens(code, tokens));
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].text, "ab");
  EXPECT_EQ(tokens[0].position, 1);
  EXPECT_EQ(tokens[1].text, "xy");
  EXPECT_EQ(tokens[1].position, 5);
  EXPECT_EQ(tokens[2].text, "12");
  EXPECT_EQ(tokens[2].position, 13);
}

TEST(Lexer, UnterminatedStringTakesThePadding) {
  CCode code("'abc", false);
  std::vector<RToken1> tokens;
  ASSERT_TRUE(scan_tokens(code, tokens));
  EXPECT_EQ(tokens[0].text, "abc   ");
}

TEST(Lexer, HighBytesAreUnexpected) {
  CCode code("x = \xE9", false);
  std::vector<RToken1> tokens;
  error_pending = false;
  EXPECT_FALSE(scan_tokens(code, tokens));
  EXPECT_EQ(error_text, "Error in code at line 1:\r   x = \xE9\r      ^\rat position 5: Unexpected symbol.");
}

TEST(Numbers, Values) {
  EXPECT_EQ(number_value("$1F"), 31);
  EXPECT_EQ(number_value("$1f"), 31);
  EXPECT_EQ(number_value("$"), 0);
  // Digits after the second dot go on as further decimals, giving 1.23. The expected value is
  // spelled as a sum so that it rounds in the same steps.
  EXPECT_EQ(number_value("1.2.3"), 1 + 2 / 10.0 + 3 / 100.0);
  EXPECT_EQ(number_value(".5"), 0.5);
  EXPECT_EQ(number_value("42"), 42);
}

}  // namespace
}  // namespace vx
