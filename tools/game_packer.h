// Building a game from game data, and finding and reading the game data inside a game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "runner/game_file.h"

namespace vx {

// The game data, written with a fresh permutation table for the body (left in data).
Bytes pack_game_data(CGameData& data);

// Writes a copy of the runner with the game data appended, executable.
void write_game_executable(const std::filesystem::path& out, const std::filesystem::path& runner,
                           const Bytes& game_data);
void write_bytes_file(const std::filesystem::path& out, const Bytes& bytes);

// Where the game data begins in a file: at its start (a bare game data file), else at the
// first position 798736 + k * 10000 that holds the magic word, as the runner looks.
std::optional<std::size_t> locate_game_data(const Bytes& file);

// Reads the game data of a game executable or a bare game data file. ProjectError says
// what is wrong.
CGameData read_game_file(const std::filesystem::path& path);

}  // namespace vx
