// The resource functions of the world's resources: time lines (inspect, add, delete,
// clear, moments cleared and added with code) and objects (inspect, change, parents,
// add, delete, events cleared and added with code). A list that a running event or
// moment changes keeps its old actions until the end of the step.
#pragma once

namespace vx {

void register_timeline_functions();
void register_object_functions();
// Rooms: inspect, change the resource (size, caption, code, layers, views, instances),
// add, duplicate and assign; a change counts from the next fresh entry of the room.
void register_room_resource_functions();

}  // namespace vx
