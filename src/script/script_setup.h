// Connects the script subsystem to the loaded game: the function table and the
// built-in variables, the scripts compiled at preparation, resource names for the
// compiler, and what a fatal error asks of the step cycle.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx {

// The index of the resource with exactly this name, looked up in the order objects,
// sprites, sounds, backgrounds, paths, fonts, time lines, scripts, rooms; -1 if none.
std::int32_t find_game_resource_name(std::string_view name);

// Registers the built-in functions and variables, points the script list at the game
// read by LoadGame, installs the script preparation step ("Compiling scripts") and the
// script host's name lookups, and makes a fatal error end the game at the end of the step.
void install_script_runner_hooks();

}  // namespace vx
