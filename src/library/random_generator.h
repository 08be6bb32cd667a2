// The one random generator of the runner: a 32-bit linear congruential generator
// shared by the random functions, motion, data structures, particles and every other
// random choice, so a fixed seed replays a whole game.
#pragma once

#include <cstdint>

namespace vx {

// The seed, as games see it through random_get_seed and random_set_seed.
std::int32_t random_seed();
void set_random_seed(std::int32_t seed);
// Seeds from the high-resolution clock; done at every start of the game.
void randomize_seed();

// Advances the seed and returns it read as a fraction in [0, 1).
double random_fraction();
// Advances the seed and returns an integer in 0..n-1 for n > 0 (0 for n = 0): the
// high half of n * seed, both read as unsigned 32-bit numbers.
std::int32_t random_below(std::int32_t n);

}  // namespace vx
