/*
 * Runs determine_secure_mode against a table of stored preferences and checks both its return
 * value and the global secure_mode. Each case opens a fresh store file in a shared scratch folder,
 * creates the key if asked, writes the values the case holds, then makes the call. An unrelated
 * local_machine value is written every time, so a lookup in the wrong root shows up as a failure.
 */
#include "runner/secure_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/registry_store.h"
#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// A preference value as the tool may have left it: absent, a number or a string.
struct Pref {
  std::optional<RegistryValue> value;
};

struct SecureCase {
  const char* label;
  bool key_present;
  Pref warning;
  Pref running;
  bool expected;
};

const Pref kNone{};
Pref num(double x) { return {RegistryValue(x)}; }
Pref str(const char* s) { return {RegistryValue(std::string(s))}; }

}  // namespace

TEST(SecureMode, FollowsTheToolsPreferences) {
  // Taken together, the rows need a non-zero number as warning, and a running value of numeric 0
  // cancels it. Strings count as absent: "1" as warning gives false, while "0" as running leaves a
  // warning of 1 in force.
  const SecureCase cases[] = {
      {"no preferences key", false, kNone, kNone, false},
      {"key without values", true, kNone, kNone, false},
      {"warning on, tool not recorded", true, num(1), kNone, true},
      {"warning on, tool running", true, num(1), num(1), true},
      {"warning on, tool not running", true, num(1), num(0), false},
      {"warning off, tool running", true, num(0), num(1), false},
      {"any non-zero number is true", true, num(-3), num(2), true},
      {"tool running alone turns nothing on", true, kNone, num(1), false},
      {"a string is no boolean", true, str("1"), kNone, false},
      {"a string running value is left out", true, num(1), str("0"), true},
  };
  const vx::testing::ScratchDir scratch("vx_secure");
  int n = 0;
  for (const SecureCase& c : cases) {
    SCOPED_TRACE(c.label);
    CRegistryStore store((scratch / ("r" + std::to_string(n++) + ".sqlite")).string());
    ASSERT_TRUE(store.ok());
    // Spelled differently from the runner's key: the store ignores case.
    const std::string key = "\\SOFTWARE\\vexlor\\version 8\\preferences";
    if (c.key_present) {
      ASSERT_TRUE(store.create_key(RegistryRoot::current_user, key));
    }
    if (c.warning.value) store.write_value(RegistryRoot::current_user, key, "warning", *c.warning.value);
    if (c.running.value) store.write_value(RegistryRoot::current_user, key, "VexlorRunning", *c.running.value);
    // Values elsewhere never count.
    store.write_value(RegistryRoot::local_machine, key, "Warning", 1.0);
    // Starts from the opposite answer, so a call that returns the right value but leaves the
    // global untouched still fails.
    secure_mode = !c.expected;
    EXPECT_EQ(determine_secure_mode(store), c.expected);
    EXPECT_EQ(secure_mode, c.expected);
  }
}
