#include "platform/timer.h"

#include <chrono>
#include <thread>

namespace vx {
namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();
void (*g_process_messages)() = nullptr;
}  // namespace

void timer_start() { g_start = Clock::now(); }

std::int64_t timer_elapsed_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_start).count();
}

void set_timer_message_handler(void (*process_messages)()) { g_process_messages = process_messages; }

void timer_wait_us(std::int64_t us) {
  if (us <= 0) return;
  const std::int64_t t0 = timer_elapsed_us();
  const std::int64_t deadline = t0 + us;
  // The kernel sleep ends about a millisecond early; the rest is polled, which keeps
  // the step rate accurate whatever the scheduler's granularity.
  if (us >= 2000) std::this_thread::sleep_for(std::chrono::milliseconds((us - 1000) / 1000));
  for (;;) {
    if (g_process_messages) g_process_messages();
    const std::int64_t now = timer_elapsed_us();
    if (now < t0 || now >= deadline) return;
  }
}

}  // namespace vx
