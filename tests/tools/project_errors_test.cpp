// A broken project names the file, line and column of the fault; a minimal one plays.
#include <gtest/gtest.h>

#include <fstream>

#include "game_packer.h"
#include "project_format.h"
#include "project_toml.h"
#include "support/game_process.h"
#include "tools_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Writes small projects into temporary folders, spoils one file in each and checks that the
// reader's message starts with the right file, line and column. The tests share write_minimal,
// which lays down a valid project first, so the replaced file is the only source of the fault. The
// last two tests leave that project intact: one checks the indices and ids the reader gives it,
// the other packs it behind the real runner and plays it headless.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A small project: one room with an instance of one object.
void write_minimal(const fs::path& root) {
  // The names listed here decide which files are read: obj leads to objects/obj.toml and rm to
  // rooms/rm.toml.
  write(root / "game.toml", "[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\"]\n");
  write(root / "objects/obj.toml", "solid = true\n");
  write(root / "rooms/rm.toml", "instances = [{ object = \"obj\", x = 1, y = 2 }]\n");
}

// The file is relative to the project root, and the text replaces the whole file of that name from
// write_minimal.
struct RBrokenCase {
  const char* file;
  const char* text;
  const char* expected;  // the message from its start: file, line, column and text
};

TEST(ProjectErrors, NameFileLineAndFault) {
  // Columns count from 1 and point at the value concerned, even for a bad key: in "fulscreen =
  // true" the key takes columns 1 to 9 and the value starts at 13, hence 2:13. A missing resource
  // file is reported where the list names it, so "obj2" gives 2:19. An event given twice is
  // reported at the second table's header, and type 0 counts as the same event as "create".
  const RBrokenCase cases[] = {
      {"game.toml", "[resources]\nobjects = [\"obj\"\nrooms = [\"rm\"]\n", "game.toml:3:"},
      {"game.toml", "[settings]\nfulscreen = true\n[resources]\nrooms = [\"rm\"]\nobjects = [\"obj\"]\n",
       "game.toml:2:13: unknown key \"fulscreen\""},
      {"game.toml", "[settings]\nfullscreen = 1\n[resources]\nrooms = [\"rm\"]\nobjects = [\"obj\"]\n",
       "game.toml:2:14: expected true or false, found an integer"},
      {"game.toml", "[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\", \"a/b\"]\n",
       "game.toml:3:16: \"a/b\" cannot be a file name"},
      {"game.toml", "[resources]\nobjects = [\"obj\"]\nrooms = [{ name = \"rm\", file = \"../rm\" }]\n",
       "game.toml:3:"},
      {"game.toml", "room_order = []\n[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\"]\n",
       "game.toml:1:14: the room order needs at least one room"},
      {"game.toml", "[resources]\nobjects = [\"obj\", \"obj2\"]\nrooms = [\"rm\"]\n", "game.toml:2:19: missing file"},
      {"game.toml", "[information]\ntext_file = \"../../etc/passwd\"\n[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\"]\n",
       "game.toml:2:13: file names may not leave the project folder"},
      {"game.toml", "[game]\nguid = \"12\"\n[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\"]\n",
       "game.toml:2:8: the guid is 32 hexadecimal digits"},
      {"rooms/rm.toml", "instances = [{ object = \"obj_missing\", x = 1, y = 2 }]\n",
       "rooms/rm.toml:1:25: no object named \"obj_missing\""},
      {"rooms/rm.toml", "width = 12.5\n", "rooms/rm.toml:1:9: expected an integer, found a number"},
      {"objects/obj.toml", "[[events]]\ntype = \"creat\"\n", "objects/obj.toml:2:8: unknown event type \"creat\""},
      {"objects/obj.toml", "[[events]]\ntype = \"create\"\ncode = \"a\"\ncode_file = \"x.vxs\"\n",
       "objects/obj.toml:4:13: give either code or code_file"},
      {"objects/obj.toml", "[[events]]\ntype = \"create\"\ncode_file = \"obj/missing.vxs\"\n",
       "objects/obj/missing.vxs: cannot read the file"},
      {"objects/obj.toml", "[[events]]\ntype = \"create\"\n[[events.actions]]\nkind = \"jump\"\n",
       "objects/obj.toml:4:8: kind is one of"},
      {"objects/obj.toml", "[[events]]\ntype = \"create\"\n[[events]]\ntype = 0\n",
       "objects/obj.toml:3:1: this event is given twice"},
      {"objects/obj.toml", "sprite = \"\\u20AC\\u4E00\"\n", "objects/obj.toml:1:10: character U+4E00 has no 8-bit form"},
  };
  for (const RBrokenCase& c : cases) {
    test::TempFolder folder;
    write_minimal(folder.path());
    // Has to follow write_minimal, which would otherwise put the valid text back.
    write(folder / c.file, c.text);
    const std::string message = test::project_error_of(folder.path());
    // Messages begin with the full path, so the folder is joined in front of the whole expected
    // text, position and wording included.
    const std::string expected = (folder.path() / c.expected).string();
    // Only the start is compared, so a case may stop after the line number, as "game.toml:3:"
    // does, and leave the parser's column and wording open.
    EXPECT_EQ(message.substr(0, expected.size()), expected) << c.file << ": " << c.text;
  }
}

TEST(ProjectErrors, CodeFileWithBadTextNamesItsLine) {
  test::TempFolder folder;
  write_minimal(folder.path());
  // The code_file path is relative to the objects folder, so the code below goes to
  // objects/obj/create.vxs.
  write(folder / "objects/obj.toml", "[[events]]\ntype = \"create\"\ncode_file = \"obj/create.vxs\"\n");
  // The bytes FF and FE cannot occur in UTF-8. They stand on the second line, and the message
  // gives that line without a column.
  write(folder / "objects/obj/create.vxs", "x = 1;\ny = \"\xff\xfe\";\n");
  EXPECT_EQ(test::project_error_of(folder.path()), (folder / "objects/obj/create.vxs").string() + ":2: invalid UTF-8");
}

// The manifest gives neither a room order nor an instance id: the order falls back to the listed
// room, and the first instance gets 100001, which is also recorded as the last id used.
TEST(ProjectErrors, MinimalProjectReads) {
  test::TempFolder folder;
  write_minimal(folder.path());
  const CGameData game = read_project(folder.path());
  EXPECT_EQ(game.resources.room_order, std::vector<std::int32_t>{0});
  EXPECT_EQ(game.resources.rooms.get(0)->instances.at(0).object_index, 0);
  EXPECT_EQ(game.resources.rooms.get(0)->instances.at(0).id, 100001);
  EXPECT_EQ(game.resources.room_last_instance_id, 100001);
}

// A project that does not name the runner's utility library still gives a game that
// loads and plays (the runner refuses a game whose library name is empty).
TEST(ProjectErrors, MinimalProjectPlays) {
  test::TempFolder folder;
  write_minimal(folder.path() / "project");
  CGameData game = read_project(folder.path() / "project");
  write_game_executable(folder.path() / "game", VEXLOR_RUNNER_PATH, pack_game_data(game));
  // The work folder need not exist, as starting the process creates it. The wait for the runner
  // has no time limit, so the step limit matters: the game has no end of its own.
  const auto run = vx::testing::run_game(folder.path() / "game", folder.path() / "work", {"--unpaced", "--max-steps", "2"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  // Message boxes are also written to stderr, so an empty text shows that none came up during the
  // run.
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vx
