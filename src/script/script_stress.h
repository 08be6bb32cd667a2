// Test-only switches of the script subsystem, in one place. The runner never sets
// them; tests and the fuzz targets do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

// When >= 0: the number of loop iterations, with-body runs and code runs left
// before every run fails with kStepBudgetMessage, so endless loops end. -1: off.
extern std::int64_t script_step_budget;
inline constexpr const char* kStepBudgetMessage = "Step budget exhausted.";

// The longest string the string operators build; a longer result fails with
// "Out of memory." instead of exhausting the machine. 1 GiB unless a test lowers it.
extern std::size_t script_max_string_length;

}  // namespace vx
