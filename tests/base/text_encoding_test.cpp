#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

TEST(TextEncoding, TypedTextInWindows1252) {
  struct Case {
    std::string utf8, expected;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xC3\xBF", "\xE9\xFF"},                // Latin-1 letters keep their codes
      {"\xE2\x82\xAC\xE2\x80\x94\xC5\xA1", "\x80\x97\x9A"},  // euro, dash, s caron in 0x80..0x9F
      {"\xE4\xB8\x80\xF0\x9F\x98\x80", "??"},         // outside the code page
      {"\xC2\x81", "?"},                               // a C1 control the code page leaves unassigned
      {"\xC3", "?"},                                   // a cut sequence
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace vx
