// The game's constants defined before its code is compiled, and triggers: conditions
// compiled at preparation and tested for the instances of the objects with the
// trigger's event at the trigger's step moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_settings.h"
#include "base/message_box.h"
#include "probe_world.h"
#include "runner/constant_main.h"
#include "runner/runner_builtins.h"
#include "script/code_class.h"
#include "script/code_constant.h"
#include "script/error_report.h"
#include "script/variable_builtin.h"
#include "world/event_name.h"
#include "world/object_lists.h"
#include "world/step_events.h"
#include "world/trigger_main.h"

using namespace vx;

namespace {

// Fixture for constants and triggers. Error display is off and message boxes are headless, so
// failures can be read from stderr or the remembered error. Trigger events call the probe, which
// notes the instance and the trigger index in `fired`.
class GameData : public ::testing::Test {
 protected:
  void SetUp() override {
    current = this;
    vx::testing::reset_probe_world(order, "trigger_probe", probe);
    register_builtin_variables();
    install_triggers();
    init_constant_table();
    set_message_boxes_headless(true);
    game_settings = RGameSettings{};
    game_settings.display_errors = false;  // errors are only remembered
    reset_error_state();
  }
  void TearDown() override {
    vx::testing::clear_probe_world();
    game_data().resources.triggers.clear();
    // Preparing again with no triggers left drops the conditions compiled for this test.
    prepare_triggers();
    init_constant_table();
    set_message_boxes_headless(false);
    current = nullptr;
  }

  // Defines the constants; the messages they showed.
  std::string define(std::vector<RUserConstant> constants, bool expected) {
    ::testing::internal::CaptureStderr();
    // Headless message boxes write to stderr, so the captured text is what the player would have
    // been shown; an empty string means no message.
    EXPECT_EQ(define_constants(constants), expected);
    return ::testing::internal::GetCapturedStderr();
  }
  static RValue constant(const char* name) {
    RValue value;
    EXPECT_TRUE(find_constant(name, value)) << name;
    return value;
  }
  std::int32_t add_trigger(std::string name, std::string condition, std::int32_t moment, std::string constant = {}) {
    // The constant name comes before the moment in the initializer, unlike in this function's
    // parameters.
    return game_data().resources.triggers.add(
        std::make_unique<CTrigger>(CTrigger{std::move(name), std::move(condition), std::move(constant), moment}));
  }

  static void probe(CInstance* self, CInstance*, int, RValue*, RValue&) {
    current->fired.push_back({self->id, event_number});
  }

