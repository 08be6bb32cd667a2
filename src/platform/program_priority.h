// The priority of the runner's process, by the levels games ask for.
#pragma once

namespace vx {

// -3 idle, -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest,
// 3 time-critical; any other level is normal. Never fails: a level the system refuses
// (raising needs privileges on Linux) leaves the priority as it is.
void set_process_priority_level(int level);

}  // namespace vx
