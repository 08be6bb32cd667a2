// The resource functions of the world's resources: time lines (inspect, add, delete,
// clear, moments cleared and added with code) and objects (inspect, change, parents,
// add, delete, events cleared and added with code). A list that a running event or
// moment changes keeps its old actions until the end of the step.
#pragma once

namespace vx {

void register_timeline_functions();
void register_object_functions();

}  // namespace vx
