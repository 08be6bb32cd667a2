/*
 * Holds the script globals and, beside them, one flag byte per user variable id that tells whether
 * it was declared with globalvar. Both start over together in init_globals and are saved and
 * loaded together, the list first and the flags after it.
 */
#include "script/variable_main.h"

#include <vector>

#include "base/byte_stream.h"

namespace vx {

bool uninitialized_zero = false;
std::vector<char> globalvar_flags(10000, 0);

namespace {

constexpr std::int32_t kGlobalsMarker = 700;
constexpr std::size_t kInitialFlags = 10000;
constexpr std::size_t kFlagGrowth = 1000;

}  // namespace

CVariableList global_variable_list;

void init_globals() {
  global_variable_list.clear();
  globalvar_flags.assign(kInitialFlags, 0);
}

void global_set(std::int32_t id, std::int32_t index, const RValue& value) { global_variable_list.set(id, index, value); }

bool global_get(std::int32_t id, std::int32_t index, RValue& out) { return global_variable_list.get(id, index, out); }

void declare_globalvar(std::int32_t id) {
  if (id < kFirstUserVariable) return;
  std::size_t at = static_cast<std::size_t>(id - kFirstUserVariable);
  // The growth leaves spare entries past the id: id 110000 gives at = 10000, which takes the
  // vector from its initial 10000 entries to 11000.
  if (at >= globalvar_flags.size()) globalvar_flags.resize(at + kFlagGrowth, 0);
  globalvar_flags[at] = 1;
  global_variable_list.ensure(id);
}

void globals_write(CWriteStream& out) {
  out.write_int(kGlobalsMarker);
  global_variable_list.write(out);
  out.write_int(static_cast<std::int32_t>(globalvar_flags.size()));
  for (char flag : globalvar_flags) out.write_bool(flag != 0);
}

void globals_read(CStream& in) {
  if (in.read_int() != kGlobalsMarker) {  // an empty save
    init_globals();
    return;
  }
  global_variable_list.read(in);
  std::int32_t count = in.read_int();
  // Tested before assign so that a damaged count cannot ask for a huge vector; with 40 bytes left,
  // a count of 11 is refused.
  if (count < 0 || static_cast<std::size_t>(count) > in.remaining() / 4) throw StreamError("bad globalvar count");
  globalvar_flags.assign(count, 0);
  for (std::int32_t i = 0; i < count; ++i) globalvar_flags[i] = in.read_bool() ? 1 : 0;
}

}  // namespace vx
