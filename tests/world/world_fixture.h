// A small double of the instance module behind the world and script hosts: instances
// with an id, an object, a position, marked and persistent flags, creation code and
// variables, kept in per-room lists; built-in functions log (records its arguments as one
// line), make (creates an instance of an object and runs its create event) and destroy;
// built-in variables id, object_index, persistent, event_type, event_number,
// event_object, event_action, argument0, argument1 and argument_relative.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/resource_list.h"
#include "script/variable_class.h"
#include "world/object_main.h"
#include "world/room_class.h"

namespace vx::test {

struct FakeInstance {
  std::int32_t id = 0;
  std::int32_t object = 0;
  double x = 0;
  double y = 0;
  bool marked = false;
  bool persistent = false;
  std::string creation_code;
  CVariableList variables;
};

struct FakeRoomLists {
  std::vector<std::unique_ptr<FakeInstance>> active;
};

class WorldFixture : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // An object (with its name) whose parent is given.
  std::int32_t add_object(const std::string& name, std::int32_t parent = -1);
  // Appends a prepared code action to the object's event.
  void add_code(std::int32_t object, int type, int sub, const std::string& code);
  // An instance in the current room (a room of its own when none is entered).
  FakeInstance& place(std::int32_t object, bool persistent = false);
  static CInstance* handle(FakeInstance& instance) { return reinterpret_cast<CInstance*>(&instance); }

  CResourceList<CObject> objects{"__newobject"};
  CResourceList<CRoom> rooms{"__newroom"};
  std::vector<std::int32_t> order;
  std::vector<std::string> log;       // one line per log call
  std::vector<std::string> reported;  // report_error messages, "!" in front when fatal
  FakeRoomLists loose;                // the room used before any room is entered

 public:
  static WorldFixture* current;
  FakeRoomLists* lists = &loose;
  std::int32_t next_id = 100001;
  std::vector<std::unique_ptr<FakeInstance>> detached;
};

}  // namespace vx::test
