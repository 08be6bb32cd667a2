/*
 * Covers the storage beneath script variables: the per-instance list, the numbering of names, and
 * the globals with their globalvar flags. A variable is addressed by id and a single cell number,
 * row * kArrayRowLength + column, with cell 0 as the plain value. The globals and the
 * uninitialized_zero setting are shared by the whole process, so the tests that touch them reset
 * them. Saved forms are checked by writing to a stream, reading back and comparing.
 */
#include <gtest/gtest.h>

#include "base/byte_stream.h"
#include "script/code_variable.h"
#include "script/variable_class.h"
#include "script/variable_main.h"

namespace vx {
namespace {

class VariableList : public ::testing::Test {
 protected:
  // A test that turns the setting on would otherwise change how missing variables read in later
  // tests.
  void TearDown() override { uninitialized_zero = false; }
  CVariableList list;
  RValue out;
};

TEST_F(VariableList, WritingACellCreatesTheVariableAndLowerCells) {
  // Writing cell 5 also brings cells 0 to 4 into being as real 0. Cell 6 stays missing, and a
  // failed get must leave the caller's value as it was.
  list.set(100000, 5, RValue(1.0));
  ASSERT_TRUE(list.get(100000, 0, out));
  EXPECT_EQ(out, RValue(0.0));
  ASSERT_TRUE(list.get(100000, 3, out));
  EXPECT_EQ(out, RValue(0.0));
  ASSERT_TRUE(list.get(100000, 5, out));
  EXPECT_EQ(out, RValue(1.0));
  out = RValue(std::string_view("untouched"));
  EXPECT_FALSE(list.get(100000, 6, out));
  EXPECT_EQ(out.str.view(), "untouched");
}

TEST_F(VariableList, CellZeroIsThePlainValue) {
  list.set(100001, 0, RValue(7.0));
  ASSERT_TRUE(list.get(100001, 0, out));
  EXPECT_EQ(out.real, 7);
}

TEST_F(VariableList, RowsAndColumnsAreSeparate) {
  // Row 1, column 2 and row 0, column 2 share a column but differ by kArrayRowLength in cell
  // number, so neither write may disturb the other.
  list.set(100002, 1 * kArrayRowLength + 2, RValue(12.0));
  list.set(100002, 2, RValue(2.0));
  ASSERT_TRUE(list.get(100002, kArrayRowLength + 2, out));
  EXPECT_EQ(out.real, 12);
  ASSERT_TRUE(list.get(100002, 2, out));
  EXPECT_EQ(out.real, 2);
  EXPECT_FALSE(list.get(100002, 5 * kArrayRowLength, out));
}

TEST_F(VariableList, MissingReadsZeroWithTheSetting) {
  EXPECT_FALSE(list.get(100003, 0, out));
  uninitialized_zero = true;
  // Starting from a string shows that the read really stores real 0 rather than merely reporting
  // success.
  out = RValue(std::string_view("x"));
  ASSERT_TRUE(list.get(100003, 4, out));
  EXPECT_EQ(out, RValue(0.0));
}

TEST_F(VariableList, AssignIsDeep) {
  list.set(100004, 3, RValue(std::string_view("s")));
  CVariableList copy;
  copy.assign(list);
  list.set(100004, 3, RValue(1.0));
  ASSERT_TRUE(copy.get(100004, 3, out));
  EXPECT_EQ(out.str.view(), "s");
}

TEST_F(VariableList, SavedFormRoundTrips) {
  // The three variables cover a string, a cell in a later row and an id from the built-in range.
  // Ids are compared position by position, so the order must survive too, and at_end shows that
  // read takes exactly what write produced.
  list.set(100005, 0, RValue(std::string_view("text")));
  list.set(100006, 2 * kArrayRowLength + 1, RValue(-3.25));
  list.set(3, 0, RValue(9.0));
  CWriteStream w;
  list.write(w);
  CStream r(w.data());
  CVariableList back;
  back.read(r);
  EXPECT_TRUE(r.at_end());
  ASSERT_EQ(back.count(), list.count());
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_EQ(back.item(i).id, list.item(i).id);
    EXPECT_EQ(back.item(i).value, list.item(i).value);
    EXPECT_EQ(back.item(i).array, list.item(i).array);
  }
}

TEST_F(VariableList, WrongMarkerReadsAnEmptyList) {
  // The list starts with a variable in it, so a count of 0 shows that a rejected marker also
  // discards the old contents.
  list.set(100007, 0, RValue(1.0));
  CWriteStream w;
  w.write_int(441);
  CStream r(w.data());
  list.read(r);
  EXPECT_EQ(list.count(), 0);
}

TEST(VariableNames, IdsAreStableAndNamed) {
  std::int32_t a = user_variable_id("vt_alpha");
  std::int32_t b = user_variable_id("vt_beta");
  EXPECT_GE(a, kFirstUserVariable);
  // New names take consecutive ids, which holds here only if neither name was registered before
  // this test.
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(user_variable_id("vt_alpha"), a);
  EXPECT_NE(user_variable_id("VT_alpha"), a);  // case-sensitive
  EXPECT_EQ(variable_name(a), "vt_alpha");
  // An id with no name gets placeholder text, worded differently for ids in the built-in range.
  EXPECT_EQ(variable_name(kFirstUserVariable + 1000000), "<unknown variable>");
  EXPECT_EQ(variable_name(499), "<unknown built-in variable>");
}

// Only argument0 .. argument15, spelt without leading zeros, are argument slots.
TEST(VariableNames, ArgumentNumbers) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"argument0", 0},   {"argument9", 9},    {"argument10", 10},  {"argument15", 15}, {"argument16", -1},
      {"argument01", -1}, {"argument00", -1},  {"argument", -1},    {"argument1x", -1}, {"Argument1", -1},
      {"argument_relative", -1}, {"argument100", -1}, {"xargument1", -1}};
  for (const auto& [name, slot] : cases) EXPECT_EQ(argument_number(name), slot) << name;
}

