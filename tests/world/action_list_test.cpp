/*
 * Builds short action lists by hand, prepares them and runs them, then compares the lines that the
 * script function log wrote with the expected ones. Helper functions make single actions, and walk
 * puts them into an event, prepares it and runs it with one fresh instance as both self and other.
 * Preparation comes before the run because it turns argument and code texts into compiled form.
 * The log is shared by the whole test and grows from walk to walk, so a test that walks repeatedly
 * clears it in between.
 */
#include <gtest/gtest.h>

#include "runner/runner_shell.h"
#include "script/code_error.h"
#include "script/script_main.h"
#include "world/event_action.h"
#include "world/event_main.h"
#include "world_fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

// With applies_to -1 the code runs for self, with -2 self and other are swapped, and an object
// number runs it for the instances of that object. When question is set, the value returned by the
// code decides whether the next statement runs.
CAction code(const std::string& text, bool question = false, std::int32_t applies_to = -1) {
  CAction a;
  a.kind = kActionCode;
  a.execution_kind = kExecuteCode;
  a.is_question = question;
  a.has_applies_to = true;
  a.applies_to = applies_to;
  a.argument_count = 1;
  a.argument_kinds = {1};
  a.argument_texts = {text};
  return a;
}
CAction marker(std::int32_t kind) {
  CAction a;
  a.kind = kind;
  return a;
}
// The count is an expression given as text with argument kind 0, so it is worked out during the
// run and may use variables of self.
CAction repeat(const std::string& count) {
  CAction a;
  a.kind = kActionRepeat;
  a.argument_count = 1;
  a.argument_kinds = {0};
  a.argument_texts = {count};
  return a;
}
// The word is pasted between single quotes, so it must not contain one itself.
CAction log_action(const std::string& word) { return code("log('" + word + "')"); }

class ActionList : public WorldFixture {
 public:
  // Prepares the list and walks it for a fresh instance of a new object.
  std::vector<std::string> walk(std::vector<CAction> actions) {
    CEvent event;
    event.actions = std::move(actions);
    // A fatal ASSERT needs a function returning void, and walk returns the log, so a failed
    // preparation is recorded here and the walk still goes on.
    EXPECT_TRUE(prepare_action_list(event)) << error_text;
    // The object count makes the name differ from one walk to the next within a test.
    FakeInstance& self = place(add_object("o" + std::to_string(objects.count())));
    run_action_list(event, handle(self), handle(self));
    return log;
  }
};

using Lines = std::vector<std::string>;

TEST_F(ActionList, QuestionsAndElsesWithoutBlocks) {
  // question A, question B, X, else, Y, else, Z
  struct Case {
    const char* a;
    const char* b;
    Lines expected;
  };
  // In the last row A is true and B is false: X is skipped, B's else runs Y, and the second else
  // belongs to A, so Z is skipped. In the first two rows B is never asked, so its value changes
  // nothing.
  const Case cases[] = {
      {"0", "1", {"Y", "Z"}},  // A false skips B with X, takes the first else; the second stands alone
      {"0", "0", {"Y", "Z"}},
      {"1", "1", {"X"}},       // A true: B's part, then Z skipped by A's else
      {"1", "0", {"Y"}},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(walk({code(std::string("return ") + c.a, true), code(std::string("return ") + c.b, true),
                    log_action("X"), marker(kActionElse), log_action("Y"), marker(kActionElse), log_action("Z")}),
              c.expected)
        << "A=" << c.a << " B=" << c.b;
  }
}

// The not flag turns the 0 into a yes, so "ran" is logged. A string answer counts as no, so
// "string" is not.
TEST_F(ActionList, NotFlagAndStringAnswers) {
  CAction negated = code("return 0", true);
  negated.not_flag = true;
  EXPECT_EQ(walk({negated, log_action("ran"), code("return 'yes'", true), log_action("string")}), Lines{"ran"});
}

TEST_F(ActionList, ExitInsideABlockStopsTheWholeList) {
  EXPECT_EQ(walk({marker(kActionBeginBlock), log_action("1"), marker(kActionExit), log_action("2"),
                  marker(kActionEndBlock), log_action("3")}),
            Lines{"1"});
}

