/*
 * Runs script code and events against plain heap objects that a test can inspect. The hosts take
 * plain callbacks with no context argument, so SetUp publishes the fixture in a static pointer
 * before installing them, and they reach the log, the ids and the instances through it. Callbacks
 * cast the opaque CInstance pointer back to FakeInstance; those that search or add instances use
 * the list that fx().lists selects, the loose one or that of an entered room. Instances held
 * outside a room, such as carried copies and temporaries, live in detached until released.
 */
#include "world_fixture.h"

#include <cmath>

#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/code_error.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "script/script_main.h"
#include "script/variable_main.h"
#include "world/event_action.h"
#include "world/event_main.h"
#include "world/room_main.h"
#include "world/world_host.h"

namespace vx::test {

WorldFixture* WorldFixture::current = nullptr;

namespace {

WorldFixture& fx() { return *WorldFixture::current; }
FakeInstance& inst(CInstance* instance) { return *reinterpret_cast<FakeInstance*>(instance); }

std::string text(const RValue& value) {
  if (value.is_string()) return value.str.str();
  if (value.real == std::floor(value.real)) return std::to_string(static_cast<long long>(value.real));
  return std::to_string(value.real);
}

bool descends(std::int32_t object, std::int32_t ancestor) {
  return object == ancestor || object_is_ancestor(object, ancestor);
}

// Gathers instances of the object and of its descendants in list order, marked ones included. The
// pointers are borrowed from the active list and go stale once remove_marked drops an instance.
std::vector<FakeInstance*> of_object(std::int32_t object) {
  std::vector<FakeInstance*> out;
  for (auto& i : fx().lists->active)
    if (descends(i->object, object)) out.push_back(i.get());
  return out;
}

// The returned reference survives growth of the list, because the vector moves the unique_ptr and
// not the instance itself. With an unknown object the persistent flag stays false.
FakeInstance& append(std::int32_t object, double x, double y, std::int32_t id) {
  auto instance = std::make_unique<FakeInstance>();
  instance->object = object;
  instance->x = x;
  instance->y = y;
  instance->id = id;
  if (const CObject* o = object_get(object)) instance->persistent = o->persistent;
  return *fx().lists->active.emplace_back(std::move(instance));
}

// --- test functions, at ids from kTestFunctions on ---
constexpr std::int32_t kTestFunctions = 90000;
void fn_log(CInstance*, CInstance*, int argc, RValue* args, RValue&) {
  std::string line;
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + text(args[i]);
  fx().log.push_back(line);
}
// The instance is in the list and its id is in result before the create event runs, so code in
// that event can already find it by id.
void fn_make(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  FakeInstance& made = append(round_int32(args[0].real), 0, 0, fx().next_id++);
  result.set_real(made.id);
  perform_event_for_instance(WorldFixture::handle(made), WorldFixture::handle(made), kEventCreate, 0);
}
// Marks the caller without performing a destroy event; it stays in the list, and can be found,
// until remove_marked runs.
void fn_destroy(CInstance* self, CInstance*, int, RValue*, RValue&) { inst(self).marked = true; }
struct TestFunction {
  const char* name;
  BuiltinHandler handler;
};
constexpr TestFunction kFunctions[] = {{"log", fn_log}, {"make", fn_make}, {"destroy", fn_destroy}};

// Test functions are looked up first and so hide a built-in of the same name. The id is the base
// plus the table position: make gets 90001.
std::int32_t find_function(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFunctions); ++i)
    if (name == kFunctions[i].name) return kTestFunctions + static_cast<std::int32_t>(i);
  return find_builtin_function(name);
}
std::int32_t function_arguments(std::int32_t id) {
  return id >= kTestFunctions ? kAnyArguments : builtin_function(id).argument_count;
}
void call_function(std::int32_t id, CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  if (id >= kTestFunctions) return kFunctions[id - kTestFunctions].handler(self, other, argc, args, result);
  call_builtin_function(id, self, other, argc, args, result);
}

