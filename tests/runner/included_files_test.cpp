// Included files: exported by kind into the temporary directory, the current directory
// or their folder, kept or replaced, dropped after export, refused in secure mode or
// when their name would leave the folder, removed at game end, and the three functions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/game_settings.h"
#include "base/temp_directory.h"
#include "runner/included_files.h"
#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The record looks freshly loaded: stored, with size equal to the length of data. Overwrite, free
// after export, remove at game end and the export folder keep the defaults of CDataFile, and the
// tests lean on those: no overwriting, data freed after export, file removed at game end.
CDataFile data_file(std::string name, std::int32_t kind, std::string content = "data") {
  CDataFile f;
  f.name = std::move(name);
  f.export_kind = kind;
  f.stored = f.data_included = true;
  f.data.assign(content.begin(), content.end());
  f.size = static_cast<std::int32_t>(f.data.size());
  return f;
}

// Each test works inside its own scratch directory: plain relative names land in dir/cwd,
// temporary files below dir/tmp, and a name that climbs one folder out of the current directory
// lands in dir itself, where the tests look for escapes.
class IncludedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the error hook is installed, because that lambda captures nothing and finds the
    // fixture through this pointer.
    current = this;
    // The current directory belongs to the whole process, so it is saved before the change and
    // restored in TearDown. It must also precede the ASSERT below: when SetUp fails, gtest skips
    // the test body but still runs TearDown.
    old_cwd = fs::current_path();
    fs::create_directories(dir / "cwd");
    fs::current_path(dir / "cwd");
    temp_directory().seed(7);
    ASSERT_FALSE(temp_directory().make_in((dir / "tmp").string()).empty());
    // The reset comes before the functions are registered and the error hook is set, so that it
    // cannot undo either.
    reset_script_host();
    register_all_functions();
    script_host().report_error = [](std::string_view message, bool) { current->reports.emplace_back(message); };
    secure_mode = false;
    game_data().resources.included_files.clear();
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    game_data().resources.included_files.clear();
    secure_mode = false;
    reset_script_host();
    current = nullptr;
  }
  std::vector<CDataFile>& files() { return game_data().resources.included_files; }
  fs::path temp() const { return temp_directory().path(); }
  // Looks the function up by name and calls it with no self or other instance, as the functions
  // under test need none. The name must be a registered one.
  RValue call(const std::string& name, std::vector<RValue> arguments) {
    // The array has 16 slots and the loop does not check, so a test may pass at most 16 arguments.
    RValue args[16], result;
    for (std::size_t i = 0; i < arguments.size(); ++i) args[i] = arguments[i];
    call_builtin_function(find_builtin_function(name), nullptr, nullptr, static_cast<int>(arguments.size()), args,
                          result);
    return result;
  }

  vx::testing::ScratchDir dir{"vx_included"};
  fs::path old_cwd;
  std::vector<std::string> reports;
  static inline IncludedFiles* current = nullptr;
};

TEST_F(IncludedFiles, EachKindExportsToItsPlace) {
  files() = {data_file("none.txt", 0), data_file("temp.txt", 1), data_file("here.txt", 2),
             data_file("folder.txt", 3), data_file("odd.txt", 7)};
  // Neither out nor deeper exists yet, and the path mixes separators: the export has to accept
  // backslashes and create both levels for folder.txt to be found below.
  files()[3].export_folder = (dir / "out").string() + "\\deeper\\";
  files()[0].free_after_export = files()[2].free_after_export = false;
  // Kind 0 and the unknown kind 7 write nothing, yet they do not turn the overall result to false.
  EXPECT_TRUE(export_all_included_files());
  EXPECT_EQ(vx::testing::read_text(temp() / "temp.txt"), "data");
  EXPECT_EQ(vx::testing::read_text("here.txt"), "data");
  EXPECT_EQ(vx::testing::read_text(dir / "out" / "deeper" / "folder.txt"), "data");
  EXPECT_FALSE(fs::exists("none.txt"));
  // Kind 0 keeps its data; the others drop it when free after export is set, even an
  // unknown kind that wrote nothing.
  EXPECT_TRUE(files()[0].stored);
  EXPECT_FALSE(files()[1].stored);
  EXPECT_TRUE(files()[1].data.empty());
  EXPECT_TRUE(files()[2].stored);
  EXPECT_FALSE(files()[4].stored);
  EXPECT_TRUE(reports.empty());
  // Exported and freed: a second export has nothing to write.
  EXPECT_EQ(call("export_include_file", {RValue("temp.txt")}).real, 0);
  // The record of kind 0 still has its data, so asking for it by name succeeds even though
  // exporting everything passed it over.
  EXPECT_EQ(call("export_include_file", {RValue("none.txt")}).real, 1);
}

TEST_F(IncludedFiles, OverwriteDecidesAboutAnExistingFile) {
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so the old
  // text is on disk before the export looks for it.
  std::ofstream("kept.txt") << "old";
  std::ofstream("replaced.txt") << "old";
  files() = {data_file("kept.txt", 2), data_file("replaced.txt", 2)};
  files()[1].overwrite = true;
  // Keeping the existing file counts as a failed export, so the caller can tell that its data was
  // not written.
  EXPECT_FALSE(included_file_export(files()[0]));
  EXPECT_TRUE(included_file_export(files()[1]));
  EXPECT_EQ(vx::testing::read_text("kept.txt"), "old");
  EXPECT_EQ(vx::testing::read_text("replaced.txt"), "data");
}

