// Connects the world's modules to each other and to the script core: names of objects
// and time lines in error messages, the instance hooks of the script and world hosts,
// the built-in variables that reach the room and the event globals, and where an
// error happened.
#pragma once

namespace vx {

// Looks up the function of every action of the time lines and objects, in loading
// order; each missing action function shows its message, and loading goes on.
void resolve_action_functions();

// Fills the hooks above; the lists themselves are pointed at the loaded game by the
// runner (set_object_list and the others).
void install_world_hooks();

}  // namespace vx