// --- built-in variables ---
constexpr const char* kVariables[] = {"id",           "object_index", "persistent", "event_type", "event_number",
                                      "event_object", "event_action", "argument0",  "argument1",  "argument_relative"};
// The position in kVariables is the id, so the cases in get_variable and set_variable must follow
// the table's order; argument0 is 7 in all three.
std::int32_t find_variable(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kVariables); ++i)
    if (name == kVariables[i]) return static_cast<std::int32_t>(i);
  return -1;
}
const char* variable_name(std::int32_t id) { return id >= 0 && id < 10 ? kVariables[id] : nullptr; }
void get_variable(CInstance* instance, std::int32_t id, std::int32_t, RValue& out) {
  switch (id) {
    case 0: out.set_real(inst(instance).id); break;
    case 1: out.set_real(inst(instance).object); break;
    case 2: out.set_real(inst(instance).persistent); break;
    case 3: out.set_real(event_type); break;
    case 4: out.set_real(event_number); break;
    case 5: out.set_real(event_object); break;
    case 6: out.set_real(event_action); break;
    case 7: out = argument_values[0]; break;
    case 8: out = argument_values[1]; break;
    case 9: out.set_real(argument_relative); break;
    default: out.set_real(0);
  }
}
bool set_variable(CInstance* instance, std::int32_t id, std::int32_t, const RValue& value) {
  if (id == 2) inst(instance).persistent = value.truth();
  else if (id == 7) argument_values[0] = value;
  else if (id == 8) argument_values[1] = value;
  else return false;
  return true;
}

// --- instances ---
CVariableList* variables(CInstance* instance) { return &inst(instance).variables; }
bool marked(CInstance* instance) { return inst(instance).marked; }
CInstance* find_instance(std::int32_t id) {
  for (auto& i : fx().lists->active)
    if (i->id == id) return WorldFixture::handle(*i);
  return nullptr;
}
std::int32_t instance_count() { return static_cast<std::int32_t>(fx().lists->active.size()); }
CInstance* instance_at(std::int32_t k) { return WorldFixture::handle(*fx().lists->active[static_cast<std::size_t>(k)]); }
std::int32_t object_count(std::int32_t object) { return static_cast<std::int32_t>(of_object(object).size()); }
// The matches are gathered anew on each call. Past the end, or for a negative k, which the cast
// turns into a huge index, the result is null.
CInstance* object_at(std::int32_t object, std::int32_t k) {
  auto all = of_object(object);
  return static_cast<std::size_t>(k) < all.size() ? WorldFixture::handle(*all[static_cast<std::size_t>(k)]) : nullptr;
}
void report(std::string_view message, bool fatal) { fx().reported.push_back((fatal ? "!" : "") + std::string(message)); }

