/*
 * Draws its numbers by stepping one shared 32-bit state in advance(), so the order of calls
 * decides which number a caller gets.
 */
#include "library/random_generator.h"

#include <chrono>

namespace vx {

namespace {

std::uint32_t seed_bits = 0;

std::uint32_t advance() {
  seed_bits = seed_bits * 134775813u + 1u;  // wraps modulo 2^32
  return seed_bits;
}

}  // namespace

std::int32_t random_seed() { return static_cast<std::int32_t>(seed_bits); }

void set_random_seed(std::int32_t seed) { seed_bits = static_cast<std::uint32_t>(seed); }

void randomize_seed() {
  // The low 32 bits of a high-resolution counter.
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  seed_bits = static_cast<std::uint32_t>(ticks);
}

double random_fraction() { return static_cast<double>(advance()) * (1.0 / 4294967296.0); }

std::int32_t random_below(std::int32_t n) {
  // Widened to 64 bits so that the product cannot overflow; with n = 6 and the state at 2^31, the
  // high half is 3.
  std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * advance();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

}  // namespace vx
