/*
 * Tests how the runner finds game data in a file, checks a library's file name, prepares a game
 * step by step and runs it. The fixture puts lambdas that log their names into the global hooks
 * and gives the global loading form a backend that stores its messages, so a test can compare
 * order, texts and results. Hooks, debug flag, form and temporary directory are shared by the
 * whole process, so SetUp resets them and TearDown lets go of what belongs to the fixture.
 */
#include "runner/runner_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/temp_directory.h"
#include "support/scratch_dir.h"
#include "windows/loading_form.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Stores the word low byte first, so 0x01020304 becomes 04 03 02 01. The range is not checked:
// position + 4 must not pass the end of the file.
void put_word(Bytes& file, std::size_t position, std::int32_t word) {
  for (int i = 0; i < 4; ++i) file[position + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Records the loading form's messages as the preparation shows them.
struct RecordingScreen : ILoadFormBackend {
  std::vector<std::string> messages;
  bool hidden = false;
  void show(const TLoadForm&) override {}
  void repaint(const TLoadForm& form) override { messages.push_back(form.label_text); }
  void hide() override { hidden = true; }
  std::int32_t screen_width() override { return 800; }
  std::int32_t screen_height() override { return 600; }
};

// Fresh hooks, a private temporary directory and a recording loading form.
class RunnerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_hooks() = RRunnerHooks{};
    debug_mode = false;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // private directory.
    ASSERT_FALSE(temp_directory().make_in(scratch_.path().string()).empty());
    load_form().set_backend(&screen_);
  }
  void TearDown() override {
    // The global form holds a pointer to screen_, which dies with the fixture, so the pointer must
    // be cleared first.
    load_form().set_backend(nullptr);
    // The hooks may still refer to the test's local vector and to this fixture; dropping them
    // keeps later tests from calling into dead objects.
    runner_hooks() = RRunnerHooks{};
    temp_directory().remove();
  }

  // Every preparation hook appends its name to `calls` and gives `result`.
  void record_all(std::vector<std::string>& calls) {
    RRunnerHooks& h = runner_hooks();
    const std::pair<std::function<bool()> RRunnerHooks::*, const char*> hooks[] = {
        {&RRunnerHooks::set_priority, "priority"},         {&RRunnerHooks::export_included_files, "export"},
        {&RRunnerHooks::prepare_extensions, "extensions"}, {&RRunnerHooks::define_constants, "constants"},
        {&RRunnerHooks::prepare_triggers, "triggers"},     {&RRunnerHooks::compile_scripts, "scripts"},
        {&RRunnerHooks::compile_time_lines, "time lines"}, {&RRunnerHooks::compile_objects, "objects"},
        {&RRunnerHooks::prepare_sounds, "sounds"},         {&RRunnerHooks::prepare_graphics, "graphics"},
        {&RRunnerHooks::attach_input, "input"},
    };
    for (const auto& [member, name] : hooks) {
      // failing_ is read when the hook runs, not when it is installed, so a test may set it after
      // record_all. While it is empty, these hooks all return true. The vector is held by
      // reference and must outlive the calls.
      h.*member = [&calls, name = std::string(name), this] {
        calls.push_back(name);
        return name != failing_;
      };
    }
    h.close_sound = [&calls] { calls.push_back("close sound"); };
  }

  std::string write_game(bool debug) {
    CGameData game;
    game.debug_mode = debug;
    game.d3dx8_file_name = "D3DX8.dll";
    game.d3dx8_bytes = Bytes{1, 2, 3};
    game.resources.room_order = {0};
    const fs::path path = scratch_ / "game.bin";
    const Bytes bytes = write_game_data(game);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  vx::testing::ScratchDir scratch_{"vx_form"};
  RecordingScreen screen_;
  std::string failing_;
};

}  // namespace

