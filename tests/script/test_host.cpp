/*
 * Provides a small in-memory game for the script engine to run against: objects, instances,
 * scripts, and a handful of built-in functions and variables. Constructing a TestHost makes it the
 * current one and points the engine's hooks at the functions here, which look up that current host
 * on every call. Scripts are then added and compiled, and running code leaves its printed lines
 * and reported errors in the host for the test to compare. Destroying the host removes the hooks
 * again.
 */
#include "test_host.h"

#include <charconv>
#include <cmath>

#include "script/code_constant.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/script_stress.h"
#include "script/variable_main.h"

namespace vx::test {

// The hooks receive no host argument and find it through this pointer, so only one TestHost may be
// alive at a time.
TestHost* TestHost::current = nullptr;

namespace {

TestHost& host() { return *TestHost::current; }
// A CInstance is just a TestInstance under another pointer type, so only handles that came from
// this host may be passed in.
TestInstance& inst(CInstance* instance) { return *reinterpret_cast<TestInstance*>(instance); }

// An object counts as its own descendant. A negative parent ends the chain, and the guard stops
// after 100 steps in case the parents form a loop.
bool descends(std::int32_t object, std::int32_t ancestor) {
  for (int guard = 0; object >= 0 && guard < 100; ++guard) {
    if (object == ancestor) return true;
    object = host().object_parents[object];
  }
  return false;
}

// The instances of an object and its descendants, rebuilt when instances are added.
const std::vector<TestInstance*>& of_object(std::int32_t object) {
  // Gives unknown objects an empty list that outlives the call, as the function returns a
  // reference.
  static const std::vector<TestInstance*> none;
  TestHost& h = host();
  if (object < 0 || object >= static_cast<std::int32_t>(h.object_names.size())) return none;
  // Staleness is judged by the two sizes alone. Code that changes an instance's object or a parent
  // in place must also reset by_object_size.
  if (h.by_object_size != h.instances.size() || h.by_object.size() != h.object_names.size()) {
    h.by_object.assign(h.object_names.size(), {});
    // An instance is listed under its own object and under each ancestor, in creation order within
    // each list.
    for (std::size_t o = 0; o < h.object_names.size(); ++o)
      for (auto& i : h.instances)
        if (descends(i->object, static_cast<std::int32_t>(o))) h.by_object[o].push_back(i.get());
    h.by_object_size = h.instances.size();
  }
  return h.by_object[object];
}

// --- built-in functions ---
void fn_print(CInstance*, CInstance*, int argc, RValue* args, RValue&) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + value_text(args[i]);
  host().output.push_back(line);
}
void fn_instance_create(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = RValue(static_cast<double>(host().create(round_int32(args[0].real)).id));
}
// Destroying only sets the mark. The instance stays in the list, so pointers and positions held by
// a running loop remain valid.
void fn_instance_destroy(CInstance* self, CInstance*, int, RValue*, RValue&) { inst(self).marked = true; }
void fn_add2(CInstance*, CInstance*, int, RValue* args, RValue& result) { result = args[0].real + args[1].real; }
void fn_nothing(CInstance*, CInstance*, int, RValue*, RValue&) {}

struct Function {
  const char* name;
  BuiltinHandler handler;
  // The argument count, or -1 for functions such as print that take any number.
  std::int32_t count;
};
// A function's position in this table is the index that find_builtin_function returns and the
// other two function hooks take back.
constexpr Function kFunctions[] = {
    {"print", fn_print, -1},
    {"instance_create", fn_instance_create, 1},
    {"instance_destroy", fn_instance_destroy, 0},
    {"add2", fn_add2, 2},
    {"nothing", fn_nothing, -1},
};

// --- built-in variables: x, y, id, object_index, score, argument0..15, argument ---
enum : std::int32_t { kX, kY, kId, kObjectIndex, kScore, kArgument0, kArgument = kArgument0 + 16, kVariableCount };

// The fixed names must stay in the order of the enum. With kArgument0 at 5, id 17 gives
// "argument12" and id 21 the plain "argument".
std::string builtin_name(std::int32_t id) {
  static const char* fixed[] = {"x", "y", "id", "object_index", "score"};
  if (id < kArgument0) return fixed[id];
  if (id < kArgument) return "argument" + std::to_string(id - kArgument0);
  return "argument";
}

void get_variable(CInstance* instance, std::int32_t id, std::int32_t index, RValue& out) {
  TestInstance& i = inst(instance);
  switch (id) {
    case kX: out = i.x; return;
    case kY: out = i.y; return;
    case kId: out = static_cast<double>(i.id); return;
    case kObjectIndex: out = static_cast<double>(i.object); return;
    case kScore: out = host().score; return;
    // An index outside 0 to 15 falls back to argument 0, for reading and for writing alike.
    case kArgument: out = host().arguments[index >= 0 && index < 16 ? index : 0]; return;
    default: out = host().arguments[id - kArgument0]; return;
  }
}

bool set_variable(CInstance* instance, std::int32_t id, std::int32_t index, const RValue& value) {
  TestInstance& i = inst(instance);
  switch (id) {
    case kX: i.x = value.real; return true;
    case kY: i.y = value.real; return true;
    case kId:
    case kObjectIndex: return false;  // read-only
    // The score only holds whole numbers, so an assigned fraction is rounded away.
    case kScore: host().score = static_cast<double>(round_int64(value.real)); return true;
    case kArgument: host().arguments[index >= 0 && index < 16 ? index : 0] = value; return true;
    default: host().arguments[id - kArgument0] = value; return true;
  }
}

bool call_script(std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  TestHost& h = host();
  if (index < 0 || index >= static_cast<std::int32_t>(h.scripts.size())) return false;
  // The arguments live in one shared array, so the caller's values are set aside here and put back
  // after the run, even a failed one. Otherwise a nested call would change what its caller sees as
  // argument0.
  RValue saved[kMaxArguments];
  for (int i = 0; i < kMaxArguments; ++i) saved[i] = h.arguments[i];
  // Arguments that were not passed become default values instead of keeping the caller's.
  for (int i = 0; i < kMaxArguments; ++i) h.arguments[i] = i < argc ? args[i] : RValue();
  result = RValue();
  bool ok = evaluate(*h.scripts[index].code, self, other, result);
  // The script name goes in front, which leaves the last line of the text as the actual message.
  if (!ok) error_text = "In script " + h.scripts[index].name + ":\r" + error_text;
  for (int i = 0; i < kMaxArguments; ++i) h.arguments[i] = saved[i];
  return ok;
}

void install() {
  RScriptHost& s = script_host();
  // The first match wins: object names, then spr_one, then scripts. Each group has its own
  // numbering, so 0 can mean the first object, spr_one or the first script.
  s.find_resource_name = [](std::string_view name) -> std::int32_t {
    auto& names = host().object_names;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<std::int32_t>(i);
    if (name == "spr_one") return 0;
    auto& scripts = host().scripts;
    for (std::size_t i = 0; i < scripts.size(); ++i)
      if (scripts[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
  };
  s.find_trigger_constant = [](std::string_view name) -> std::int32_t { return name == "trig_ready" ? 0 : -1; };
  s.find_script = [](std::string_view name) -> std::int32_t {
    auto& scripts = host().scripts;
    for (std::size_t i = 0; i < scripts.size(); ++i)
      if (scripts[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
  };
  s.find_builtin_function = [](std::string_view name) -> std::int32_t {
    for (std::size_t i = 0; i < std::size(kFunctions); ++i)
      if (name == kFunctions[i].name) return static_cast<std::int32_t>(i);
    return -1;
  };
  s.builtin_argument_count = [](std::int32_t index) { return kFunctions[index].count; };
  s.call_builtin = [](std::int32_t index, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
    kFunctions[index].handler(self, other, argc, args, result);
  };
  s.call_script = call_script;
  s.find_builtin_variable = [](std::string_view name) -> std::int32_t {
    for (std::int32_t id = 0; id < kVariableCount; ++id)
      if (builtin_name(id) == name) return id;
    return -1;
  };
  s.builtin_variable_name = [](std::int32_t id) -> const char* {
    // Static storage keeps the returned pointer valid after the call.
    static std::string names[kVariableCount];
    if (id < 0 || id >= kVariableCount) return nullptr;
    names[id] = builtin_name(id);
    return names[id].c_str();
  };
  s.get_builtin_variable = get_variable;
  s.set_builtin_variable = set_variable;
  s.instance_variables = [](CInstance* instance) { return &inst(instance).variables; };
  s.instance_marked = [](CInstance* instance) { return inst(instance).marked; };
  s.find_instance = [](std::int32_t id) -> CInstance* {
    for (auto& i : host().instances)
      if (i->id == id) return host().handle(*i);
    return nullptr;
  };
  s.instance_count = []() { return static_cast<std::int32_t>(host().instances.size()); };
  s.instance_at = [](std::int32_t position) -> CInstance* {
    auto& list = host().instances;
    return position >= 0 && position < static_cast<std::int32_t>(list.size()) ? host().handle(*list[position])
                                                                               : nullptr;
  };
  s.object_instance_count = [](std::int32_t object) { return static_cast<std::int32_t>(of_object(object).size()); };
  s.object_instance_at = [](std::int32_t object, std::int32_t position) -> CInstance* {
    const auto& list = of_object(object);
    return position >= 0 && position < static_cast<std::int32_t>(list.size()) ? host().handle(*list[position])
                                                                               : nullptr;
  };
  s.report_error = [](std::string_view message, bool) { host().reported.emplace_back(message); };
}

}  // namespace

// The host becomes current before any hook is installed, and the reset comes before install so
// that it cannot undo it. The two instances made last take the first two ids, so those created by
// a script follow on from them.
TestHost::TestHost() {
  current = this;
  reset_script_host();
  install();
  init_globals();
  init_constant_table();
  uninitialized_zero = false;
  script_step_budget = 1000000;
  error_pending = false;
  create(2);
  create(2);
}

// These settings are globals that outlive the host, so they are put back for the next test.
TestHost::~TestHost() {
  script_step_budget = -1;
  uninitialized_zero = false;
  reset_script_host();
  current = nullptr;
}

// Each instance is allocated on its own, so references and handles to it survive when the vector
// grows.
TestInstance& TestHost::create(std::int32_t object) {
  auto instance = std::make_unique<TestInstance>();
  instance->id = next_id++;
  instance->object = object;
  instances.push_back(std::move(instance));
  return *instances.back();
}

bool TestHost::add_scripts(const std::vector<std::pair<std::string, std::string>>& sources, std::string& error) {
  // All scripts are registered before any is compiled, so a script can refer to one that comes
  // later in the list.
  for (const auto& [name, text] : sources) scripts.push_back(TestScript{name, std::make_unique<CCode>(text, false)});
  for (TestScript& script : scripts)
    if (!script.code->compile()) {
      error = "COMPILATION ERROR in Script: " + script.name + "\r" + error_text;
      return false;
    }
  return true;
}

std::string value_text(const RValue& value) {
  if (value.is_string()) return value.str.str();
  char buffer[64];
  // Without a format, to_chars writes the shortest text that reads back as the same double: 3.0
  // becomes "3" and 0.1 "0.1". That always fits in 64 characters. It adds no terminating null, so
  // the string is built from the end pointer.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.real);
  return std::string(buffer, end);
}

}  // namespace vx::test