  std::vector<std::int32_t> order;
  std::vector<std::pair<std::int32_t, std::int32_t>> fired;  // instance, trigger
  static inline GameData* current = nullptr;
};

TEST_F(GameData, ConstantsAreDefinedInOrderFromTheirTrimmedNames) {
  EXPECT_EQ(define({{" speed_max ", "8"},
                    {"double_speed", "speed_max * 2"},
                    {"title", "\"Hello\" + \" you\""},
                    {"c_red", "5"},
                    {"_x9", "-1"}},
                   true),
            "");
  EXPECT_EQ(constant("speed_max").real, 8);
  // 8 * 2: each value is evaluated when its turn comes, so it can use the constants defined before
  // it.
  EXPECT_EQ(constant("double_speed").real, 16);
  EXPECT_EQ(constant("title").str.view(), "Hello you");
  EXPECT_EQ(constant("c_red").real, 5);  // hides the built-in colour
  EXPECT_EQ(constant("_x9").real, -1);
  // Code compiled afterwards sees them.
  CCode code("speed_max + c_red", true);
  ASSERT_TRUE(code.compile());
  // An expression made only of constants is folded while compiling, here to 8 + 5 = 13.
  EXPECT_EQ(code.kind(), kCodeConstant);
  EXPECT_EQ(code.constant().real, 13);
}

TEST_F(GameData, AnInvalidConstantStopsTheDefinition) {
  struct Case {
    std::vector<RUserConstant> constants;
    const char* message;
    // Null where the case has nothing after the failing constant.
    const char* undefined;  // a constant after the failing one, never defined
  };
  const Case cases[] = {
      {{{"2fast", "1"}, {"after", "1"}}, "Constant name 2fast  is not valid.", "after"},
      {{{"", "1"}}, "Constant name   is not valid.", nullptr},
      {{{"a-b", "1"}}, "Constant name a-b  is not valid.", nullptr},
      {{{"uses_later", "later * 2"}, {"later", "3"}}, "Value for constant uses_later  is not valid.", "later"},
      {{{"broken", "1 +"}}, "Value for constant broken  is not valid.", nullptr},
      {{{"division", "1 div 0"}}, "Value for constant division  is not valid.", nullptr},
  };
  for (const Case& c : cases) {
    // Starts each case with a fresh table, so that a name from an earlier case cannot be found by
    // mistake.
    init_constant_table();
    // The messages have two spaces after the name, and the search text has to match them exactly.
    EXPECT_NE(define(c.constants, false).find(c.message), std::string::npos) << c.message;
    RValue value;
    if (c.undefined) EXPECT_FALSE(find_constant(c.undefined, value)) << c.undefined;
  }
}

TEST_F(GameData, TriggersFireAtTheirMomentForInstancesWhoseConditionHolds) {
  const std::int32_t low = add_trigger("low", "return x < 50;", kMomentStep, "tr_low");
  add_trigger("never", "return 1;", kMomentBeginStep);  // no object reacts to it
  game_data().resources.triggers.add(nullptr);           // an empty slot keeps its index
  // Gets index 3, because the null entry takes up index 2. Its condition returns the string "1",
  // which does not count as true, so this trigger never fires.
  const std::int32_t text = add_trigger("text", "return \"1\";", kMomentStep);
  const std::int32_t end = add_trigger("end", "return true;", kMomentEndStep);
  ASSERT_TRUE(prepare_triggers());
  const std::int32_t a = vx::testing::add_probe_object(
      "trigger_probe", {{kEventTrigger, low}, {kEventTrigger, text}, {kEventTrigger, end}});
  const std::int32_t b = vx::testing::add_probe_object("trigger_probe", {{kEventTrigger, low}});
  // The lists need the trigger count to cover every trigger index. It includes the empty slot, so
  // it is 5 here.
  build_event_lists(game_data().resources.triggers.count());
  const std::int32_t b1 = create_instance_quietly(b, 10, 0).id;
  create_instance_quietly(a, 100, 0);
  const std::int32_t a2 = create_instance_quietly(a, 20, 0).id;
  perform_step_events(kMomentStep);
  // The instance at x = 100 fails x < 50. Those at 20 and 10 pass, and object a comes before b
  // although b1 was created first.
  EXPECT_EQ(fired, (std::vector<std::pair<std::int32_t, std::int32_t>>{{a2, low}, {b1, low}}));
  fired.clear();
  perform_step_events(kMomentBeginStep);
  EXPECT_TRUE(fired.empty());
  perform_step_events(kMomentEndStep);
  // The end trigger is always true and only object a reacts to it, so its two instances fire.
  EXPECT_EQ(fired.size(), 2u);
  // Names and constant names.
  EXPECT_EQ(trigger_find_constant("tr_low"), low);
  EXPECT_EQ(trigger_find_constant("tr_none"), -1);
  EXPECT_EQ(event_name(kEventTrigger, low), "Trigger Event: low");
  EXPECT_EQ(event_name(kEventTrigger, 2), "Trigger Event: <Deleted>");
  CCode code("tr_low", true);
  ASSERT_TRUE(code.compile());
  // A trigger's constant name compiles to the trigger's index, here 0.
  EXPECT_EQ(code.constant().real, low);
}

TEST_F(GameData, AFailingConditionIsReportedAndDoesNotFire) {
  const std::int32_t t = add_trigger("broken", "return undefined_thing;", kMomentStep);
  // Preparation succeeds, since an unknown variable is an error only when the condition runs.
  ASSERT_TRUE(prepare_triggers());
  const std::int32_t o = vx::testing::add_probe_object("trigger_probe", {{kEventTrigger, t}});
  build_event_lists(1);
  create_instance_quietly(o, 0, 0);
  perform_step_events(kMomentStep);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(error_occurred());
  // rfind with position 0 looks only at the start, so this tests that the message begins with the
  // text and ignores the details after it.
  EXPECT_EQ(error_last().rfind("ERROR in trigger broken\r\n", 0), 0u) << error_last();
}

TEST_F(GameData, AConditionThatDoesNotCompileFailsThePreparation) {
  add_trigger("good", "return true;", kMomentStep);
  add_trigger("bad", "return (;", kMomentStep);
  // One bad condition is enough to fail the whole preparation, even with a good trigger before it,
  // and the remembered error names the trigger.
  EXPECT_FALSE(prepare_triggers());
  EXPECT_EQ(error_last().rfind("COMPILATION ERROR in condition of trigger bad\r", 0), 0u) << error_last();
}

}  // namespace