TEST_F(IncludedFiles, NamesThatLeaveTheirFolderAreRefused) {
  struct Case {
    const char* name;
    bool stays;
  };
  // What counts is the depth reached on the way: a/../../x goes down to 1, back to 0, then to -1
  // and so leaves. Two dots inside a longer name, as in dots..txt, are ordinary characters.
  const Case cases[] = {{"plain.txt", true},    {"sub\\inner.txt", true}, {"..\\x.txt", false},
                        {"a/../../x", false},   {"/etc/x", false},         {"\\x", false},
                        {"C:\\x.txt", false},   {"", false},               {"..", false},
                        {"dots..txt", true}};
  for (const Case& c : cases) EXPECT_EQ(stays_in_folder(c.name), c.stays) << c.name;
  files() = {data_file("..\\escaped.txt", 1), data_file("../escaped.txt", 2)};
  EXPECT_FALSE(included_file_export(files()[0]));
  EXPECT_FALSE(included_file_export(files()[1]));
  // These are the places the two names would have reached: one level above the temporary
  // directory, and one level above the current directory.
  EXPECT_FALSE(fs::exists(dir / "tmp" / "escaped.txt"));
  EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
}

TEST_F(IncludedFiles, SecureModeRefusesFoldersAndSkipsTheirRemoval) {
  secure_mode = true;
  // This file has a record of kind 3 below but is never exported here, so its survival shows that
  // the removal skipped it, not that there was nothing to delete.
  std::ofstream("earlier.txt") << "from an earlier run";
  files() = {data_file("sub/x.txt", 2), data_file("folder.txt", 3), data_file("earlier.txt", 3),
             data_file("temp.txt", 1)};
  // The folder is the current directory, which exists, so a missing folder cannot be the cause of
  // the refusal.
  files()[1].export_folder = files()[2].export_folder = ".";
  // The name sub/x.txt stays inside its folder and would pass the name check; in secure mode the
  // folder part alone is enough to refuse it.
  EXPECT_FALSE(included_file_export(files()[0]));
  EXPECT_FALSE(included_file_export(files()[1]));
  EXPECT_TRUE(included_file_export(files()[3]));
  EXPECT_EQ(reports, (std::vector<std::string>{"In secure mode you cannot export a data file to sub/x.txt",
                                               "In secure mode you cannot export a data file to an indicated directory."}));
  EXPECT_TRUE(files()[1].stored);  // refused before any write: the data stays
  EXPECT_EQ(call("export_include_file_location", {RValue("temp.txt"), RValue("elsewhere.txt")}).real, 0);
  // A result of 0 could have other causes, so the message is what proves that secure mode refused
  // the call.
  EXPECT_EQ(reports.back(), "In secure mode you cannot export a file to a location.");
  remove_included_files();
  EXPECT_TRUE(fs::exists("earlier.txt"));  // kind 3 is not removed in secure mode
  EXPECT_FALSE(fs::exists(temp() / "temp.txt"));
}

TEST_F(IncludedFiles, RemovalAtGameEndDeletesWhatIsMarked) {
  files() = {data_file("a.txt", 2), data_file("b.txt", 2), data_file("c.txt", 1), data_file("d.txt", 3)};
  // With the mark cleared, b.txt is the one exported file that must outlive the removal.
  files()[1].remove_at_game_end = false;
  files()[3].export_folder = "sub";
  export_all_included_files();
  ASSERT_TRUE(fs::exists("sub/d.txt"));
  std::ofstream("../outside.txt") << "never touched";
  // The exports have already dropped the data of a.txt, c.txt and d.txt, so the removal has to
  // work from the name, kind and folder in each record and not from stored data.
  remove_included_files();
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_TRUE(fs::exists("b.txt"));
  EXPECT_FALSE(fs::exists(temp() / "c.txt"));
  EXPECT_FALSE(fs::exists("sub/d.txt"));
  EXPECT_TRUE(fs::exists(dir / "outside.txt"));
}

TEST_F(IncludedFiles, TheFunctions) {
  files() = {data_file("level.txt", 0, "level one")};
  // The folder does not exist yet: the write fails.
  EXPECT_EQ(call("export_include_file_location", {RValue("level.txt"), RValue("copy\\level.txt")}).real, 0);
  // Unlike an export of kind 3, the function does not create the folder, so the same call succeeds
  // once the folder is there.
  fs::create_directories("copy");
  EXPECT_EQ(call("export_include_file_location", {RValue("level.txt"), RValue("copy\\level.txt")}).real, 1);
  EXPECT_EQ(vx::testing::read_text("copy/level.txt"), "level one");
  call("export_include_file", {RValue("missing.txt")});
  call("export_include_file_location", {RValue("Level.txt"), RValue("x")});  // names are case-sensitive
  call("discard_include_file", {RValue("missing.txt")});
  EXPECT_EQ(reports, (std::vector<std::string>{"Trying to export non-existing file.",
                                               "Trying to export non-existing file.",
                                               "Trying to discard non-existing file."}));
  // Discarding clears the stored flag but leaves the record in the list, so index 0 stays valid
  // and the export that follows returns 0.
  call("discard_include_file", {RValue("level.txt")});
  EXPECT_FALSE(files()[0].stored);
  EXPECT_EQ(call("export_include_file", {RValue("level.txt")}).real, 0);
}

}  // namespace
