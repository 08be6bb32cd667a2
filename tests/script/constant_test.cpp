/*
 * Checks the table of script constants, which is global state: each test first calls
 * init_constant_table, so none depends on what another one registered.
 */
#include <gtest/gtest.h>

#include "script/code_constant.h"

namespace vx {
namespace {

double value_of(std::string_view name) {
  RValue v;
  EXPECT_TRUE(find_constant(name, v)) << name;
  return v.real;
}

TEST(Constants, BuiltinTableInOrder) {
  init_constant_table();
  ASSERT_EQ(constant_count(), 289);
  EXPECT_EQ(constant_name(0), "self");
  EXPECT_EQ(constant_name(7), "false");
  EXPECT_EQ(constant_name(8), "pi");
  EXPECT_EQ(constant_name(288), "ef_snow");
  for (int i = 0; i < constant_count(); ++i) EXPECT_TRUE(constant_value(i).is_real());
}

TEST(Constants, KnownValues) {
  init_constant_table();
  EXPECT_EQ(value_of("vk_enter"), 13);
  EXPECT_EQ(value_of("vk_return"), 13);
  EXPECT_EQ(value_of("noone"), -4);
  EXPECT_EQ(value_of("local"), -7);
  EXPECT_EQ(value_of("cr_arrrow"), -2);
  EXPECT_EQ(value_of("c_orange"), 4235519);
  EXPECT_EQ(value_of("pi"), 3.141592653589793);
  RValue v;
  EXPECT_FALSE(find_constant("Self", v));  // case-sensitive
}

TEST(Constants, UserConstantHidesBuiltin) {
  init_constant_table();
  register_constant("c_red", RValue(5.0));
  register_constant("greeting", RValue(std::string_view("hi")));
  EXPECT_EQ(value_of("c_red"), 5);
  RValue v;
  ASSERT_TRUE(find_constant("greeting", v));
  EXPECT_EQ(v.str.view(), "hi");
  // A constant that hides a built-in one still adds an entry: 289 built-in ones and the two
  // registered here make 291.
  EXPECT_EQ(constant_count(), 291);
  init_constant_table();
  // Starting the table over drops the user's constants, so the built-in value shows again.
  EXPECT_EQ(value_of("c_red"), 255);
}

}  // namespace
}  // namespace vx
