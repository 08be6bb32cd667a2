/*
 * Joins the world modules by storing function pointers and addresses in shared hook tables, and
 * binds actions to their functions in a separate pass. The small functions at the top adapt one
 * module's signature to the one a hook expects. The binding pass walks the time line and object
 * lists, so these must hold the loaded game before it runs.
 */
#include "world/world_setup.h"

#include "base/message_box.h"
#include "script/error_report.h"
#include "script/variable_builtin.h"
#include "world/event_action.h"
#include "world/event_main.h"
#include "world/event_name.h"
#include "world/instance_main.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/timeline_main.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

void show(const std::string& text) { show_message(text); }

void resolve_event(CEvent& event) {
  for (CAction& action : event.actions) resolve_action_function(action, show);
}

// With no current room this gives null, which the room variables read as a missing room.
CRoom* playing_room() {
  CRoomState* state = current_room();
  return state ? &state->room : nullptr;
}
std::int32_t playing_room_index() { return room_current; }
// Looks the hook up at call time, so one set after installation is still used.
void clear_input() { step_hooks().clear_input(); }

void connect_variables() {
  RVariableHost& host = variable_host;
  host.current_room = playing_room;
  host.room_index = playing_room_index;
  host.goto_room = room_goto;
  // Addresses are stored, not values, so later changes to the event globals are seen without
  // connecting again.
  host.event_globals[0] = &event_type;
  host.event_globals[1] = &event_number;
  host.event_globals[2] = &event_object;
  host.event_globals[3] = &event_action;
}

}  // namespace

void resolve_action_functions() {
  CResourceList<CTimeLine>& timelines = timeline_list();
  for (int i = 0; i < timelines.count(); ++i)
    if (CTimeLine* timeline = timelines.get(i))
      for (RMoment& moment : timeline->moments) resolve_event(moment.event);
  CResourceList<CObject>& objects = object_list();
  // A slot can be empty; get() then gives null and the slot is skipped.
  for (int i = 0; i < objects.count(); ++i)
    if (CObject* object = objects.get(i))
      for (int type = 0; type < kEventTypeCount; ++type)
        for (auto& entry : object->events_of(type)) resolve_event(entry.second);
}

void install_world_hooks() {
  resource_names.object = object_name;
  resource_names.time_line = [](std::int32_t index) { return timeline_list().name(index); };
  install_instance_hooks();
  perform_instance_event = perform_event_for_instance;
  room_hooks().clear_input = clear_input;
  error_host.error_location = event_error_location;
  connect_variables();
}

}  // namespace vx
