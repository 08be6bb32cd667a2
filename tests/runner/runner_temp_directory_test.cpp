/*
 * Exercises CTempDirectory on the real file system: choosing a base folder, creating a numbered
 * folder below it, naming files inside and removing the tree. The fixture gives each test its own
 * scratch folder with a runner subfolder, where a test may place tempdir.txt, and clears TMPDIR
 * for the duration. Tests of base selection go through base_folder or create, while the others
 * call make_in to place the folder directly in the scratch area.
 */
#include "base/temp_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as written, and the stream closes on return, so the text is on disk
// before the code under test reads it.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A scratch folder per test, and $TMPDIR set aside so the base rules are known.
class TempDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scratch_ / "runner");
    // Copied into a string before unsetenv, because the pointer from getenv need not stay valid
    // once the environment changes.
    if (const char* t = std::getenv("TMPDIR")) saved_tmpdir_ = t;
    unsetenv("TMPDIR");
  }
  void TearDown() override {
    // An empty string stands for "was not set", so a TMPDIR that was set but empty comes back as
    // unset.
    if (saved_tmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    }
  }
  std::string runner_folder() const { return (scratch_ / "runner").string(); }

  vx::testing::ScratchDir scratch_{"vx_tempdir"};
  std::string saved_tmpdir_;
};

}  // namespace

TEST_F(TempDirectoryTest, BaseComesFromTempdirTxtThenTmpdirThenTmp) {
  EXPECT_EQ(CTempDirectory::base_folder(runner_folder()), "/tmp");
  setenv("TMPDIR", "/var/tmp/x", 1);
  EXPECT_EQ(CTempDirectory::base_folder(runner_folder()), "/var/tmp/x");
  setenv("TMPDIR", "", 1);  // set but empty counts as unset
  EXPECT_EQ(CTempDirectory::base_folder(runner_folder()), "/tmp");
  setenv("TMPDIR", "/var/tmp/x", 1);
  // TMPDIR is still set here, so this shows the file taking precedence. Only the first line
  // counts, without its carriage return.
  write_file(scratch_ / "runner" / "tempdir.txt", "/srv/games/tmp\r\nsecond line\r\n");
  EXPECT_EQ(CTempDirectory::base_folder(runner_folder()), "/srv/games/tmp");
}

TEST_F(TempDirectoryTest, CreatesANumberedFolderUnderTheConfiguredBase) {
  const fs::path base = scratch_ / "deep" / "base";  // parents are created too
  write_file(scratch_ / "runner" / "tempdir.txt", base.string() + "\n");
  CTempDirectory dir;
  ASSERT_TRUE(dir.create(runner_folder()));
  EXPECT_EQ(fs::path(dir.path()).parent_path(), base);
  const std::string name = fs::path(dir.path()).filename().string();
  ASSERT_EQ(name.rfind("vxr_ttt_", 0), 0u);
  // The prefix is 8 characters long, so "vxr_ttt_42" leaves "42".
  const int number = std::stoi(name.substr(8));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 99999);
  EXPECT_TRUE(fs::is_directory(dir.path()));
  dir.remove();
  EXPECT_FALSE(fs::exists(dir.path()));
  EXPECT_TRUE(fs::is_directory(base));
}

TEST_F(TempDirectoryTest, AnUnusableBaseFallsBackToTmp) {
  write_file(scratch_ / "file", "x");
  // A regular file cannot have children, so this base can be neither found nor created. The text
  // also ends without a newline.
  write_file(scratch_ / "runner" / "tempdir.txt", (scratch_ / "file" / "below").string());
  CTempDirectory dir;
  ASSERT_TRUE(dir.create(runner_folder()));
  EXPECT_EQ(fs::path(dir.path()).parent_path(), fs::path("/tmp"));
  dir.remove();
}

TEST_F(TempDirectoryTest, TwoRunsPickingTheSameNumberGetDifferentFolders) {
  CTempDirectory first, second;
  first.seed(7);
  second.seed(7);  // the same sequence: the second must re-pick
  // This folder must still exist when the second object draws the same number, otherwise there is
  // no collision to resolve.
  const std::string a = first.make_in(scratch_.path().string());
  const std::string b = second.make_in(scratch_.path().string());
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::is_directory(a));
  EXPECT_TRUE(fs::is_directory(b));
}

TEST_F(TempDirectoryTest, RemovalStaysInsideItself) {
  CTempDirectory dir;
  ASSERT_FALSE(dir.make_in(scratch_.path().string()).empty());
  const fs::path root = dir.path();
  // Contents: nested folders and files, and links that lead outside.
  fs::create_directories(root / "a" / "b");
  write_file(root / "a" / "b" / "f.txt", "x");
  write_file(root / "lib.dll", "x");
  const fs::path outside = scratch_ / "outside";
  fs::create_directory(outside);
  write_file(outside / "keep.txt", "keep");
  // A removal that followed links would delete keep.txt through this one.
  fs::create_directory_symlink(outside, root / "link_to_folder");
  fs::create_symlink(outside / "keep.txt", root / "link_to_file");
  // A sibling whose name extends the temporary directory's name.
  const fs::path sibling = root.string() + "9";
  // If root ends in "42", this folder ends in "429", so a plain string prefix test would wrongly
  // take it for part of root.
  fs::create_directory(sibling);
  write_file(sibling / "keep.txt", "keep");

  dir.remove();
  EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(sibling / "keep.txt"));
}

TEST_F(TempDirectoryTest, TempFileNamesAreFreeNamesInside) {
  CTempDirectory dir;
  ASSERT_FALSE(dir.make_in(scratch_.path().string()).empty());
  const std::string name = dir.temp_file_name(".wav");
  const fs::path path(name);
  EXPECT_EQ(path.parent_path(), fs::path(dir.path()));
  EXPECT_EQ(path.extension(), ".wav");
  EXPECT_EQ(path.filename().string()[0], 'a');
  EXPECT_FALSE(fs::exists(path));
  dir.remove();
}
