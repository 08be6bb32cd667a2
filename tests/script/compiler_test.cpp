/*
 * Checks the script compiler through CCode: each test builds code from a text, compiles it and
 * inspects the token tree, the folded constant or the global error_text. The second constructor
 * argument chooses between a single expression (true) and a program (false), which changes both
 * the root node and the form of an error text. Two tests also pass the compiled code to execute.
 * The TestHost supplies objects and scripts, and tests that add some do so before compile, because
 * names are resolved there.
 */
#include <gtest/gtest.h>

#include "script/code_class.h"
#include "script/code_constant.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "test_host.h"

namespace vx::test {
namespace {

class Compiler : public ::testing::Test {
 protected:
  TestHost host;
};

TEST_F(Compiler, ConstantExpressionFolds) {
  CCode code("3*4", true);
  ASSERT_TRUE(code.compile());
  EXPECT_EQ(code.kind(), kCodeConstant);
  EXPECT_EQ(code.constant(), RValue(12.0));
  RValue result;
  EXPECT_TRUE(execute(code, nullptr, nullptr, result));  // constants need no instance
  EXPECT_EQ(result, RValue(12.0));
}

// An empty expression still has a value, the constant 0, whereas a program that holds only a
// comment gets a root kind of its own.
TEST_F(Compiler, EmptyCode) {
  CCode expression("", true);
  ASSERT_TRUE(expression.compile());
  EXPECT_EQ(expression.constant(), RValue(0.0));
  CCode program(" // nothing\r", false);
  ASSERT_TRUE(program.compile());
  EXPECT_EQ(program.root().kind, kNodeEmptyProgram);
}

TEST_F(Compiler, SimpleVariableFastPath) {
  CCode code("other.a = 1; b = 2; a[1] = 3", false);
  ASSERT_TRUE(code.compile());
  const RToken& root = code.root();
  // The children of the root are the statements, and the first child of an assignment is its
  // target, so children[1].children[0] is b.
  EXPECT_EQ(root.children[0].children[0].kind, kTkSimpleVariable);
  EXPECT_EQ(root.children[0].children[0].instance, kInstanceOther);
  EXPECT_EQ(root.children[1].children[0].instance, kInstanceUnqualified);
  EXPECT_EQ(root.children[2].children[0].kind, kTkVariable);  // indexed
}

// Direct nodes are computed on doubles with variables read in place, so only user
// variables of self, local and global lists and operators of reals may be marked.
TEST_F(Compiler, DirectNodes) {
  // One unsuitable part below a node is enough to lose the mark: in a[add2(1, 1)] it is the call
  // inside the index.
  const struct {
    const char* expression;
    bool direct;
  } cases[] = {
      {"a + 1", true},           {"-a * b[1, c]", true},      {"local.a < global.b", true},
      {"self.a mod 2", true},    {"a[\"s\"]", false},        {"x + 1", false},  // x is built in
      {"other.a", false},        {"obj_a.a", false},          {"(a).b", false},
      {"a | 1", false},          {"a + \"s\"", false},        {"add2(a, 1) + 1", false},
      {"a[add2(1, 1)]", false},  {"argument0 + 1", false},
  };
  for (const auto& c : cases) {
    CCode code(c.expression, true);
    ASSERT_TRUE(code.compile()) << c.expression << ": " << error_text;
    EXPECT_EQ(code.root().direct, c.direct) << c.expression;
  }
}

TEST_F(Compiler, RecompilingFails) {
  CCode code("x = 1", false);
  ASSERT_TRUE(code.compile());
  EXPECT_FALSE(code.compile());
  EXPECT_NE(error_text.find("Internal Error: Recompiling compiled code."), std::string::npos);
}

TEST_F(Compiler, ResourceNamesComeBeforeConstants) {
  host.object_names.push_back("self");
  host.object_parents.push_back(-1);
  CCode code("self", true);
  ASSERT_TRUE(code.compile());
  // The expected 3 is the index of the object just added, so it stands behind three others; names
  // and parents are parallel lists and must grow together.
  EXPECT_EQ(code.constant(), RValue(3.0));
}

TEST_F(Compiler, TriggerConstantsAndUserConstants) {
  register_constant("c_red", RValue(5.0));
  CCode code("c_red + trig_ready * 100 + vk_enter * 1000 + vk_return * 10000", true);
  ASSERT_TRUE(code.compile());
  // The factors give each constant its own decimal places, so a wrong one shows in the sum: 5 + 0
  // * 100 + 13 * 1000 + 13 * 10000 = 143005.
  EXPECT_EQ(code.constant(), RValue(5.0 + 0 + 13000 + 130000));
}

TEST_F(Compiler, ScriptsHideBuiltinFunctions) {
  std::string error;
  ASSERT_TRUE(host.add_scripts({{"add2", "return 99"}}, error)) << error;
  CCode code("add2(1, 2, 3)", true);  // a script takes any number of arguments
  ASSERT_TRUE(code.compile()) << error_text;
  RValue result;
  ASSERT_TRUE(execute(code, host.self(), host.other(), result)) << error_text;
  EXPECT_EQ(result, RValue(99.0));
}

// The error text of a program: line, the line's text, a caret under the column.
TEST_F(Compiler, ErrorTextWithCaret) {
  CCode code("a = 1\rbb = 1/0", false);
  ASSERT_FALSE(code.compile());
  // Both operands are constants, so the division is already done while compiling and fails there.
  // Positions count from 1 within the line, which makes the 0 character 8, and the caret line
  // starts with position + 1 spaces, here nine.
  EXPECT_EQ(error_text, "Error in code at line 2:\r   bb = 1/0\r         ^\rat position 8: Division by 0.");
}

TEST_F(Compiler, ErrorTextFirstLineColumnFive) {
  CCode code("x = #", false);
  ASSERT_FALSE(code.compile());
  EXPECT_EQ(error_text, "Error in code at line 1:\r   x = #\r      ^\rat position 5: Unexpected symbol.");
}

TEST_F(Compiler, ErrorTextOfExpressions) {
  CCode code("1 +", true);
  ASSERT_FALSE(code.compile());
  // An expression gets neither a line number nor a caret, only its text and the position;
  // character 3 is the + without a right operand.
  EXPECT_EQ(error_text, "Error in expression:1 +\r position 3: Unexpected symbol in expression.");
}

// A line feed after a carriage return counts as a character of the new line.
TEST_F(Compiler, ErrorTextWithCrLf) {
  CCode code("a = 1\r\nb = )", false);
  ASSERT_FALSE(code.compile());
  // The line feed is character 1 and b character 2, which puts the ) at 6; the quoted line text
  // contains the line feed too.
  EXPECT_EQ(error_text, "Error in code at line 2:\r   \nb = )\r       ^\rat position 6: Unexpected symbol in expression.");
}

TEST_F(Compiler, OnlyTheFirstErrorCounts) {
  CCode code("x = )", false);
  ASSERT_FALSE(code.compile());
  std::string first = error_text;
  code_error(code, 1, "Another error.");
  EXPECT_EQ(error_text, first);
}

TEST_F(Compiler, DeepNestingIsAnOrderlyError) {
  struct Deep {
    const char* name;
    std::string text;
  };
  // The last two texts contain no brackets at all, yet a long enough run of operators or dots must
  // end at the same limit as nested brackets.
  const Deep texts[] = {
      {"parentheses", "x = " + std::string(20000, '(') + "1" + std::string(20000, ')')},
      {"unary", "x = " + std::string(20000, '-') + "1"},
      {"blocks", std::string(20000, '{') + std::string(20000, '}')},
      {"long chain", "x = y" + [] {
         std::string s;
         for (int i = 0; i < 20000; ++i) s += "+y";
         return s;
       }()},
      {"dots", "x = y" + [] {
         std::string s;
         for (int i = 0; i < 20000; ++i) s += ".y";
         return s;
       }()},
  };
  for (const Deep& deep : texts) {
    CCode code(deep.text, false);
    EXPECT_FALSE(code.compile()) << deep.name;
    // The error text quotes the source line, here tens of thousands of characters, so a failure
    // prints only its beginning.
    EXPECT_NE(error_text.find(kNestingMessage), std::string::npos) << deep.name << ": " << error_text.substr(0, 200);
  }
  // Ordinary nesting must still compile, so the limit lies somewhere between 100 and 20000 levels.
  CCode fine("x = " + std::string(100, '(') + "1" + std::string(100, ')'), false);
  EXPECT_TRUE(fine.compile()) << error_text.substr(0, 200);
}

TEST_F(Compiler, TooManyLocalDeclarations) {
  std::string text = "var";
  // Makes 10001 names, v0 to v10000, separated by spaces alone, which var accepts.
  for (int i = 0; i < 10001; ++i) text += " v" + std::to_string(i);
  CCode code(text, false);
  EXPECT_FALSE(code.compile());
  EXPECT_NE(error_text.find("Too many local variables."), std::string::npos);
}

}  // namespace
}  // namespace vx::test
