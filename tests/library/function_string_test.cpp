/*
 * Checks how numbers become text and text becomes numbers, then the built-ins that take strings
 * apart and rebuild them. number_to_text is called directly, while the rest goes through call() by
 * function name, as in the math tests. Positions count from 1 and strings are handled byte by
 * byte. Positions and counts outside the string give a defined result instead of an error; only
 * real() reports one here, for text it cannot read.
 */
#include "library/function_call.h"

#include "library/function_math.h"
#include "script/value_text.h"

using namespace vx;
using vx::test::call;
using vx::test::reported_errors;
using vx::test::text_of;

namespace {

class FunctionString : public ::testing::Test {
 protected:
  void SetUp() override { vx::test::record_errors(); }
};

// A fraction is first cut to ten significant digits and then shown with two decimals, so
// 123456789.125 becomes 123456789.1 and prints as .10. A value that rounds to zero loses its minus
// sign, as -0.001 shows.
TEST(NumberText, WholeNumbersAsDigitsOthersWithTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {3, "3"},
      {-0.0, "0"},
      {-42, "-42"},
      {1e15, "1000000000000000"},
      {2.5, "2.50"},
      {0.1, "0.10"},
      {-0.25, "-0.25"},
      {0.125, "0.13"},  // half up on the decimal digits
      {2.675, "2.67"},  // stored just below 2.675
      {0.004, "0.00"},
      {0.006, "0.01"},
      {-0.001, "0.00"},
      {1.0 / 3, "0.33"},
      {99.999, "100.00"},
      {123456.789, "123456.79"},
      {123456789.125, "123456789.10"},  // ten significant digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_to_text(c.value), c.text) << c.value;
  }
  // More than ten integer digits in a fraction switches to exponent notation.
  EXPECT_EQ(number_to_text(12345678901.5), "1.23456789E10");
  // Whole numbers also switch to exponent notation once they are large enough: 1e15 is still
  // written in digits, 1e20 is not.
  EXPECT_EQ(number_to_text(1e20), "1E20");
}

// The second argument of string_format is a minimum width filled with spaces on the left, and the
// third is the number of decimals. "3.14" gets four spaces to reach 8, while "7.000" already fills
// its width of 5. A width that is too small does not cut the number.
TEST_F(FunctionString, StringAndStringFormat) {
  EXPECT_EQ(text_of(call("string", {2.5})), "2.50");
  EXPECT_EQ(text_of(call("string", {3.0})), "3");
  EXPECT_EQ(text_of(call("string", {0.1})), "0.10");
  EXPECT_EQ(text_of(call("string", {"as is"})), "as is");
  EXPECT_EQ(text_of(call("string_format", {3.14159, 8.0, 2.0})), "    3.14");
  EXPECT_EQ(text_of(call("string_format", {-3.14159, 0.0, 0.0})), "-3");
  EXPECT_EQ(text_of(call("string_format", {7.0, 5.0, 3.0})), "7.000");
  EXPECT_EQ(text_of(call("string_format", {"ab", 8.0, 2.0})), "ab");  // strings are not padded
}

TEST_F(FunctionString, RealFromText) {
  struct Case {
    const char* text;
    double value;
  };
  // Blank or empty text counts as 0 without an error, and spaces around a number are ignored.
  const Case good[] = {{"  ", 0}, {"", 0}, {"12", 12}, {" -1.5 ", -1.5}, {"+2e3", 2000}, {".5", 0.5}, {"5.", 5}};
  for (const Case& c : good) {
    EXPECT_EQ(call("real", {c.text}).real, c.value) << c.text;
  }
  EXPECT_TRUE(reported_errors().empty());
  // The whole text must be a decimal number: a comma, an exponent without digits, an inner space,
  // hexadecimal and inf are refused. 1e999 is well formed but too large for a double, so it fails
  // as well.
  for (const char* bad : {"1,5", "abc", "1e", "--1", "1 2", "0x10", "inf", "1e999"}) {
    reported_errors().clear();
    RValue r = call("real", {bad});
    EXPECT_TRUE(r.is_real() && r.real == 0) << bad;
    ASSERT_EQ(reported_errors().size(), 1u) << bad;
    EXPECT_EQ(reported_errors()[0], "Error in function real().");
  }
  EXPECT_EQ(call("real", {4.5}).real, 4.5);
}

