// The project folder: a game as files that people write by hand and keep in version
// control. game.toml holds the game's header, settings, information, constants, triggers,
// included files and the order of every resource list; each resource has its own file
// under the folder of its kind (see the README for the layout).
#pragma once

#include <filesystem>

#include "runner/game_file.h"

namespace vx {

// Reads a project folder. ProjectError names the file (and line) of the first fault.
CGameData read_project(const std::filesystem::path& folder);

// Writes the game data as a project folder: the folder is created, and files of the same
// names are replaced. Reading the folder back gives data equal to the given data (the
// permutation table aside: a build picks a fresh one).
void write_project(const CGameData& data, const std::filesystem::path& folder);

}  // namespace vx
