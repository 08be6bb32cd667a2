// The runner's microsecond clock: monotonic, independent of wall-clock changes.
#pragma once

#include <cstdint>

namespace vx {

// Starts (or restarts) the clock that timer_elapsed_us measures from.
void timer_start();
// Microseconds since the last timer_start().
std::int64_t timer_elapsed_us();
// Waits until timer_elapsed_us() >= target_us: sleeps in the kernel for all but
// about the last millisecond, then polls, calling `poll` (may be null) meanwhile.
void timer_wait_us(std::int64_t target_us, void (*poll)(void*) = nullptr, void* context = nullptr);

}  // namespace vx
