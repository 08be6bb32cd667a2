// Runs the real runner executable on crafted files and checks what a player sees:
// the failure message on stderr, the exit status, and that nothing is left behind.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/game_settings.h"
#include "runner/game_file.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using RProcessResult = vx::testing::RGameRun;

// Gives an empty result when the file cannot be opened, since the iterator is then at its end at
// once.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The smallest game that loads: one room in the room order.
CGameData minimal_game() {
  CGameData game;
  game.d3dx8_file_name = "D3DX8.dll";
  game.d3dx8_bytes = Bytes(300, 0x5A);
  game.game_id = 4242;
  game.resources.room_order = {0};
  return game;
}

// Game data (from the magic word) with the given unscrambled body, for damage that
// the writer cannot produce.
Bytes game_data_with_body(const Bytes& body, std::int32_t header_version = 800) {
  // The fields must be written in the order the loader reads them. With the default header_version
  // the header is valid, so a fault in the body is what stops the load.
  CWriteStream out;
  out.write_int(kGameMagic);
  out.write_int(header_version);
  out.write_bool(false);
  write_game_settings(out, RGameSettings{});
  out.write_string("D3DX8.dll");
  out.write_compressed_block(Bytes(16, 1));
  std::uint8_t table[256];
  // 255 - i uses each byte value exactly once (0 becomes 255, 1 becomes 254), so the table is a
  // mapping that can be reversed.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(255 - i);
  scramble(out, body, table, 2, 1);
  return out.take();
}

// The body's preamble: no filler, the flag, game id and GUID.
CWriteStream body_preamble() {
  CWriteStream body;
  body.write_int(0);
  body.write_bool(false);
  body.write_int(7);
  body.write_bytes(Bytes(16, 0).data(), 16);
  return body;
}

// `data` placed at `position` of a file of zeros.
Bytes at_position(const Bytes& data, std::size_t position) {
  Bytes file(position, 0);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Starts the runner as a child process for each check, so a crash shows up as a wrong result and
// does not take the test program down. A test builds the bytes, play() stores and runs them, and
// expect_failure() compares stderr, status and leftovers.
class RunnerProcess : public ::testing::Test {
 protected:
  // Both folders must exist before a run: expect_temp_removed() uses is_empty, which throws for a
  // path that is not there.
  void SetUp() override {
    fs::create_directories(scratch_ / "tmp");
    fs::create_directories(scratch_ / "home");
  }

  // Runs `program` headless with the scratch folder as $TMPDIR and $HOME, so the
  // run's temporary directory and registry store are the test's own.
  RProcessResult run(const std::string& program, std::vector<std::string> args) {
    return vx::testing::run_process(program, std::move(args), scratch_.path(), false);
  }

  RProcessResult play(const Bytes& file) {
    const fs::path game = scratch_ / "game.bin";
    write_file(game, file);
    // One step is enough to show that a game loads, and the limit makes a good game end by itself.
    return run(VEXLOR_RUNNER_PATH, {"--headless", "--max-steps", "1", game.string()});
  }

  // Nothing of the run's temporary directory is left in $TMPDIR.
  void expect_temp_removed() {
    EXPECT_TRUE(fs::is_empty(scratch_ / "tmp")) << "a temporary directory was left behind";
  }

  void expect_failure(const RProcessResult& r, const std::string& message) {
    // The exact comparison also rejects extra output.
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_EQ(r.exit_status, 1) << "crashed or wrong status";
    expect_temp_removed();
  }

  vx::testing::ScratchDir scratch_{"vx_runner"};
};

}  // namespace

TEST_F(RunnerProcess, WellFormedGamesLoadAndEndNormally) {
  const Bytes data = write_game_data(minimal_game());
  struct Case {
    const char* what;
    Bytes file;
  };
  // The first two have only zeros ahead of the magic word. The last has it at offset 0, ahead of
  // kGameDataStart, so it must be recognised apart from the search series.
  const Case cases[] = {
      {"at the first position", at_position(data, kGameDataStart)},
      {"one step after the start", at_position(data, kGameDataStart + kGameDataStep)},
      {"bare game data named on the command line", data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RProcessResult r = play(c.file);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_status, 0);
    expect_temp_removed();
  }
  // Reading secure mode's preferences never creates a registry store.
  EXPECT_FALSE(fs::exists(scratch_ / "home" / ".local"));
}

