#include "world/world_setup.h"

#include "runner/runner_form.h"
#include "runner/support_message.h"
#include "world/event_action.h"
#include "world/event_main.h"
#include "world/object_main.h"
#include "world/room_main.h"

namespace vx {

namespace {

void show(const std::string& text) { show_message(text); }

void resolve_event(CEvent& event) {
  for (CAction& action : event.actions) resolve_action_function(action, show);
}

}  // namespace

void resolve_action_functions(CGameResources& resources) {
  for (int i = 0; i < resources.timelines.count(); ++i)
    if (CTimeLine* timeline = resources.timelines.get(i))
      for (RMoment& moment : timeline->moments) resolve_event(moment.event);
  for (int i = 0; i < resources.objects.count(); ++i)
    if (CObject* object = resources.objects.get(i))
      for (int type = 0; type < kEventTypeCount; ++type)
        for (auto& entry : object->events_of(type)) resolve_event(entry.second);
}

void install_world_runner_hooks() {
  CGameResources& resources = game_data().resources;
  set_object_list(&resources.objects);
  set_room_list(&resources.rooms);
  set_room_order(&resources.room_order);
  resource_names.object = object_name;
  runner_hooks().compile_objects = [] {
    resolve_action_functions(game_data().resources);
    return compile_objects();
  };
}

}  // namespace vx