void install_hosts() {
  RScriptHost& h = script_host();
  h.find_builtin_function = find_function;
  h.builtin_argument_count = function_arguments;
  h.call_builtin = call_function;
  h.find_builtin_variable = find_variable;
  h.builtin_variable_name = variable_name;
  h.get_builtin_variable = get_variable;
  h.set_builtin_variable = set_variable;
  h.instance_variables = variables;
  h.instance_marked = marked;
  h.find_instance = find_instance;
  h.instance_count = instance_count;
  h.instance_at = instance_at;
  h.object_instance_count = object_count;
  h.object_instance_at = object_at;
  h.report_error = report;

  RWorldHost& w = world_host();
  w.instance_object = [](CInstance* i) { return inst(i).object; };
  w.instance_id = [](CInstance* i) { return inst(i).id; };
  w.instance_persistent = [](CInstance* i) { return inst(i).persistent; };
  w.instance_creation_code = [](CInstance* i) -> const std::string& { return inst(i).creation_code; };
  w.mark_instance = [](CInstance* i) { inst(i).marked = true; };
  w.new_room_instances = []() -> void* { return new FakeRoomLists; };
  w.free_room_instances = [](void* lists) { delete static_cast<FakeRoomLists*>(lists); };
  // Null selects the loose list, so there is a list to append to even with no room entered.
  w.use_room_instances = [](void* lists) { fx().lists = lists ? static_cast<FakeRoomLists*>(lists) : &fx().loose; };
  w.place_instance = [](std::int32_t object, double x, double y, std::int32_t id, const std::string& code) {
    FakeInstance& placed = append(object, x, y, id);
    placed.creation_code = code;
    return WorldFixture::handle(placed);
  };
  w.remove_marked = [] { std::erase_if(fx().lists->active, [](const auto& i) { return i->marked; }); };
  // The full copy, id and variables included, belongs to detached, so removing the original or
  // switching lists leaves it alone.
  w.copy_detached = [](CInstance* i) {
    auto copy = std::make_unique<FakeInstance>(inst(i));
    return WorldFixture::handle(*fx().detached.emplace_back(std::move(copy)));
  };
  // The assignment overwrites the fresh id from append, so the carried instance keeps its own;
  // next_id moves on by one all the same. The detached copy is freed last, as it is the source of
  // the assignment.
  w.put_carried = [](CInstance* c) {
    FakeInstance& made = append(inst(c).object, inst(c).x, inst(c).y, fx().next_id++);
    made = inst(c);
    std::erase_if(fx().detached, [c](const auto& d) { return d.get() == &inst(c); });
  };
  w.free_detached = [](CInstance* c) {
    std::erase_if(fx().detached, [c](const auto& d) { return d.get() == &inst(c); });
  };
  w.new_temporary = [] { return WorldFixture::handle(*fx().detached.emplace_back(std::make_unique<FakeInstance>())); };
}

}  // namespace

// current is set first because the callbacks go through it. The hosts are reset before
// install_hosts fills them, and the event and room globals are put back so their values from an
// earlier test do not carry over.
void WorldFixture::SetUp() {
  current = this;
  reset_script_host();
  reset_world_host();
  init_globals();
  register_all_functions();
  install_hosts();
  set_object_list(&objects);
  set_room_list(&rooms);
  set_room_order(&order);
  pending_room = kRoomNone;
  room_current = 0;
  transition_kind = 0;
  room_hooks() = RRoomHooks{};
  event_type = event_number = event_object = event_action = 0;
  argument_relative = false;
  error_pending = false;
}

// Room states go first, while the host callbacks, the resource lists and current are still in
// place; current is cleared last.
void WorldFixture::TearDown() {
  free_room_states();
  set_object_list(nullptr);
  set_room_list(nullptr);
  set_room_order(nullptr);
  reset_world_host();
  reset_script_host();
  pending_room = kRoomNone;
  current = nullptr;
}

// The new entry lands at the old count and is then replaced by a copy of itself, as set is the
// call that takes the name.
std::int32_t WorldFixture::add_object(const std::string& name, std::int32_t parent) {
  const std::int32_t index = objects.count();
  auto object = std::make_unique<CObject>();
  object->parent = parent;
  objects.add(std::move(object));
  objects.set(index, std::make_unique<CObject>(*objects.get(index)), name);
  return index;
}

// ASSERT_TRUE returns from this helper alone: the test is marked failed with error_text but runs
// on.
void WorldFixture::add_code(std::int32_t object, int type, int sub, const std::string& code) {
  CAction& action = objects.get(object)->add_code_action(type, sub, code);
  ASSERT_TRUE(prepare_action(action)) << error_text;
}

// The argument replaces the persistent flag that append took from the object, and no create event
// runs, unlike with make.
FakeInstance& WorldFixture::place(std::int32_t object, bool persistent) {
  FakeInstance& made = append(object, 0, 0, next_id++);
  made.persistent = persistent;
  return made;
}

}  // namespace vx::test
