#include "script/variable_main.h"

#include <vector>

#include "runner/support_stream.h"

namespace vx {

bool uninitialized_zero = false;

namespace {

constexpr std::int32_t kGlobalsMarker = 700;
constexpr std::size_t kInitialFlags = 10000;
constexpr std::size_t kFlagGrowth = 1000;

struct Globals {
  CVariableList list;
  std::vector<bool> flags = std::vector<bool>(kInitialFlags, false);
};

Globals& globals() {
  static Globals g;
  return g;
}

}  // namespace

void init_globals() {
  Globals& g = globals();
  g.list.clear();
  g.flags.assign(kInitialFlags, false);
}

CVariableList& global_variables() { return globals().list; }

void global_set(std::int32_t id, std::int32_t index, const RValue& value) { globals().list.set(id, index, value); }

bool global_get(std::int32_t id, std::int32_t index, RValue& out) { return globals().list.get(id, index, out); }

void declare_globalvar(std::int32_t id) {
  if (id < kFirstUserVariable) return;
  Globals& g = globals();
  std::size_t at = static_cast<std::size_t>(id - kFirstUserVariable);
  if (at >= g.flags.size()) g.flags.resize(at + kFlagGrowth, false);
  g.flags[at] = true;
  g.list.ensure(id);
}

bool is_globalvar(std::int32_t id) {
  if (id < kFirstUserVariable) return false;
  const Globals& g = globals();
  std::size_t at = static_cast<std::size_t>(id - kFirstUserVariable);
  return at < g.flags.size() && g.flags[at];
}

void globals_write(CWriteStream& out) {
  const Globals& g = globals();
  out.write_int(kGlobalsMarker);
  g.list.write(out);
  out.write_int(static_cast<std::int32_t>(g.flags.size()));
  for (bool flag : g.flags) out.write_bool(flag);
}

void globals_read(CStream& in) {
  Globals& g = globals();
  if (in.read_int() != kGlobalsMarker) {  // an empty save
    init_globals();
    return;
  }
  g.list.read(in);
  std::int32_t count = in.read_int();
  if (count < 0 || static_cast<std::size_t>(count) > in.remaining() / 4) throw StreamError("bad globalvar count");
  g.flags.assign(count, false);
  for (std::int32_t i = 0; i < count; ++i) g.flags[i] = in.read_bool();
}

}  // namespace vx
