// A world of real objects, rooms and instances for tests of the step's event
// generation: object events whose one action calls a probe function, and the resets
// that give each test an empty game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/world_host.h"

namespace vx::testing {

// Empty object, sprite, room and trigger lists with the world's lists pointing at
// them, no instances, fresh hooks, every built-in function and `probe` registered
// under `probe_name`.
inline void reset_probe_world(std::vector<std::int32_t>& order, const char* probe_name, BuiltinHandler probe) {
  reset_script_host();
  reset_world_host();
  reset_step_hooks();
  register_all_functions();
  if (find_builtin_function(probe_name) < 0) register_function(probe_name, probe, 0);
  install_instance_hooks();
  CGameResources& r = game_data().resources;
  r.objects.clear();
  r.sprites.clear();
  r.rooms.clear();
  r.triggers.clear();
  order.clear();
  set_object_list(&r.objects);
  set_room_list(&r.rooms);
  set_room_order(&order);
  room_instances().clear();
  pending_room = kRoomNone;
}

// The room states, instances, hooks and resources a test left behind.
inline void clear_probe_world() {
  free_room_states();
  room_instances().clear();
  reset_step_hooks();
  CGameResources& r = game_data().resources;
  r.objects.clear();
  r.sprites.clear();
  r.rooms.clear();
  pending_room = kRoomNone;
}

// An object whose events (type, sub) each call the probe function.
inline std::int32_t add_probe_object(const char* probe_name, const std::vector<std::pair<int, int>>& events,
                                     std::int32_t sprite = -1) {
  auto object = std::make_unique<CObject>();
  object->sprite = sprite;
  for (auto [type, sub] : events) {
    CAction call;
    call.execution_kind = kExecuteFunction;
    call.function_id = find_builtin_function(probe_name);
    object->event_at(type, sub).actions.push_back(call);
  }
  return game_data().resources.objects.add(std::move(object));
}

}  // namespace vx::testing
