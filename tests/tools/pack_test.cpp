// vexlor-pack run as a program, and the game builder that tests use to make games.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "action_forms.h"
#include "game_builder.h"
#include "game_packer.h"
#include "project_files.h"
#include "project_format.h"
#include "tools_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Runs the packer through the shell as a separate program and checks its exit status, its merged
// output and the files it leaves, then checks games put together in code with GameBuilder. The
// packer tests work in a temporary folder of their own and compare decoded games with
// first_difference, which gives an empty string when two games agree. The builder tests describe a
// game by names, build it, read the result back and check which index each name became. A status
// of -1 stands for a run that could not be started or did not exit normally.
struct RRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// The arguments reach the shell as they are, so a path in them has to go through quoted first.
RRun run_pack(const std::string& arguments) {
  RRun run;
  FILE* pipe = popen((std::string(VEXLOR_PACK_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // This comes after the pipe is read to its end: closing it earlier could end a child that is
  // still writing with SIGPIPE. The result is a wait status, from which the exit code still has to
  // be taken.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Keeps the shell from splitting a path at spaces or expanding it; the path must not hold a single
// quote itself.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(PackCommand, BuildsARunnerCopyWithTheDataAtTheSearchedPosition) {
  test::TempFolder folder;
  const fs::path game = folder / "game";
  const RRun run = run_pack("--runner " + quoted(VEXLOR_RUNNER_PATH) + " " + quoted(test::sample_project()) + " " +
                            quoted(game));
  ASSERT_EQ(run.status, 0) << run.output;
  const Bytes runner = read_whole_file(VEXLOR_RUNNER_PATH);
  const Bytes file = read_whole_file(game);
  // Stops the test on a short file, because the std::equal below reads runner.size() bytes from it
  // without knowing where it ends.
  ASSERT_GT(file.size(), runner.size());
  EXPECT_TRUE(std::equal(runner.begin(), runner.end(), file.begin()));
  // The data starts at the first position of the series at or after the runner's end.
  std::size_t expected = kGameDataStart;
  while (expected < runner.size()) expected += kGameDataStep;
  // The loop stops at equality, so when the runner's size is itself a position of the series, the
  // data follows the runner with no gap.
  EXPECT_EQ(locate_game_data(file), std::optional<std::size_t>(expected));
  EXPECT_TRUE((fs::status(game).permissions() & fs::perms::owner_exec) != fs::perms::none);
  CGameData project = read_project(test::sample_project());
  EXPECT_EQ(test::first_difference(project, read_game_file(game)), "");
}

// With --data there is no runner in front, so the data is found at position 0.
TEST(PackCommand, DataOnlyAndUnpackRoundTrip) {
  test::TempFolder folder;
  ASSERT_EQ(run_pack("--data " + quoted(test::sample_project()) + " " + quoted(folder / "game.dat")).status, 0);
  const Bytes data = read_whole_file(folder / "game.dat");
  EXPECT_EQ(locate_game_data(data), std::optional<std::size_t>(0));
  const RRun unpack = run_pack("unpack " + quoted(folder / "game.dat") + " " + quoted(folder / "project"));
  ASSERT_EQ(unpack.status, 0) << unpack.output;
  EXPECT_TRUE(fs::exists(folder / "project/game.toml"));
  ASSERT_EQ(run_pack("--data " + quoted(folder / "project") + " " + quoted(folder / "again.dat")).status, 0);
  // The two packs are compared after decoding, so the test asks for equal games, not for equal
  // bytes.
  EXPECT_EQ(test::first_difference(test::read_back(data), test::read_back(read_whole_file(folder / "again.dat"))), "");
}

// Status 1 means that the input could not be used, status 2 that the command line itself was
// wrong.
TEST(PackCommand, ReportsErrorsWithNonZeroStatus) {
  test::TempFolder folder;
  fs::create_directories(folder / "broken");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // packer starts.
  std::ofstream(folder / "broken/game.toml") << "[resources]\nrooms = [\"rm\"\n";
  struct RCase {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {quoted(folder / "broken") + " " + quoted(folder / "out"), 1, "game.toml:2:15: Error while parsing array"},
      {"unpack " + quoted(folder / "broken/game.toml") + " " + quoted(folder / "p"), 1, "no game data found"},
      {"--data " + quoted(folder / "missing") + " " + quoted(folder / "out"), 1, "cannot read the file"},
      {"--frobnicate a b", 2, "unknown option --frobnicate"},
      {"only-one", 2, "give a project folder and an output file"},
      {"", 2, "Usage:"},
  };
  for (const RCase& c : cases) {
    const RRun run = run_pack(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
  }
  // The cases that name this path as output all fail, and a failed run must leave no file behind.
  EXPECT_FALSE(fs::exists(folder / "out"));
  const RRun help = run_pack("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("vexlor-pack unpack GAME DIR"), std::string::npos);
}

// The room places obj_a and obj_b before either is added, so names are resolved in build, not when
// they are given. Indices follow the order of adding: obj_a becomes 0 and obj_b 1.
TEST(GameBuilder, BuildsAGameInAFewLines) {
  GameBuilder b;
  b.add_room("rm").instance("obj_a", 10, 20).instance("obj_b", 30, 40, "speed = 2;");
  b.add_object("obj_a").sprite("spr").event(kEventCreate).code("x = 1;").event(kEventStep, 2).code("y += 1;");
  b.add_object("obj_b").parent("obj_a").collision("obj_a").code("instance_destroy();", -2);
  b.add_sprite("spr", 4, 2, 0xFF00FF00, 2, 1, 1);
  b.add_timeline("tl").moment(5).code("a = 1;");
  b.add_script("scr", "return argument0;");
  const CGameData game = test::read_back(b.build());
  const CGameResources& r = game.resources;
  EXPECT_EQ(r.room_order, std::vector<std::int32_t>{0});
  const CRoom& room = *r.rooms.get(0);
  ASSERT_EQ(room.instances.size(), 2u);
  EXPECT_EQ(room.instances[0].object_index, 0);
  EXPECT_EQ(room.instances[1].object_index, 1);
  EXPECT_EQ(room.instances[1].id, 100002);
  EXPECT_EQ(room.instances[1].creation_code, "speed = 2;");
  EXPECT_EQ(r.room_last_instance_id, 100002);
  const CObject& a = *r.objects.get(0);
  EXPECT_EQ(a.sprite, 0);
  EXPECT_EQ(a.get_event(kEventCreate, 0)->actions.at(0), code_action("x = 1;"));
  EXPECT_EQ(a.get_event(kEventStep, 2)->actions.at(0), code_action("y += 1;"));
  const CObject& other = *r.objects.get(1);
  EXPECT_EQ(other.parent, 0);
  // A collision event is filed under the index of the other object, here 0 for obj_a. A null
  // result must stop the test, since the next line dereferences it.
  ASSERT_NE(other.get_event(kEventCollision, 0), nullptr);
  EXPECT_EQ(other.get_event(kEventCollision, 0)->actions.at(0).applies_to, -2);
  EXPECT_EQ(r.timelines.get(0)->moments.at(0).step, 5);
  EXPECT_EQ(r.scripts.get(0)->source, "return argument0;");
}

TEST(GameBuilder, UnknownNamesAndEmptyGamesAreRefused) {
  GameBuilder unknown;
  // This stands outside EXPECT_THROW: naming a missing object is accepted here and refused only by
  // build.
  unknown.add_room("rm").instance("obj_missing", 0, 0);
  EXPECT_THROW(unknown.build(), std::invalid_argument);
  GameBuilder empty;
  EXPECT_THROW(empty.build(), std::invalid_argument);
}

TEST(GameBuilder, WritesARunnableGameAndAProjectThatReadsBackEqual) {
  GameBuilder b;
  // Leaves index 0 unused, so obj gets index 1 and the game has a gap that has to survive both
  // packing and the project folder.
  b.skip_object();
  b.add_object("obj").event(kEventDraw).code("draw_text(0, 0, \"hi\");");
  b.add_room("first");
  b.add_room("second");
  // The rooms keep the indices of their adding, first 0 and second 1; only the playing order
  // changes, which gives {1, 0} below.
  b.room_order({"second", "first"});
  b.add_background("bg", 3, 3, 0xFF0000FF);
  b.add_sound("snd", {'R', 'I', 'F', 'F'});
  b.add_path("pth", {{0, 0, 100}, {10, 0, 50}}, true, false);
  b.add_trigger("tr", "return true;", 2, "tr_const");
  b.add_constant("C", "1");
  b.add_init_code("global.g = 1;");
  test::TempFolder folder;
  b.write_game(folder / "game", VEXLOR_RUNNER_PATH);
  const CGameData game = read_game_file(folder / "game");
  EXPECT_EQ(game.resources.room_order, (std::vector<std::int32_t>{1, 0}));
  EXPECT_FALSE(game.resources.objects.exists(0));
  write_project(game, folder / "project");
  EXPECT_EQ(test::first_difference(game, read_project(folder / "project")), "");
}

}  // namespace
}  // namespace vx