TEST_F(ActionList, RepeatCounts) {
  struct Case {
    const char* count;
    Lines expected;
  };
  // A negative count acts like 0. The count 1.5 goes to the even neighbour 2 and gives two passes,
  // where cutting off the fraction would give one.
  const Case cases[] = {
      {"0", {"after"}},  // the block is skipped entirely
      {"-2", {"after"}},
      {"2", {"a", "b", "a", "b", "after"}},
      {"1.5", {"a", "b", "a", "b", "after"}},  // rounded, ties to even
      {"id - id + 1", {"a", "b", "after"}},     // evaluated for self
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(walk({repeat(c.count), marker(kActionBeginBlock), log_action("a"), log_action("b"),
                    marker(kActionEndBlock), log_action("after")}),
              c.expected)
        << c.count;
  }
}

// A question and the statement it governs are repeated as one unit. If a count of 0 skipped just
// the question, "inner" would run.
TEST_F(ActionList, RepeatOfAQuestionSkipsItsStatementToo) {
  EXPECT_EQ(walk({repeat("0"), code("return 1", true), log_action("inner"), log_action("after")}), Lines{"after"});
}

// Skipping the false branch has to count nested begin markers. Stopping at the first end marker
// would leave the walk before the second one instead of at the else.
TEST_F(ActionList, NestedBlocksAndElseOfABlock) {
  EXPECT_EQ(walk({code("return 0", true), marker(kActionBeginBlock), marker(kActionBeginBlock), log_action("no"),
                  marker(kActionEndBlock), marker(kActionEndBlock), marker(kActionElse), marker(kActionBeginBlock),
                  log_action("yes"), marker(kActionEndBlock)}),
            Lines{"yes"});
}

TEST_F(ActionList, AppliesTo) {
  const std::int32_t target = add_object("target");
  const std::int32_t child = add_object("child", target);
  const std::int32_t empty = add_object("empty");
  // The ids run on from t1: the child gets t1 + 1 and the marked instance t1 + 2. The expected log
  // holds the first two, so children are included and marked instances are left out.
  FakeInstance& t1 = place(target);
  place(child);
  place(target).marked = true;
  EXPECT_EQ(walk({code("log('for', id)", false, target)}),
            (Lines{"for " + std::to_string(t1.id), "for " + std::to_string(t1.id + 1)}));

  log.clear();  // an object without instances answers true
  EXPECT_EQ(walk({code("return 0", true, empty), log_action("true")}), Lines{"true"});

  log.clear();  // every instance must answer true
  // t1 answers true but the child's instance answers false, so the question as a whole is false
  // and "all" is not logged.
  EXPECT_EQ(walk({code("return id == " + std::to_string(t1.id), true, target), log_action("all")}), Lines{});
}

TEST_F(ActionList, AppliesToOtherSwapsSelfAndOther) {
  // The list is run without walk, which passes the same instance as self and other and so could
  // not show a swap.
  CEvent event;
  event.actions = {code("log(id, other.id)", false, -2)};
  ASSERT_TRUE(prepare_action_list(event));
  FakeInstance& a = place(add_object("a"));
  FakeInstance& b = place(add_object("b"));
  run_action_list(event, handle(a), handle(b));
  EXPECT_EQ(log, Lines{std::to_string(b.id) + " " + std::to_string(a.id)});
}

// Indexes count from 0 and the repeat marker takes one too: the second action logs 1, the repeat
// is 2, and the code it repeats logs 3.
TEST_F(ActionList, EventActionIsTheRunningIndex) {
  EXPECT_EQ(walk({log_action("x"), code("log(event_action)"), repeat("1"), code("log(event_action)")}),
            (Lines{"x", "1", "3"}));
}

TEST_F(ActionList, StopsAsSoonAsARoomChangeIsPending) {
  // The new room has number 0, so a pending value of 0 must count as a pending change and not as
  // none.
  rooms.add(std::make_unique<CRoom>());
  EXPECT_EQ(walk({log_action("1"), code("room_goto(0)"), log_action("2")}), Lines{"1"});
  EXPECT_EQ(pending_room, 0);
}

