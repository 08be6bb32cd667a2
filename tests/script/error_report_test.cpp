/*
 * Checks how a script error is worded, logged, shown and turned into an abort. The reporting code
 * works on globals: the event variables say where the error arose, game_settings decides about log
 * and form, and error_host and resource_names hold callbacks that the fixture replaces with
 * counters and small lookups. show_error_message takes a finished text, while
 * report_error_to_player first puts the event and object in front of it, as compose_error_report
 * does. Once an error has aborted the game, later ones are dropped until reset_error_state.
 */
#include "script/error_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/game_settings.h"
#include "runner/runner_builtins.h"
#include "script/function_table.h"
#include "windows/error_form.h"
#include "world/event_name.h"

using namespace vx;

namespace {

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps each \r\n as it was written, since the tests compare line ends exactly.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The callbacks capture nothing, so what they count or answer lives at namespace scope. SetUp
// zeroes the counters but leaves presenter_answer alone, so a test that uses it must set it first.
int aborts = 0;
int input_clears = 0;
EErrorFormResult presenter_answer = EErrorFormResult::Ignore;
int presenter_calls = 0;

// Runs in an empty current directory with fresh error state and the given settings.
class ErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("vx_error_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    // The log is opened under a relative name, so the current directory decides where it lands.
    std::filesystem::current_path(dir_);
    reset_error_state();
    game_settings = RGameSettings{};
    // With display on and no presenter, an error counts as answered with Abort, so tests that want
    // the form switch it on themselves.
    game_settings.display_errors = false;
    aborts = 0;
    input_clears = 0;
    presenter_calls = 0;
    error_host.abort_game = [] { ++aborts; };
    error_host.clear_input = [] { ++input_clears; };
    error_host.error_location = event_error_location;
    error_host.show_error_form = show_in_error_form;
    error_form_presenter = nullptr;
    error_form().clear();
    // Each lookup knows a single index and gives a placeholder for the rest, so tests can reach
    // both the named and the unnamed case.
    resource_names.object = [](std::int32_t i) { return i == 3 ? std::string("obj_player") : std::string("<undefined>"); };
    resource_names.time_line = [](std::int32_t i) { return i == 1 ? std::string("tl_waves") : std::string("<undefined>"); };
    resource_names.trigger = [](std::int32_t i) { return i == 0 ? std::string("trg_door") : std::string("<Deleted>"); };
    event_type = 3;
    event_number = 0;
    event_object = 3;
    event_action = 0;
  }
  void TearDown() override {
    // The process has to leave the directory before it is removed, or later tests would start in
    // one that no longer exists.
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
    error_host = RErrorHost{};
    resource_names = RResourceNames{};
    error_form_presenter = nullptr;
    game_settings = RGameSettings{};
    reset_error_state();
  }
  std::filesystem::path dir_, old_dir_;
};

TEST_F(ErrorReport, ComposesEventAndObject) {
  event_type = 3;
  event_number = 0;
  // Actions count from 0 here but from 1 in the report, so 2 becomes "action number 3".
  event_action = 2;
  EXPECT_EQ(compose_error_report("Division by 0.", false),
            "ERROR in\r\naction number 3\r\nof  Step Event\r\nfor object obj_player:\r\n\r\nDivision by 0.");
  event_type = 9;
  event_number = 65;
  // The object lookup knows only index 3, so 9 gives the placeholder in the report.
  event_object = 9;
  EXPECT_EQ(compose_error_report("m", true),
            "FATAL ERROR in\r\naction number 3\r\nof Key Press Event for A-key Key\r\nfor object <undefined>:\r\n\r\nm");
}

TEST_F(ErrorReport, ComposesTimeLineMoment) {
  event_type = kTimeLineMomentEvent;
  event_number = 40;
  // For a time line moment the same variables mean other things: event_object is the index of the
  // time line and event_number the step.
  event_object = 1;
  event_action = 0;
  EXPECT_EQ(compose_error_report("oops", false),
            "ERROR in\r\naction number 1\r\nat time step 40\r\nof time line tl_waves:\r\n\r\noops");
}

