#include "runner/secure_mode.h"

#include "base/game_settings.h"
#include "platform/registry_store.h"

namespace vx {

bool determine_secure_mode(CRegistryStore& store) {
  constexpr auto root = RegistryRoot::current_user;
  secure_mode = false;
  if (!store.key_exists(root, kPreferencesKey)) return secure_mode;
  // A boolean value is a number; any number but 0 is true.
  if (auto warning = store.read_number(root, kPreferencesKey, "Warning")) secure_mode = *warning != 0;
  if (auto running = store.read_number(root, kPreferencesKey, "VexlorRunning")) {
    secure_mode = secure_mode && *running != 0;
  }
  return secure_mode;
}

}  // namespace vx
