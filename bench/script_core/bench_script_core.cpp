// Micro-benchmark of the script core: compiles small programs and times their runs
// on the script test host. Prints the time per inner operation.
//   bench_script_core [repetitions]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/timer.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/script_stress.h"
#include "script/test_host.cpp"  // the test double behind RScriptHost

namespace {

// Times a table of programs: main compiles each one once, executes it several times on one shared
// host and keeps the fastest run, printed whole and divided by the entry's operation count. The
// host must have its instances and its script before the loop starts, since some entries use them.
// The first compile or run error ends the program with status 1.
struct Bench {
  const char* name;
  // Must be kept in step with the loop counts in code by hand, as main only divides by it. The
  // array entry is rounded: 31999 writes and 30 x 31999 reads make 991969.
  double operations;  // inner operations per run, for the per-operation figure
  const char* code;
};

const Bench kBenches[] = {
    {"for loop, arithmetic", 1e6, "s = 0; for (i = 0; i < 1000000; i += 1) { s += i * 2 - 1 }"},
    {"while loop, locals, mod", 1e6,
     "var i, s; i = 0; s = 0; while (i < 1000000) { s = s + (i mod 7) / 3; i += 1 }"},
    {"repeat, global variables", 1e6, "global.n = 0; repeat (1000000) global.n += 1"},
    {"string concat (short)", 1e6, "a = \"abc\"; b = \"def\"; repeat (1000000) t = a + b"},
    {"string append (grows to 20000)", 2e4, "s = \"\"; repeat (20000) s += \"x\""},
    {"array fill and read", 1e6,
     "for (i = 0; i < 31999; i += 1) a[i] = i; s = 0; repeat (30) for (i = 0; i < 31999; i += 1) s += a[i]"},
    {"2-d array fill", 1e6, "for (i = 0; i < 1000; i += 1) for (j = 0; j < 1000; j += 1) g[i, j] = i + j"},
    {"built-in function calls", 1e6, "repeat (1000000) add2(1, 2)"},
    {"script calls", 1e5, "repeat (100000) scr_inc(1)"},
    {"with (all) over 1000 instances", 1e6, "repeat (1000) with (all) x += 1"},
    {"with (object) over 1000 instances", 1e6, "repeat (1000) with (obj_a) y += other.x"},
    {"object.var read", 1e6, "repeat (1000000) v = obj_a.x"},
};

}  // namespace

int main(int argc, char** argv) {
  int repetitions = argc > 1 ? std::atoi(argv[1]) : 3;
  vx::test::TestHost host;
  vx::script_step_budget = -1;
  // The two with benchmarks rely on this number: 1000 repeats over 1000 instances give their 1e6
  // operations.
  for (int i = 0; i < 1000; ++i) host.create(0);
  std::string error;
  if (!host.add_scripts({{"scr_inc", "return argument0 + 1"}}, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%-36s %10s %12s\n", "benchmark", "ms/run", "ns/op");
  for (const Bench& bench : kBenches) {
    vx::CCode code(bench.code, false);
    if (!code.compile()) {
      std::fprintf(stderr, "%s: %s\n", bench.name, vx::error_text.c_str());
      return 1;
    }
    double best = 1e300;
    for (int r = 0; r < repetitions; ++r) {
      vx::RValue result;
      vx::timer_start();
      bool ok = vx::execute(code, host.self(), host.other(), result);
      // Read before ok is tested, so error handling stays out of the time.
      double us = static_cast<double>(vx::timer_elapsed_us());
      if (!ok) {
        std::fprintf(stderr, "%s: %s\n", bench.name, vx::error_text.c_str());
        return 1;
      }
      if (us < best) best = us;
    }
    // best is in microseconds: 50000 prints as 50.00 ms/run and, over 1e6 operations, as 50.0
    // ns/op.
    std::printf("%-36s %10.2f %12.1f\n", bench.name, best / 1000, best * 1000 / bench.operations);
  }
  return 0;
}
