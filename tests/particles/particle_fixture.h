// A clean particle module for each test: no types, no systems, the functions
// registered, errors recorded, and a fixed seed for the shared random generator.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "library/function_call.h"
#include "library/random_generator.h"
#include "particles/particle_main.h"

namespace vx::test {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_errors();
    particle_forget_all();
    set_random_seed(20261216);
  }
  void TearDown() override { particle_forget_all(); }

  // Calls a built-in function with real arguments and returns its real result.
  static double fn(std::string_view name, std::initializer_list<double> given = {}) {
    RValue args[kMaxArguments];
    int argc = 0;
    for (double a : given) args[argc++] = RValue(a);
    RValue result("not set");
    call_builtin_function(find_builtin_function(name), nullptr, nullptr, argc, args, result);
    EXPECT_TRUE(result.is_real()) << name;
    return result.real;
  }

  // A new system's index and record.
  static std::int32_t new_system() { return static_cast<std::int32_t>(fn("part_system_create")); }
  static std::int32_t new_type() { return static_cast<std::int32_t>(fn("part_type_create")); }
  static RParticleSystem& system(std::int32_t index) { return *particle_system(index); }
  static RParticle& particle(std::int32_t system_index, std::int32_t k) {
    return particle_system(system_index)->particles[static_cast<std::size_t>(k)];
  }
  static int count(std::int32_t system_index) {
    return static_cast<int>(fn("part_particles_count", {static_cast<double>(system_index)}));
  }
};

}  // namespace vx::test
