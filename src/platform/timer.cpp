#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vx {
namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();
}  // namespace

void timer_start() { g_start = Clock::now(); }

std::int64_t timer_elapsed_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_start).count();
}

void timer_wait_us(std::int64_t target_us, void (*poll)(void*), void* context) {
  constexpr std::int64_t kSpinMargin = 1000;
  for (;;) {
    if (poll) poll(context);
    const std::int64_t left = target_us - timer_elapsed_us();
    if (left <= 0) return;
    if (left > kSpinMargin) {
      // sleep in slices so that window events are still handled while waiting
      std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::int64_t>(left - kSpinMargin, 2000)));
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace vx