TEST(RunnerForm, MagicIsFoundOnlyOnTheSearchSeries) {
  const std::size_t start = kGameDataStart, step = kGameDataStep;
  struct Case {
    const char* what;
    std::size_t size;
    std::vector<std::size_t> magic_at;
    std::optional<std::size_t> found;
  };
  // The edges are tight: a size of start + 4 just holds the word, and a word at start + step - 4
  // ends right before a search position. In the cut case the word itself fits, but the search
  // position one byte into it has only three bytes left. With two words the later one is listed
  // first, so the lower position must win.
  const Case cases[] = {
      {"file shorter than the start", start, {}, std::nullopt},
      {"at the start", start + 4, {start}, start},
      {"one step later", start + step + 100, {start + step}, start + step},
      {"the first of two wins", start + 3 * step, {start + 2 * step, start + step}, start + step},
      {"off the series", start + 2 * step, {start + 1, start + step - 4, 0, start - step}, std::nullopt},
      {"cut by the end of the file", start + step + 3, {start + step - 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    Bytes file(c.size, 0);
    for (std::size_t p : c.magic_at) put_word(file, p, kGameMagic);
    EXPECT_EQ(find_game_data(file), c.found) << c.what;
  }
  // A word that does not fit entirely in the file is not read.
  Bytes cut(start + 3, 0);
  cut[start] = kGameMagic & 0xFF;
  EXPECT_EQ(find_game_data(cut), std::nullopt);
}

TEST(RunnerForm, LibraryFileNamesStayInTheTemporaryDirectory) {
  for (const char* ok : {"D3DX8.dll", "d3dx8..dll", "a b"}) EXPECT_TRUE(is_plain_file_name(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../x.dll", "a/b", "a\\b", "/etc/x"}) {
    EXPECT_FALSE(is_plain_file_name(bad)) << bad;
  }
  // The explicit length keeps the zero byte; a plain literal would end at it and test only "a".
  EXPECT_FALSE(is_plain_file_name(std::string("a\0b", 3)));
}

TEST_F(RunnerFormTest, PreparationRunsEveryStepInOrder) {
  std::vector<std::string> calls;
  record_all(calls);
  ASSERT_TRUE(PrepareGame());
  // There are eleven calls but ten messages: priority and input have no text of their own, and
  // "Ready" belongs to no hook.
  const std::vector<std::string> expected_calls = {"priority",   "export",  "extensions", "constants",
                                                   "triggers",   "scripts", "time lines", "objects",
                                                   "sounds",     "graphics", "input"};
  EXPECT_EQ(calls, expected_calls);
  const std::vector<std::string> expected_messages = {
      "Extracting included files",   "Preparing extension pacakges", "Preparing constants",
      "Preparing triggers",          "Compiling scripts",            "Compiling time line actions",
      "Compiling object actions",    "Preparing sounds",             "Preparing graphics",
      "Ready"};
  EXPECT_EQ(screen_.messages, expected_messages);
  EXPECT_TRUE(screen_.hidden);
  EXPECT_EQ(load_form().full_shape.width, load_form().empty_shape.width);  // 100 percent
}

TEST_F(RunnerFormTest, AFailingStepStopsThePreparationWithItsMessage) {
  struct Case {
    const char* failing;
    const char* message;  // "" when the shell shows none
    std::size_t calls_made;
  };
  // The count includes the failing hook: "scripts" is sixth in order, so 6. Graphics is tenth, and
  // closing the sound system makes 11. A failure in "sounds" ends at 9, without the closing call.
  const Case cases[] = {
      {"extensions", "Failed to prepare extension packages.\n", 3},
      {"constants", "Failed to define the constants.\n", 4},
      {"triggers", "Failed to prepare triggers.\n", 5},
      {"scripts", "Failed to compile the scripts.\n", 6},
      {"time lines", "Failed to compile the actions in the time lines.\n", 7},
      {"objects", "Failed to compile the actions in the objects.\n", 8},
      {"sounds", "Failed to prepare the sounds.\n", 9},
      // The graphics show their own messages; the sound system is closed again.
      {"graphics", "", 11},
  };
  for (const Case& c : cases) {
    std::vector<std::string> calls;
    record_all(calls);
    failing_ = c.failing;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareGame()) << c.failing;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.failing;
    EXPECT_EQ(calls.size(), c.calls_made) << c.failing;
    EXPECT_EQ(calls.back(), failing_ == "graphics" ? "close sound" : failing_);
  }
}

TEST_F(RunnerFormTest, StepsThatCannotFailCarryOn) {
  for (const char* step : {"priority", "export", "input"}) {
    std::vector<std::string> calls;
    record_all(calls);
    failing_ = step;
    EXPECT_TRUE(PrepareGame()) << step;
    // All eleven hooks ran although one returned false, and no closing call was added.
    EXPECT_EQ(calls.size(), 11u) << step;
  }
}

TEST_F(RunnerFormTest, StepsWithNothingToPrepareAreSkippedButShown) {
  ASSERT_TRUE(PrepareGame());
  EXPECT_EQ(screen_.messages.size(), 10u);
  EXPECT_EQ(screen_.messages.back(), "Ready");
}

TEST_F(RunnerFormTest, RunGameWritesTheLibraryAndChoosesTheDebugWindow) {
  for (bool debug : {false, true}) {
    std::vector<std::string> calls;
    RRunnerHooks& h = runner_hooks();
    h.show_debug_window = [&] { calls.push_back("show debug"); };
    h.destroy_debug_window = [&] { calls.push_back("destroy debug"); };
    h.run_game_loop = [&] { calls.push_back("loop"); };
    RRunOptions options;
    options.game_file = write_game(debug);
    ASSERT_TRUE(RunGame(options));
    EXPECT_EQ(debug_mode, debug);
    // Exactly two entries: the window is chosen before the loop starts, and just one of the two
    // window hooks is called.
    EXPECT_EQ(calls, (std::vector<std::string>{debug ? "show debug" : "destroy debug", "loop"}));
    EXPECT_EQ(application_title, "game");
    std::ifstream library(temp_directory().path() + "/D3DX8.dll", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(library), {}), std::string("\1\2\3"));
  }
}

TEST_F(RunnerFormTest, AnExceptionWhileRunningIsCaught) {
  RRunOptions options;
  options.game_file = write_game(false);
  for (int kind = 0; kind < 2; ++kind) {
    // The first pass throws a standard exception and the second a plain int, so a handler for
    // std::exception alone would not be enough.
    runner_hooks().run_game_loop = [kind] {
      if (kind == 0) throw std::runtime_error("boom");
      throw 42;
    };
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(RunGame(options));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Unexpected error occured when running the game.\n");
  }
  // A throwing preparation step is caught by the same guard.
  runner_hooks() = RRunnerHooks{};
  // The return type must be spelled out: a body that only throws is deduced as void, which does
  // not convert to a hook returning bool.
  runner_hooks().compile_scripts = []() -> bool { throw std::runtime_error("boom"); };
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RunGame(options));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Unexpected error occured when running the game.\n");
}
