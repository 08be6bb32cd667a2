// The argument values of calls: one frame of 16 values per nesting level, kept for
// reuse, so a call allocates nothing once its depth has been reached before. A call
// evaluates its arguments straight into the next free frame, and a script takes that
// frame over as its argument0..15 without copying.
//
// A free frame holds 16 real zeros with empty text: a frame is cleared when it is
// handed back, so unused arguments read as 0 and no text outlives its call (a string
// shared with a frame would have to be copied when it is appended to).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "script/script_host.h"
#include "script/value.h"

namespace vx {

namespace argument_stack {

extern std::vector<std::unique_ptr<RValue[]>> frames;
extern std::size_t depth;
// A frame for the next level (allocated on the first visit of that depth).
RValue* next_frame();
// The frame a call hands to the script it calls, set just around that call: the
// script's arguments take it over instead of copying it.
extern RValue* handoff;
// Counts the writes code makes to built-in variables (argument0..15 among them). A call
// whose script made none hands back a frame in which only its arguments need clearing.
extern std::uint32_t builtin_writes;

}  // namespace argument_stack

// Holds the next free frame for as long as it lives.
class RArgumentFrame {
 public:
  RArgumentFrame()
      : values_(argument_stack::depth < argument_stack::frames.size()
                    ? argument_stack::frames[argument_stack::depth].get()
                    : argument_stack::next_frame()) {
    ++argument_stack::depth;
  }
  ~RArgumentFrame() {
    --argument_stack::depth;
#pragma GCC unroll 16
    for (int i = 0; i < kMaxArguments; ++i) {
      if (i == used_) break;
      RValue& slot = values_[i];
      slot.kind = kValueReal;
      slot.real = 0;
      if (!slot.str.empty()) slot.str = RString();
    }
  }
  RArgumentFrame(const RArgumentFrame&) = delete;
  RArgumentFrame& operator=(const RArgumentFrame&) = delete;

  RValue* values() const { return values_; }
  // Only the first count values can have been written (a built-in function's
  // arguments: handlers do not write them; a script's, when it wrote no built-in
  // variable); otherwise all 16 are cleared.
  void limit(int count) { used_ = count; }

 private:
  RValue* values_;
  int used_ = kMaxArguments;
};

}  // namespace vx