TEST(Globals, GlobalvarDeclaresOnceAndKeepsItsValue) {
  init_globals();
  std::int32_t id = user_variable_id("vt_global");
  EXPECT_FALSE(is_globalvar(id));
  // Declaring creates the variable with real 0. Declaring it again further down must not reset the
  // 4 stored in between.
  declare_globalvar(id);
  EXPECT_TRUE(is_globalvar(id));
  RValue out;
  ASSERT_TRUE(global_get(id, 0, out));
  EXPECT_EQ(out, RValue(0.0));
  global_set(id, 0, RValue(4.0));
  declare_globalvar(id);
  ASSERT_TRUE(global_get(id, 0, out));
  EXPECT_EQ(out.real, 4);
  declare_globalvar(5);  // built-in ids are ignored
  EXPECT_FALSE(is_globalvar(5));
  declare_globalvar(kFirstUserVariable + 25000);  // beyond the initial flags
  EXPECT_TRUE(is_globalvar(kFirstUserVariable + 25000));
  // Starting over drops both the flags and the values, so the id is neither declared nor readable
  // afterwards.
  init_globals();
  EXPECT_FALSE(is_globalvar(id));
  EXPECT_FALSE(global_get(id, 0, out));
}

TEST(Globals, SavedFormRoundTrips) {
  init_globals();
  std::int32_t id = user_variable_id("vt_saved");
  declare_globalvar(id);
  global_set(id, 3, RValue(std::string_view("three")));
  CWriteStream w;
  globals_write(w);
  // Clearing between write and read means that the flag and the cell checked below can only come
  // from the stream.
  init_globals();
  CStream r(w.data());
  globals_read(r);
  EXPECT_TRUE(r.at_end());
  EXPECT_TRUE(is_globalvar(id));
  RValue out;
  ASSERT_TRUE(global_get(id, 3, out));
  EXPECT_EQ(out.str.view(), "three");
  // Leaves no declared globals behind for tests that run afterwards.
  init_globals();
}

}  // namespace
}  // namespace vx