TEST_F(RunnerProcess, AGameAppendedToTheRunnerPlaysWithoutArguments) {
  const fs::path game = scratch_ / "bin" / "My Game.run";
  fs::create_directories(game.parent_path());
  // The copy is run without a file argument, so the game must be found inside the executable
  // itself, here under a name with a space.
  write_file(game, append_game_data(read_file(VEXLOR_RUNNER_PATH), write_game_data(minimal_game())));
  // A newly written file normally has no execute permission, and the run needs it.
  fs::permissions(game, fs::perms::owner_all);
  const RProcessResult r = run(game.string(), {"--headless", "--max-steps", "1"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_status, 0);
  expect_temp_removed();
}

TEST_F(RunnerProcess, LoadFailuresShowTheirMessageAndEndCleanly) {
  const Bytes data = write_game_data(minimal_game());

  CWriteStream wrong_section = body_preamble();
  wrong_section.write_int(699);  // the extension packages' section version is 700
  CWriteStream mid_section = body_preamble();
  mid_section.write_int(kExtensionSectionVersion);
  // No packages follow, so this section passes and reading goes on to the next one.
  mid_section.write_int(0);
  mid_section.write_int(kResourceSectionVersion);  // triggers: three entries announced, none there
  mid_section.write_int(3);

  Bytes wrong_settings = data;
  // The offset is magic, header version and flag at four bytes each: 4 + 4 + 4 = 12. The low byte
  // comes first; 800 is 0x320, so 0x21 in place of 0x20 makes 0x321.
  wrong_settings[12] = 0x21;  // the settings version word, 800 -> 801
  Bytes cut_magic = at_position(data, kGameDataStart);
  cut_magic.resize(kGameDataStart + 3);
  Bytes short_library = data;
  // Forty bytes keep the magic word and both version words, so loading starts and then runs out of
  // data.
  short_library.resize(40);

  CGameData bad_library_name = minimal_game();
  bad_library_name.d3dx8_file_name = "../escape.dll";
  CGameData nested_library_name = minimal_game();
  nested_library_name.d3dx8_file_name = "sub/d3dx8.dll";

  struct Case {
    const char* what;
    Bytes file;
    const char* message;
  };
  // The message tells how loading failed: no magic word at a search position, a refused header
  // version, a wrong version word further in, data that ends too early, or a refused library name.
  // The magic at kGameDataStart - 4 ends exactly where the series begins, so it must not count.
  const Case cases[] = {
      {"no game data", Bytes(kGameDataStart + 3 * kGameDataStep, 0x11), "Error: Not a valid game file."},
      {"empty file", Bytes(), "Error: Not a valid game file."},
      {"magic off the series", at_position(data, kGameDataStart + kGameDataStep / 2), "Error: Not a valid game file."},
      {"magic just before the series", at_position(data, kGameDataStart - 4), "Error: Not a valid game file."},
      {"magic cut by the end of the file", cut_magic, "Error: Not a valid game file."},
      {"wrong header version", at_position(game_data_with_body(Bytes(4, 0), 810), kGameDataStart),
       "Error: Wrong version number."},
      {"wrong settings version", at_position(wrong_settings, kGameDataStart), "Error: Error in resource data."},
      {"wrong section version", at_position(game_data_with_body(wrong_section.data()), kGameDataStart),
       "Error: Error in resource data."},
      {"data ending mid-section", at_position(game_data_with_body(mid_section.data()), kGameDataStart),
       "Failed to load the game data. File seems corrupted."},
      {"data ending in the header", at_position(short_library, kGameDataStart),
       "Failed to load the game data. File seems corrupted."},
      {"library name leaving the folder", write_game_data(bad_library_name), "Error: Failed to initialize D3DX."},
      {"library name with a folder", write_game_data(nested_library_name), "Error: Failed to initialize D3DX."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_failure(play(c.file), c.message);
  }
  // A run's folder lies directly in tmp, so "../escape.dll" would have landed here.
  EXPECT_FALSE(fs::exists(scratch_ / "tmp" / "escape.dll"));
}

TEST_F(RunnerProcess, AnUnreadableFileIsReported) {
  fs::create_directory(scratch_ / "folder");
  // The folder does exist, so a check for existence alone would not catch it.
  for (const fs::path& path : {scratch_ / "missing.bin", scratch_ / "folder"}) {
    SCOPED_TRACE(path.string());
    expect_failure(run(VEXLOR_RUNNER_PATH, {"--headless", path.string()}), "Error: Cannot read the game file.");
  }
}

TEST_F(RunnerProcess, TheRunnerItselfHoldsNoGame) {
  expect_failure(run(VEXLOR_RUNNER_PATH, {"--headless"}), "Error: Not a valid game file.");
}

TEST_F(RunnerProcess, TempdirTxtBesideTheRunnerNamesTheBase) {
  const fs::path bin = scratch_ / "bin";
  fs::create_directories(bin);
  const fs::path runner = bin / "vexlor-runner";
  // tempdir.txt is looked up beside the executable, so the runner is copied to a folder where the
  // test can put one.
  fs::copy_file(VEXLOR_RUNNER_PATH, runner);
  const fs::path base = scratch_ / "custom" / "base";
  // The line ending must not become part of the path, or the check for the base folder below would
  // fail.
  const std::string config = base.string() + "\r\n";
  write_file(bin / "tempdir.txt", Bytes(config.begin(), config.end()));
  // A broken library name fails after the temporary directory was made.
  CGameData game = minimal_game();
  game.d3dx8_file_name = "";
  write_file(scratch_ / "game.bin", write_game_data(game));
  const RProcessResult r = run(runner.string(), {"--headless", (scratch_ / "game.bin").string()});
  EXPECT_EQ(r.err, "Error: Failed to initialize D3DX.\n");
  EXPECT_TRUE(fs::is_directory(base));  // made, with its parents, for the run
  EXPECT_TRUE(fs::is_empty(base));      // and the run's folder removed again
  expect_temp_removed();

  // A game that plays to its end must leave the base folder empty as well.
  write_file(scratch_ / "good.bin", write_game_data(minimal_game()));
  EXPECT_EQ(run(runner.string(), {"--headless", "--max-steps", "1", (scratch_ / "good.bin").string()}).exit_status,
            0);
  EXPECT_TRUE(fs::is_empty(base));
}

TEST_F(RunnerProcess, CommandLine) {
  const RProcessResult help = run(VEXLOR_RUNNER_PATH, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("Usage: vexlor-runner"), std::string::npos);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  const RProcessResult version = run(VEXLOR_RUNNER_PATH, {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(version.out.rfind("vexlor-runner ", 0), 0u);

  // The test options are accepted; the game plays its five steps and ends.
  write_file(scratch_ / "game.bin", write_game_data(minimal_game()));
  write_file(scratch_ / "in.txt", Bytes{'#', '\n'});
  // Step 3 lies within the five steps, so the screenshot is due before the run ends.
  const RProcessResult with_options =
      run(VEXLOR_RUNNER_PATH, {"--headless", "--max-steps", "5", "--unpaced", "--input", (scratch_ / "in.txt").string(), "--screenshot",
                               "3:" + (scratch_ / "shot.png").string(), (scratch_ / "game.bin").string()});
  EXPECT_EQ(with_options.err, "");
  EXPECT_EQ(with_options.exit_status, 0);
  EXPECT_TRUE(fs::exists(scratch_ / "shot.png"));

  // A missing value, a negative or non-numeric count, a screenshot without number, colon or path,
  // an unknown option and a second game file are each refused with status 2, which keeps them
  // apart from the 1 of a failed load.
  const std::vector<std::vector<std::string>> bad = {
      {"--max-steps"},        {"--max-steps", "-1"}, {"--max-steps", "x"}, {"--screenshot", "3"},
      {"--screenshot", "x:f"}, {"--screenshot", "3:"}, {"--input"},        {"--bogus"},
      {"a.bin", "b.bin"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0]);
    const RProcessResult r = run(VEXLOR_RUNNER_PATH, args);
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_NE(r.err.find("--help"), std::string::npos);
  }
}
