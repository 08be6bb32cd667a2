// Secure mode: a property of the machine, not of the game. It is on when the
// tool's preference "Warning" is on and, where the tool records whether it is
// running ("VexlorRunning"), the tool is running. Fixed before loading starts.
#pragma once

namespace vx {

class CRegistryStore;

// Program-wide (defined with the game settings); read by the file, export,
// registry, web, extension and external function code to refuse what secure mode
// forbids. Never changed by game code.
extern bool secure_mode;

// The tool's preferences key under the current user's root.
inline constexpr const char* kPreferencesKey = "\\Software\\Vexlor\\Version 8\\Preferences";

// Reads the preferences from `store` and sets secure_mode. A missing key or value,
// or one that is not a number, leaves its part of the rule out.
bool determine_secure_mode(CRegistryStore& store);

}  // namespace vx
