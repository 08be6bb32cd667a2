// The room functions: going to a room, restarting it, the previous and next rooms.
#include "script/function_table.h"
#include "script/variable_builtin.h"
#include "world/room_main.h"

namespace vx {

namespace {

// The four handlers that move between rooms only pass the call on and leave result unset.
VX_BUILTIN(f_room_goto) { room_goto(int_argument(args[0])); }
VX_BUILTIN(f_room_goto_previous) { room_goto_previous(); }
VX_BUILTIN(f_room_goto_next) { room_goto_next(); }
VX_BUILTIN(f_room_restart) { room_restart(); }
// The two lookups only answer: the number found goes back to the script as a real, and the handler
// itself changes no room.
VX_BUILTIN(f_room_previous) { result.set_real(room_previous(int_argument(args[0]))); }
VX_BUILTIN(f_room_next) { result.set_real(room_next(int_argument(args[0]))); }

}  // namespace

// The last number is the argument count and must cover the args indexes its handler reads.
void register_room_functions() {
  register_function("room_goto", f_room_goto, 1);
  register_function("room_goto_previous", f_room_goto_previous, 0);
  register_function("room_goto_next", f_room_goto_next, 0);
  register_function("room_previous", f_room_previous, 1);
  register_function("room_next", f_room_next, 1);
  register_function("room_restart", f_room_restart, 0);
}

}  // namespace vx
