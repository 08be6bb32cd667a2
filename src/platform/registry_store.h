// The registry store: the per-user database that stands in for the system
// registry. Keys are backslash paths ("\Software\Vexlor\123") under one of four
// roots; each key holds named values that are strings or numbers. Key paths and
// value names compare case-insensitively (ASCII letters), as games expect.
//
// One SQLite file per user in WAL mode; every write is one transaction, so a crash
// never half-writes a value and several games may use the store at once. Failures
// are silent: reads give nothing, writes return false.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vx {

// The roots as game code numbers them (registry_set_root).
enum class RegistryRoot { current_user = 0, local_machine = 1, classes_root = 2, users = 3 };

using RegistryValue = std::variant<std::string, double>;

class CRegistryStore {
 public:
  // Opens (creating when needed) the store at `path`. Never throws; a store that
  // could not be opened answers every call with failure (ok() is false).
  explicit CRegistryStore(const std::string& path);
  ~CRegistryStore();
  CRegistryStore(const CRegistryStore&) = delete;
  CRegistryStore& operator=(const CRegistryStore&) = delete;

  // $XDG_DATA_HOME/vexlor/registry.sqlite, or ~/.local/share/vexlor/registry.sqlite;
  // empty when neither variable gives an absolute folder.
  static std::string default_path();

  bool ok() const;

  bool key_exists(RegistryRoot root, std::string_view key);
  // Creates the key and every missing parent.
  bool create_key(RegistryRoot root, std::string_view key);
  // Deletes the key with its values and all its subkeys.
  bool delete_key(RegistryRoot root, std::string_view key);

  bool value_exists(RegistryRoot root, std::string_view key, std::string_view name);
  std::optional<RegistryValue> read_value(RegistryRoot root, std::string_view key, std::string_view name);
  // A value of the other type reads as nothing.
  std::optional<std::string> read_string(RegistryRoot root, std::string_view key, std::string_view name);
  std::optional<double> read_number(RegistryRoot root, std::string_view key, std::string_view name);
  // Creates the key (and its parents) when needed, then writes the value.
  bool write_value(RegistryRoot root, std::string_view key, std::string_view name, const RegistryValue& value);
  bool delete_value(RegistryRoot root, std::string_view key, std::string_view name);

  // The stored form of a key path: no leading, trailing or doubled backslashes.
  static std::string normalise_key(std::string_view key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vx
