/*
 * Exercises a store of typed values kept in one file on disk, through its public calls alone. The
 * fixture gives each test a fresh folder and a path in it; a test opens one or two stores on that
 * path, writes under a root, key and name, and reads back through the typed calls, which answer
 * with an empty optional when there is nothing of that type. Closing and reopening, or opening two
 * stores at once, shows what has really reached the file. The last two tests need no store and
 * check the static path and key helpers.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

constexpr auto kUser = RegistryRoot::current_user;

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Must stay above path_: members are initialised in order of declaration, and path_ is built
  // from this folder.
  vx::testing::ScratchDir dir_{"vx_registry"};
  // No test here creates the "sub" folder, so a successful open also shows that a missing parent
  // folder is no obstacle.
  std::string path_ = (dir_ / "sub" / "registry.sqlite").string();
};

}  // namespace

TEST_F(RegistryStoreTest, ValuesPersistAcrossReopenWithTheirType) {
  {
    // The inner scope destroys this store before the second one opens the same path, so the reads
    // below cannot come from its memory.
    CRegistryStore store(path_);
    ASSERT_TRUE(store.ok());
    EXPECT_TRUE(store.write_value(kUser, "\\Software\\Vexlor\\42", "name", std::string("ada")));
    EXPECT_TRUE(store.write_value(kUser, "\\Software\\Vexlor\\42", "score", 12.5));
    EXPECT_TRUE(store.write_value(kUser, "\\Software\\Vexlor\\42", "empty", std::string()));
  }
  CRegistryStore store(path_);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(store.read_string(kUser, "\\Software\\Vexlor\\42", "name"), "ada");
  EXPECT_EQ(store.read_number(kUser, "\\Software\\Vexlor\\42", "score"), 12.5);
  // An empty string is a stored value: it reads as an optional holding "", not as the nullopt of a
  // missing one.
  EXPECT_EQ(store.read_string(kUser, "\\Software\\Vexlor\\42", "empty"), "");
  // The other type reads as nothing, though the value exists.
  EXPECT_EQ(store.read_number(kUser, "\\Software\\Vexlor\\42", "name"), std::nullopt);
  // Types are not converted in either direction: 12.5 is not turned into text, although
  // value_exists still finds it.
  EXPECT_EQ(store.read_string(kUser, "\\Software\\Vexlor\\42", "score"), std::nullopt);
  EXPECT_TRUE(store.value_exists(kUser, "\\Software\\Vexlor\\42", "score"));
  EXPECT_FALSE(store.value_exists(kUser, "\\Software\\Vexlor\\42", "missing"));
  // Overwriting may change the type.
  EXPECT_TRUE(store.write_value(kUser, "\\Software\\Vexlor\\42", "name", 3.0));
  EXPECT_EQ(store.read_number(kUser, "\\Software\\Vexlor\\42", "name"), 3.0);
}

TEST_F(RegistryStoreTest, KeysAndNamesIgnoreCaseAndSlashDetails) {
  CRegistryStore store(path_);
  ASSERT_TRUE(store.write_value(kUser, "\\Software\\Vexlor\\Scores\\7", "Rank1", std::string("a")));
  // Three differences at once: no leading backslash, one trailing, and other letter case in both
  // key and name. The next read adds a doubled backslash in the middle.
  EXPECT_EQ(store.read_string(kUser, "software\\VEXLOR\\scores\\7\\", "RANK1"), "a");
  EXPECT_EQ(store.read_string(kUser, "Software\\\\Vexlor\\Scores\\7", "rank1"), "a");
  // One value, whatever the spelling used to write it.
  ASSERT_TRUE(store.write_value(kUser, "SOFTWARE\\vexlor\\SCORES\\7", "rank1", std::string("b")));
  EXPECT_EQ(store.read_string(kUser, "\\Software\\Vexlor\\Scores\\7", "Rank1"), "b");
  // Writing creates every parent key; roots are separate.
  EXPECT_TRUE(store.key_exists(kUser, "\\software"));
  EXPECT_TRUE(store.key_exists(kUser, "\\Software\\Vexlor\\Scores"));
  EXPECT_FALSE(store.key_exists(RegistryRoot::local_machine, "\\Software"));
  EXPECT_FALSE(store.value_exists(RegistryRoot::local_machine, "\\Software\\Vexlor\\Scores\\7", "Rank1"));
  // "Vex" is only the beginning of the name "Vexlor". A key has to match by whole names between
  // backslashes.
  EXPECT_FALSE(store.key_exists(kUser, "\\Software\\Vex"));
}

TEST_F(RegistryStoreTest, DeletingKeysAndValues) {
  CRegistryStore store(path_);
  ASSERT_TRUE(store.write_value(kUser, "A\\B\\C", "x", 1.0));
  ASSERT_TRUE(store.write_value(kUser, "A\\B", "y", 2.0));
  ASSERT_TRUE(store.write_value(kUser, "A\\BC", "z", 3.0));     // shares the prefix "A\B" but is no subkey
  ASSERT_TRUE(store.write_value(kUser, "A\\B_\\D", "w", 4.0));  // a LIKE wildcard in a key name
  // A key without values, so key_exists is the only way to see it. Its name also begins with
  // "A\B", which a deletion by bare prefix would take along.
  ASSERT_TRUE(store.create_key(kUser, "A\\Bx"));

  EXPECT_TRUE(store.delete_value(kUser, "a\\b", "Y"));
  EXPECT_FALSE(store.value_exists(kUser, "A\\B", "y"));
  EXPECT_FALSE(store.delete_value(kUser, "A\\B", "y"));
  EXPECT_TRUE(store.key_exists(kUser, "A\\B"));  // the key stays when its value goes

  // Takes the whole subtree: A\B itself, then A\B\C with its value x. The neighbours A\BC, A\B_
  // and A\Bx must survive.
  EXPECT_TRUE(store.delete_key(kUser, "a\\b"));
  EXPECT_FALSE(store.key_exists(kUser, "A\\B"));
  EXPECT_FALSE(store.key_exists(kUser, "A\\B\\C"));
  EXPECT_FALSE(store.value_exists(kUser, "A\\B\\C", "x"));
  EXPECT_EQ(store.read_number(kUser, "A\\BC", "z"), 3.0);
  EXPECT_EQ(store.read_number(kUser, "A\\B_\\D", "w"), 4.0);
  EXPECT_TRUE(store.key_exists(kUser, "A\\Bx"));
  EXPECT_FALSE(store.delete_key(kUser, "A\\B"));  // already gone
  EXPECT_FALSE(store.delete_key(kUser, ""));      // the root cannot go
}

TEST_F(RegistryStoreTest, TwoConnectionsWriteAtOnce) {
  CRegistryStore first(path_);
  CRegistryStore second(path_);
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  constexpr int kWrites = 200;
  // Each writer spreads 200 values over ten keys, 20 in each, so both threads keep hitting the
  // same keys. The name prefix keeps the values apart: i = 57 gives "a57" or "b57" under
  // \Shared\7. A failed ASSERT_TRUE only returns from this lambda and ends that writer; the other
  // thread and the reads below still run.
  auto writer = [](CRegistryStore& store, const char* name) {
    for (int i = 0; i < kWrites; ++i) {
      ASSERT_TRUE(store.write_value(kUser, "\\Shared\\" + std::to_string(i % 10), name + std::to_string(i),
                                    static_cast<double>(i)));
    }
  };
  // std::thread copies its arguments, so std::ref is needed to hand over the store itself. Each
  // thread keeps to its own connection.
  std::thread a(writer, std::ref(first), "a");
  std::thread b(writer, std::ref(second), "b");
  a.join();
  b.join();
  // Each connection sees every value the other wrote.
  for (int i = 0; i < kWrites; ++i) {
    const std::string key = "\\Shared\\" + std::to_string(i % 10);
    EXPECT_EQ(first.read_number(kUser, key, "b" + std::to_string(i)), static_cast<double>(i));
    EXPECT_EQ(second.read_number(kUser, key, "a" + std::to_string(i)), static_cast<double>(i));
  }
}

TEST_F(RegistryStoreTest, AStoreThatCannotOpenFailsQuietly) {
  // A regular file where the store's folder should be.
  const fs::path blocker = dir_ / "blocker";
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  CRegistryStore store((blocker / "registry.sqlite").string());
  EXPECT_FALSE(store.ok());
  EXPECT_FALSE(store.write_value(kUser, "K", "v", 1.0));
  EXPECT_FALSE(store.create_key(kUser, "K"));
  EXPECT_FALSE(store.key_exists(kUser, "K"));
  // The empty key means the root; even that is reported as missing when the store is not open.
  EXPECT_FALSE(store.key_exists(kUser, ""));
  EXPECT_EQ(store.read_value(kUser, "K", "v"), std::nullopt);
  EXPECT_FALSE(store.delete_value(kUser, "K", "v"));
}

TEST(RegistryStorePath, FollowsXdgDataHomeThenHome) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. After
  // this line the old pointers only tell whether a variable was set.
  const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";

  setenv("XDG_DATA_HOME", "/data/x", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(CRegistryStore::default_path(), "/data/x/vexlor/registry.sqlite");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(CRegistryStore::default_path(), "/home/p/.local/share/vexlor/registry.sqlite");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(CRegistryStore::default_path(), "/home/p/.local/share/vexlor/registry.sqlite");
  unsetenv("HOME");
  // With neither variable there is no place to derive a path from, and the result is empty.
  EXPECT_EQ(CRegistryStore::default_path(), "");

  // Both variables are unset at this point, so one that was absent at the start needs no step
  // here.
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

TEST(RegistryStorePath, KeyNormalisation) {
  EXPECT_EQ(CRegistryStore::normalise_key("\\Software\\Vexlor\\"), "Software\\Vexlor");
  // Runs of backslashes shrink to one and those at the ends go. Without the C++ escapes the input
  // is \\a\\\b and the result a\b.
  EXPECT_EQ(CRegistryStore::normalise_key("\\\\a\\\\\\b"), "a\\b");
  EXPECT_EQ(CRegistryStore::normalise_key("\\"), "");
  EXPECT_EQ(CRegistryStore::normalise_key("a/b"), "a/b");  // a slash is part of a key name
}
