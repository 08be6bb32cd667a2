// Compiles arbitrary text as a program and as an expression and runs what
// compiles, under a step budget, through the script test host. Any input must end
// in a tree or one recorded error: no crash, no hang, no stack overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../script/test_host.cpp"  // the test double behind RScriptHost
#include "script/code_class.h"
#include "script/code_exec.h"
#include "script/script_stress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::test::TestHost host;
  vx::script_max_string_length = 1 << 20;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (bool expression : {false, true}) {
    vx::CCode code(text, expression);
    if (!code.compile()) continue;
    vx::script_step_budget = 500;
    vx::RValue result;
    vx::execute(code, host.self(), host.other(), result);
  }
  return 0;
}