TEST_F(ErrorReport, EventNames) {
  struct Case {
    std::int32_t type, number;
    const char* name;
  };
  // What the number means depends on the type: a key code for 5, 9 and 10, an object index for 4,
  // a trigger index for 11. Within type 7, runs of numbers carry an offset: 13 is User Defined 3,
  // counted from 10, and 47 is Outside View 7, counted from 40. Numbers in the gaps give the
  // unknown text.
  const Case cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {2, 11, "Alarm Event for alarm 11"},
      {3, 1, "Begin Step Event"},
      {3, 2, "End Step Event"},
      {3, 7, "<unknown> Step Event"},
      {4, 3, "Collision Event with object obj_player"},
      {4, 4, "Collision Event with object <undefined>"},
      {5, 37, "Keyboard Event for <Left> Key"},
      {5, 48, "Keyboard Event for 0-key Key"},
      {5, 99, "Keyboard Event for Keypad 3 Key"},
      {5, 111, "Keyboard Event for Keypad / Key"},
      {5, 108, "Keyboard Event for <unknown> Key"},
      {9, 123, "Key Press Event for F12 Key"},
      {10, 1, "Key Release Event for <any key> Key"},
      {6, 0, "Mouse Event for Left Button"},
      {6, 11, "Mouse Event for Mouse Leave"},
      {6, 19, "Mouse Event for Joystick 1 Down"},
      {6, 28, "Mouse Event for Joystick 1 Button 8"},
      {6, 31, "Mouse Event for Joystick 2 Left"},
      {6, 36, "Mouse Event for Joystick 2 Button 1"},
      {6, 58, "Mouse Event for Glob Middle Released"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {6, 20, "Mouse Event for <unknown>"},
      {7, 8, "Other Event: End Of Path"},
      {7, 13, "Other Event: User Defined 3"},
      {7, 30, "Other Event: Close Button"},
      {7, 47, "Other Event: Outside View 7"},
      {7, 50, "Other Event: Boundary View 0"},
      {7, 26, "Other Event: <unknown>"},
      {8, 0, "Draw Event"},
      {11, 0, "Trigger Event: trg_door"},
      {11, 5, "Trigger Event: <Deleted>"},
      {12, 0, "<Unknown Event>"},
  };
  for (const Case& c : cases) EXPECT_EQ(event_name(c.type, c.number), c.name) << c.type << "/" << c.number;
  // Without callbacks the names fall back to a placeholder, which differs between triggers and
  // objects.
  resource_names = RResourceNames{};
  EXPECT_EQ(event_name(11, 0), "Trigger Event: <Deleted>");
  EXPECT_EQ(event_name(4, 0), "Collision Event with object <undefined>");
}

TEST_F(ErrorReport, LogHoldsEveryMessageWithTwoEmptyLinesAndIsEmptiedByTheFirstWriteOfARun) {
  game_settings.write_errors = true;
  {
    std::ofstream old(kErrorLogName, std::ios::binary);
    old << "from the previous run\r\n";
  }
  show_error_message("first\rsecond line", false);
  report_error_to_player("Division by 0.", false);
  const std::string second = compose_error_report("Division by 0.", false);
  // Three line ends follow each message: one closes its last line and two make the empty lines.
  // The lone \r inside the first message is written unchanged.
  EXPECT_EQ(read_file(kErrorLogName), "first\rsecond line\r\n\r\n\r\n" + second + "\r\n\r\n\r\n");
  EXPECT_EQ(error_last(), second);
  EXPECT_TRUE(error_occurred());
  EXPECT_EQ(aborts, 0);
  // Input is cleared once for each message, even though no form was shown.
  EXPECT_EQ(input_clears, 2);

  reset_error_state();  // the program starts again
  show_error_message("third", false);
  EXPECT_EQ(read_file(kErrorLogName), "third\r\n\r\n\r\n");
}

TEST_F(ErrorReport, WithoutDisplayOrLogTheErrorIsOnlyRemembered) {
  show_error_message("quiet", false);
  EXPECT_FALSE(std::filesystem::exists(kErrorLogName));
  EXPECT_EQ(error_last(), "quiet");
  EXPECT_TRUE(error_occurred());
  EXPECT_FALSE(error_aborting());
  EXPECT_EQ(aborts, 0);
}