// Characters are single bytes read as unsigned, so ord gives 233 for \xE9, not a negative number,
// and chr(321) wraps to 321 - 256 = 65. Case conversion touches only A to Z and a to z and leaves
// accented bytes alone.
TEST_F(FunctionString, CharactersAndCase) {
  EXPECT_EQ(text_of(call("chr", {65.0})), "A");
  EXPECT_EQ(text_of(call("chr", {321.0})), "A");  // the low byte
  EXPECT_EQ(call("ord", {"a"}).real, 97);
  EXPECT_EQ(call("ord", {"\xE9"}).real, 233);
  EXPECT_EQ(call("ord", {""}).real, 0);
  EXPECT_EQ(call("string_length", {"abc"}).real, 3);
  // The "!" also ends the hex escape; a digit or a letter from a to f in its place would be read
  // as part of it.
  EXPECT_EQ(text_of(call("string_lower", {"AbZ\xC9!"})), "abz\xC9!");
  EXPECT_EQ(text_of(call("string_upper", {"aBz\xE9!"})), "ABZ\xE9!");
  EXPECT_EQ(text_of(call("string_letters", {"a1-B2 c"})), "aBc");
  EXPECT_EQ(text_of(call("string_digits", {"a1-B2 c"})), "12");
  EXPECT_EQ(text_of(call("string_lettersdigits", {"a1-B2 c"})), "a1B2c");
  EXPECT_EQ(text_of(call("string_repeat", {"ab", 2.5})), "abab");
  EXPECT_EQ(text_of(call("string_repeat", {"ab", -1.0})), "");
}

// The functions treat a position below 1 differently: string_copy, string_char_at and
// string_insert use the start, while string_delete changes nothing. A count that runs past the end
// stops there, and string_insert appends when the position is beyond the text.
TEST_F(FunctionString, Substrings) {
  struct Case {
    const char* function;
    std::initializer_list<vx::test::Arg> args;
    const char* expected;
  };
  // string_replace_all scans left to right and does not look again at what it inserted, so "aaaa"
  // with "aa" replaced by "a" gives "aa" instead of shrinking to "a". An empty search text matches
  // nowhere.
  const Case cases[] = {
      {"string_copy", {"abc", 0.0, 2.0}, "ab"},
      {"string_copy", {"abc", 4.0, 2.0}, ""},
      {"string_copy", {"abc", 2.0, 99.0}, "bc"},
      {"string_copy", {"abc", 1.0, -1.0}, ""},
      {"string_copy", {"abcdef", 2.5, 2.0}, "bc"},
      {"string_char_at", {"abc", 0.0}, "a"},
      {"string_char_at", {"abc", 3.0}, "c"},
      {"string_char_at", {"abc", 4.0}, ""},
      {"string_delete", {"abcdef", 2.0, 2.0}, "adef"},
      {"string_delete", {"abcdef", 0.0, 2.0}, "abcdef"},
      {"string_delete", {"abcdef", 7.0, 2.0}, "abcdef"},
      {"string_delete", {"abcdef", 2.0, 0.0}, "abcdef"},
      {"string_delete", {"abcdef", 5.0, 99.0}, "abcd"},
      {"string_insert", {"XY", "abc", 2.0}, "aXYbc"},
      {"string_insert", {"XY", "abc", -3.0}, "XYabc"},
      {"string_insert", {"XY", "abc", 9.0}, "abcXY"},
      {"string_insert", {"XY", "abc", 4.0}, "abcXY"},
      {"string_replace", {"a.b.c", ".", "--"}, "a--b.c"},
      {"string_replace", {"abc", "", "x"}, "abc"},
      {"string_replace", {"abc", "B", "x"}, "abc"},
      {"string_replace_all", {"a.b.c", ".", "--"}, "a--b--c"},
      {"string_replace_all", {"aaaa", "aa", "a"}, "aa"},
      {"string_replace_all", {"abc", "", "x"}, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_of(call(c.function, c.args)), c.expected) << c.function;
}

// The text to look for comes first. A position of 0 means not found, which is unambiguous because
// positions start at 1. Matches do not overlap, so "aaa" holds "aa" once.
TEST_F(FunctionString, PositionsAndCounts) {
  EXPECT_EQ(call("string_pos", {"b", "abcb"}).real, 2);
  EXPECT_EQ(call("string_pos", {"x", "abc"}).real, 0);
  EXPECT_EQ(call("string_pos", {"", "abc"}).real, 0);
  EXPECT_EQ(call("string_count", {"aa", "aaaa"}).real, 2);
  EXPECT_EQ(call("string_count", {"aa", "aaa"}).real, 1);
  EXPECT_EQ(call("string_count", {"", "aaa"}).real, 0);
}

}  // namespace