TEST_F(ActionList, CodeActionWithArgumentsRestoresTheCallersArguments) {
  CAction a = code("log(argument0, argument1, argument_relative)");
  a.kind = kActionNormal;
  a.code = "log(argument0, argument1, argument_relative)";
  a.argument_count = 2;
  a.argument_kinds = {0, 0};
  a.argument_texts = {"2 + 3", "argument0 * 2"};  // the second already sees the first
  a.may_be_relative = true;
  a.relative = true;
  // The caller's 7 would make the second argument 14. The expected 10 is 5 * 2, so the first
  // result is stored before the second is evaluated, and 7, 8 and the relative flag 0 are back for
  // the next action.
  argument_values[0] = RValue(7.0);
  argument_values[1] = RValue(8.0);
  EXPECT_EQ(walk({a, code("log(argument0, argument1, argument_relative)")}), (Lines{"5 10 1", "7 8 0"}));
}

TEST_F(ActionList, FunctionActions) {
  CAction a;
  a.execution_kind = kExecuteFunction;
  a.function_name = "log";
  a.argument_count = 3;
  // Kind 0 is evaluated, so "1 + 1" becomes 2. Kind 2 takes bare text as it stands and drops the
  // quotes around quoted text.
  a.argument_kinds = {0, 2, 2};
  a.argument_texts = {"1 + 1", "hello", "'quoted'"};
  std::vector<std::string> messages;
  // A lambda can use a static local without capturing it, and a lambda without captures converts
  // to a plain function pointer.
  static std::vector<std::string>* shown;
  shown = &messages;
  auto show = [](const std::string& text) { shown->push_back(text); };
  resolve_action_function(a, show);
  // The copy is taken after a was resolved, so the failed lookup must leave it with nothing to
  // call, or the walk would log the line twice.
  CAction missing = a;
  missing.function_name = "action_not_built";
  resolve_action_function(missing, show);
  EXPECT_EQ(messages, Lines{"Failed to locate action function action_not_built"});
  EXPECT_EQ(walk({a, missing}), Lines{"2 hello quoted"});
}

TEST_F(ActionList, Preparation) {
  // Setting a variable is rewritten as code. Relative turns the assignment into +=, and since the
  // arguments are now part of that code, their count drops to 0 and the kind becomes normal.
  CAction set;
  set.kind = kActionSetVariable;
  set.execution_kind = kExecuteCode;
  set.relative = true;
  set.argument_count = 2;
  set.argument_texts = {"global.score", "5"};
  ASSERT_TRUE(prepare_action(set));
  EXPECT_EQ(set.compiled->text(), "global.score += 5");
  EXPECT_EQ(set.kind, kActionNormal);
  EXPECT_EQ(set.argument_count, 0);

  CAction args;
  args.argument_count = 3;
  args.argument_kinds = {2, 2, 0};
  args.argument_texts = {"hello", "\"hello\"", "x + 1"};
  ASSERT_TRUE(prepare_action(args));
  // Kind -1 marks an argument whose value is already fixed by preparation. The expression keeps
  // kind 0 and gets compiled code instead.
  EXPECT_EQ(args.argument_kinds, (std::vector<std::int32_t>{-1, -1, 0}));
  EXPECT_EQ(args.argument_values[0], RValue(std::string_view("hello")));
  EXPECT_EQ(args.argument_values[1], RValue(std::string_view("hello")));
  EXPECT_NE(args.argument_codes[2], nullptr);

  CAction broken = code("x = ");
  EXPECT_FALSE(prepare_action(broken));
  CAction bad_argument;
  bad_argument.argument_count = 1;
  bad_argument.argument_kinds = {0};
  bad_argument.argument_texts = {"1 +"};
  EXPECT_FALSE(prepare_action(bad_argument));
  ASSERT_EQ(reported.size(), 2u);
  // rfind with position 0 can match only at the start, so this checks the heading and leaves the
  // rest of the message open.
  EXPECT_EQ(reported[0].rfind("!COMPILATION ERROR in code action\r", 0), 0u) << reported[0];
  EXPECT_EQ(reported[1].rfind("!COMPILATION ERROR in argument 0\r", 0), 0u) << reported[1];
}

TEST_F(ActionList, RunErrorsAreReportedAndTheListGoesOn) {
  EXPECT_EQ(walk({code("log(undefined_thing)"), log_action("next")}), Lines{"next"});
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