TEST_F(ErrorReport, FatalErrorAbortsAndSilencesLaterErrors) {
  game_settings.write_errors = true;
  show_error_message("fatal one", true);
  EXPECT_TRUE(error_aborting());
  EXPECT_EQ(aborts, 1);
  show_error_message("after", false);
  // A fatal error is dropped as well once the game is aborting: it is neither remembered nor
  // logged, and abort_game is not called a second time.
  report_error_to_player("after too", true);
  EXPECT_EQ(error_last(), "fatal one");
  EXPECT_EQ(read_file(kErrorLogName), "fatal one\r\n\r\n\r\n");
  EXPECT_EQ(aborts, 1);
}

TEST_F(ErrorReport, AbortErrorsMakesEveryErrorFatal) {
  game_settings.abort_errors = true;
  show_error_message("any", false);
  EXPECT_TRUE(error_aborting());
  EXPECT_EQ(aborts, 1);
}

TEST_F(ErrorReport, ShowErrorReportsWithTheEventPrefix) {
  register_all_functions();
  game_settings.write_errors = true;
  RValue args[kMaxArguments];
  args[0] = RValue(std::string_view("custom"));
  // The second argument says whether the error is fatal, and it counts as true from 0.5 on, so 0.4
  // lets the game continue and the 0.5 below aborts it.
  args[1] = 0.4;
  RValue result;
  call_builtin_function(find_builtin_function("show_error"), nullptr, nullptr, 2, args, result);
  EXPECT_EQ(error_last(), compose_error_report("custom", false));
  EXPECT_FALSE(error_aborting());
  args[1] = 0.5;
  call_builtin_function(find_builtin_function("show_error"), nullptr, nullptr, 2, args, result);
  EXPECT_EQ(error_last(), compose_error_report("custom", true));
  EXPECT_TRUE(error_aborting());
  // The first error was not fatal, so the second one is still logged behind it.
  EXPECT_EQ(read_file(kErrorLogName), compose_error_report("custom", false) + "\r\n\r\n\r\n" +
                                          compose_error_report("custom", true) + "\r\n\r\n\r\n");
}

TEST_F(ErrorReport, FormWithoutPresenterTakesAbort) {
  game_settings.display_errors = true;
  show_error_message("shown", false);
  EXPECT_TRUE(error_aborting());
  EXPECT_EQ(aborts, 1);
}

TEST_F(ErrorReport, FormIgnoreGoesOnAndTheFormKeepsItsText) {
  game_settings.display_errors = true;
  error_form_presenter = [](TErrorForm& form) {
    ++presenter_calls;
    EXPECT_TRUE(form.ignore_visible());
    return presenter_answer;
  };
  presenter_answer = EErrorFormResult::Ignore;
  show_error_message("line one\r\nline two", false);
  show_error_message("again", false);
  EXPECT_EQ(presenter_calls, 2);
  EXPECT_FALSE(error_aborting());
  // The form gathers the messages of several errors, each led by an empty line and a rule of 43
  // underscores; a \r\n inside a message starts a new line of the form.
  const std::string rule(43, '_');
  const std::vector<std::string> lines = {"", rule, "line one", "line two", "", rule, "again"};
  EXPECT_EQ(error_form().lines(), lines);
  // The line ends stand between the lines only, so the text does not finish with one.
  EXPECT_EQ(error_form().text(), "\r\n" + rule + "\r\nline one\r\nline two\r\n\r\n" + rule + "\r\nagain");

  presenter_answer = EErrorFormResult::Abort;
  show_error_message("third", false);
  EXPECT_TRUE(error_aborting());
  error_form().clear();
  EXPECT_TRUE(error_form().lines().empty());
}

TEST_F(ErrorReport, FatalFormOffersOnlyAbort) {
  game_settings.display_errors = true;
  // This setting makes the error fatal before the form opens, although the call below passes
  // false, so the presenter already finds Ignore hidden.
  game_settings.abort_errors = true;
  error_form_presenter = [](TErrorForm& form) {
    ++presenter_calls;
    EXPECT_FALSE(form.ignore_visible());
    return EErrorFormResult::Ignore;  // a presenter cannot ignore a fatal error
  };
  show_error_message("fatal", false);
  EXPECT_EQ(presenter_calls, 1);
  EXPECT_TRUE(error_aborting());
}

}  // namespace
