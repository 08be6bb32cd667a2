/*
 * Hands out argument frames by nesting depth; each frame is its own array, so growing the list
 * moves none.
 */
#include "script/argument_stack.h"

namespace vx::argument_stack {

std::vector<std::unique_ptr<RValue[]>> frames;
std::size_t depth = 0;
RValue* handoff = nullptr;
std::uint32_t builtin_writes = 0;

RValue* next_frame() {
  while (frames.size() <= depth) frames.push_back(std::make_unique<RValue[]>(kMaxArguments));
  return frames[depth].get();
}

}  // namespace vx::argument_stack
