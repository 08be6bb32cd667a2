// The built-in functions of the world, each group registered in its place in the module
// order by the runner (runner/runner_builtins.cpp). Each group lives in its own
// function_*.cpp file beside its handlers.
#pragma once

namespace vx {

// Tiles of the current room (function_room_tile.cpp).
void register_tile_functions();
// Going to rooms (function_room.cpp).
void register_room_functions();
// Creating, changing and destroying instances (function_instance.cpp).
void register_instance_functions();
// The keyboard, mouse and joystick functions (function_input.cpp).
void register_function_interaction();
// Performing events (function_event.cpp).
void register_event_functions();
// The resource functions of time lines, objects and rooms: inspect, change, add, delete,
// clear; a list that a running event or moment changes keeps its old actions until the
// end of the step; a room change counts from the next fresh entry of the room
// (function_resource_world.cpp).
void register_timeline_functions();
void register_object_functions();
void register_room_resource_functions();

}  // namespace vx
