// The path list of the running game, and how an instance starts, advances along and
// leaves a path.
#pragma once

#include <cstdint>
#include <string>

#include "base/resource_list.h"
#include "library/path_class.h"

namespace vx {

class CInstance;

// The game's paths; the runner points this at the loaded game (until then an empty list).
void set_path_list(CResourceList<CPath>* paths);
CResourceList<CPath>& path_list();
bool path_exists(std::int32_t index);
CPath* path_get(std::int32_t index);  // null when it does not exist
// A new empty path named "__newpath" + its index; returns the index.
std::int32_t path_add();
// A copy of the path as a new entry; -1 when it does not exist.
std::int32_t path_duplicate(std::int32_t index);
// The target (both in the list, the source existing) becomes a copy of the source and
// keeps its name; an empty target gets a new path first.
bool path_assign(std::int32_t target, std::int32_t source);
bool path_delete(std::int32_t index);

// End actions.
constexpr std::int32_t kPathStop = 0, kPathRestart = 1, kPathContinue = 2, kPathReverse = 3;

// Puts the instance on the path; a negative path only clears path_index, and a path
// that does not exist, has no length, or a negative scale leaves it on none.
void start_path(CInstance& instance, std::int32_t path, double speed, std::int32_t end_action, bool relative,
                double scale, double orientation);
// One step along the path; true when the end of the path was reached in it.
bool advance_on_path(CInstance& instance);

}  // namespace vx
