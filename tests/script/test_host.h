// A small test double of the runner behind RScriptHost: objects obj_a, obj_b
// (child of obj_a) and obj_c, a room of instances, scripts compiled from the case
// text, built-in variables x, y, id, object_index, score and the arguments, and
// built-in functions print, instance_create, instance_destroy, add2 and nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/code_class.h"
#include "script/script_host.h"
#include "script/variable_class.h"

namespace vx::test {

struct TestInstance {
  std::int32_t id = 0;
  std::int32_t object = 0;
  bool marked = false;
  double x = 0;
  double y = 0;
  CVariableList variables;
};

struct TestScript {
  std::string name;
  std::unique_ptr<CCode> code;
};

class TestHost {
 public:
  // Installs this host in script_host() and resets the script state (globals,
  // constants, settings, the step budget); two instances of obj_c serve as self
  // and other.
  TestHost();
  ~TestHost();

  TestInstance& create(std::int32_t object);
  CInstance* handle(TestInstance& instance) { return reinterpret_cast<CInstance*>(&instance); }
  CInstance* self() { return handle(*instances[0]); }
  CInstance* other() { return handle(*instances[1]); }

  // Registers script names first so scripts can call each other, then compiles.
  bool add_scripts(const std::vector<std::pair<std::string, std::string>>& sources, std::string& error);

  std::vector<std::string> object_names = {"obj_a", "obj_b", "obj_c"};
  std::vector<std::int32_t> object_parents = {-1, 0, -1};
  std::vector<std::unique_ptr<TestInstance>> instances;
  std::vector<TestScript> scripts;
  std::vector<std::string> output;    // one line per print call
  std::vector<std::string> reported;  // messages given to report_error
  RValue arguments[kMaxArguments];
  double score = 0;
  std::int32_t next_id = 100001;
  std::vector<std::vector<TestInstance*>> by_object;  // cache of the per-object lists
  std::size_t by_object_size = 0;

  static TestHost* current;
};

// The text form print uses: strings as they are, reals in shortest form.
std::string value_text(const RValue& value);

}  // namespace vx::test
