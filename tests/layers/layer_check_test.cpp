// The layers of src/ hold: every #include follows an arrow of src/layers.txt, the arrows
// have no cycle, the platform's system headers stay in platform/, and the script core
// links nothing but the base.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layer_rules.h"
#include "support/scratch_dir.h"

namespace vx::testing {
namespace {

namespace fs = std::filesystem;

// Holds the source tree and the build to the arrows in layers.txt. The table is read into a map
// from a folder to the folders it may include, plus a list of errors; layer_violations then checks
// the files of a tree against that map. Some tests run on the real src/, others on a scratch tree
// with a small table, which shows that the checker does report what it should. The last test
// compares the libraries the build links with the same arrows.
const fs::path kSource = fs::path(VEXLOR_SOURCE_DIR) / "src";

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(Layers, TheTableReadsWholeAndNamesOnlyFoldersOfSrc) {
  const RLayerTable table = read_layer_table(kSource / "layers.txt");
  EXPECT_TRUE(table.errors.empty()) << joined(table.errors);
  for (const auto& [from, targets] : table.allowed) {
    EXPECT_TRUE(fs::is_directory(kSource / from)) << from;
    for (const std::string& to : targets) EXPECT_TRUE(fs::is_directory(kSource / to)) << from << " -> " << to;
  }
  // The bottom layers include nothing else.
  EXPECT_EQ(table.allowed.count("base"), 0u);
  // A folder without outgoing arrows has no key in the map at all, so absence is what marks a
  // bottom layer.
  EXPECT_EQ(table.allowed.count("platform"), 0u);
  EXPECT_EQ(table.allowed.at("script"), (std::set<std::string>{"base"}));
}

TEST(Layers, TheArrowsPointDownOnly) {
  const RLayerTable table = read_layer_table(kSource / "layers.txt");
  // A depth-first walk: reaching a folder that is still on the path is a cycle.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    if (auto it = table.allowed.find(folder); it != table.allowed.end())
      for (const std::string& to : it->second) {
        // A folder in state 1 is reported but not entered again, so the walk ends even when there
        // is a cycle.
        if (state[to] == 1) ADD_FAILURE() << "a cycle through " << to << " after " << ::testing::PrintToString(path);
        if (state[to] == 0) visit(to);
      }
    path.pop_back();
    // Marked done only after all its targets. With world -> script -> base and world -> base, the
    // second arrival at base finds 2 and is no cycle.
    state[folder] = 2;
  };
  // Each folder with arrows is tried as a start, since one walk need not reach them all.
  for (const auto& entry : table.allowed)
    if (state[entry.first] == 0) visit(entry.first);
}

TEST(Layers, EveryIncludeOfSrcFollowsTheArrows) {
  const RLayerTable table = read_layer_table(kSource / "layers.txt");
  const std::vector<std::string> violations = layer_violations(kSource, table);
  EXPECT_TRUE(violations.empty()) << "add the arrow to src/layers.txt with its reason, or move the code:\n"
                                  << joined(violations);
}

// A small tree of src/ with one file, checked against a small table.
TEST(Layers, ForbiddenIncludesAreCaught) {
  struct Case {
    const char* file;     // path inside the tree
    const char* include;  // the line
    const char* found;    // a piece of the violation; "" when it is allowed
  };
  // Covered besides plain arrows: a folder including itself needs no arrow, a file in a subfolder
  // counts for its top folder, spaces around "#" do not hide an include, and a commented one is
  // ignored.
  const Case cases[] = {
      {"script/code.cpp", "#include \"base/stream.h\"", ""},
      {"script/code.cpp", "#include \"script/other.h\"", ""},
      {"script/code.cpp", "#include \"world/instance.h\"", "script -> world is not an arrow"},
      {"base/stream.cpp", "#include \"script/value.h\"", "base -> script is not an arrow"},
      {"world/deep/room.cpp", "  #  include \"graphics/sprite.h\"", "world -> graphics is not an arrow"},
      {"script/code.cpp", "#include \"nowhere/thing.h\"", "no folder of src/"},
      {"script/code.h", "#include <SDL2/SDL.h>", "system header of the platform"},
      {"world/input.cpp", "#include <X11/Xlib.h>", "system header of the platform"},
      {"world/room.cpp", "#include <GL/gl.h>", "system header of the platform"},
      {"platform/window.cpp", "#include <SDL2/SDL.h>", ""},
      {"script/code.cpp", "#include <string>", ""},
      {"script/code.cpp", "// #include \"world/instance.h\" in a comment", ""},
  };
  ScratchDir dir("layers");
  const fs::path src = dir.path() / "src";
  // The folders must exist even when empty, because a target such as "nowhere" is reported as no
  // folder of src/ instead of as a missing arrow.
  for (const char* folder : {"base", "script", "world", "graphics", "platform"}) fs::create_directories(src / folder);
  // The temporary stream closes at the end of the statement, so the table is on disk before it is
  // read.
  std::ofstream(dir.path() / "layers.txt") << "# a table\nscript -> base: reason\nworld -> script: reason\n";
  const RLayerTable table = read_layer_table(dir.path() / "layers.txt");
  ASSERT_TRUE(table.errors.empty()) << joined(table.errors);
  for (const Case& c : cases) {
    const fs::path file = src / c.file;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "// a file\n" << c.include << "\n";
    const std::vector<std::string> found = layer_violations(src, table);
    if (*c.found == '\0') {
      EXPECT_TRUE(found.empty()) << c.file << ": " << c.include << "\n" << joined(found);
    } else {
      // Must stop here on a mismatch, because found[0] is read next.
      ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.include << "\n" << joined(found);
      EXPECT_NE(found[0].find(c.found), std::string::npos) << found[0];
      // rfind with position 0 tests for a prefix. The include is the second line of the written
      // file, so a message starts like "script/code.cpp:2: ".
      EXPECT_EQ(found[0].rfind(fs::path(c.file).string() + ":2: ", 0), 0u) << found[0];
    }
    // Removed so that the next case sees only its own file and the count of one violation holds.
    fs::remove(file);
  }
}

TEST(Layers, ATableLineWithoutItsReasonIsAnError) {
  ScratchDir dir("layers_table");
  // Only the first line is valid: the second has no reason, and the third lacks the spaces around
  // its arrow.
  std::ofstream(dir.path() / "layers.txt") << "script -> base: reason\nworld -> script\nworld->graphics: reason\n";
  const RLayerTable table = read_layer_table(dir.path() / "layers.txt");
  EXPECT_EQ(table.errors.size(), 2u) << joined(table.errors);
  EXPECT_EQ(table.allowed.size(), 1u);
}

// What the build links each layer's library with (written by CMake).
std::map<std::string, std::vector<std::string>> layer_links() {
  std::map<std::string, std::vector<std::string>> links;
  // If the file cannot be opened the loop never runs and the map stays empty, which the caller's
  // ASSERT reports.
  std::ifstream in(fs::path(VEXLOR_BINARY_DIR) / "layer_links.txt");
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // The entry is created even when nothing follows the colon, so a library without links is
    // still listed.
    std::vector<std::string>& to = links[line.substr(0, colon)];
    std::istringstream rest(line.substr(colon + 1));
    for (std::string item; rest >> item;) to.push_back(item);
  }
  return links;
}

TEST(Layers, TheScriptCoreLinksNothingButTheBase) {
  const auto links = layer_links();
  // Stops the test before at() would throw on a missing entry.
  ASSERT_TRUE(links.count("vexlor_script")) << "layer_links.txt is missing";
  EXPECT_EQ(links.at("vexlor_script"), (std::vector<std::string>{"vexlor_base"}));
  EXPECT_EQ(links.at("vexlor_base"), (std::vector<std::string>{"ZLIB::ZLIB"}));
  // Every other layer links layers only along the arrows of the table.
  const RLayerTable table = read_layer_table(kSource / "layers.txt");
  for (const auto& [library, linked] : links)
    for (const std::string& to : linked) {
      // Outside libraries such as ZLIB::ZLIB are no layers and have no arrow to follow.
      if (to.rfind("vexlor_", 0) != 0) continue;
      // The prefix "vexlor_" is 7 characters long, so "vexlor_script" becomes the folder "script".
      const std::string from_folder = library.substr(7), to_folder = to.substr(7);
      const auto allowed = table.allowed.find(from_folder);
      EXPECT_TRUE(allowed != table.allowed.end() && allowed->second.count(to_folder)) << library << " links " << to;
    }
}

}  // namespace
}  // namespace vx::testing
