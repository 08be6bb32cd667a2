// The built-in functions of paths: following one (among Function_Game's), drawing one
// (among Function_Graphics') and the path resource functions (among Function_Resource's).
#pragma once

namespace vx {

void register_path_functions();           // path_start, path_end, draw_path
void register_path_resource_functions();  // path_exists ... path_shift

}  // namespace vx
