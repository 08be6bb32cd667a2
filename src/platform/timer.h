// The runner's microsecond clock and its timed wait: monotonic, independent of
// wall-clock changes. The step cycle paces the game with it and `sleep` waits on it.
#pragma once

#include <cstdint>

namespace vx {

// Starts (or restarts) the clock that timer_elapsed_us measures from.
void timer_start();
// Whole microseconds since the last timer_start().
std::int64_t timer_elapsed_us();
// Waits `us` microseconds (returns at once for us <= 0): sleeps in the kernel for all
// but about the last millisecond, then polls the clock while processing pending
// window messages, until the time has passed or the clock went backwards.
void timer_wait_us(std::int64_t us);

// What processing pending window messages means during the wait (the step cycle
// installs the window's event dispatch); unset, the wait only polls the clock.
void set_timer_message_handler(void (*process_messages)());

}  // namespace vx
