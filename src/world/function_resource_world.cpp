/*
 * Lets scripts inspect and change time lines, objects and rooms while the game runs. Each function
 * looks its resource up by index at every call and holds no pointer between calls. Because a
 * script may be running from the very action list it changes, lists are handed to
 * retire_action_list before they are cleared, replaced or destroyed. Changes to an object's parent
 * or events finish by rebuilding the lists derived from them. The three register functions at the
 * end make the handlers callable.
 */
#include "world/function_world.h"

#include <string>

#include "graphics/graphics_lists.h"
#include "script/function_table.h"
#include "script/script_host.h"
#include "world/event_action.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_lists.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/timeline_main.h"
#include "world/trigger_main.h"

namespace vx {

namespace {

bool truth(const RValue& value) { return value.real >= 0.5; }
void give_text(RValue& result, const std::string& text) { result.set_string(RString(text)); }

// Appends a code action holding code to the event and prepares it (a compile error has
// been reported; the action then runs nothing). The list is rebuilt rather than grown in
// place, so a walk of it goes on over the actions it started with.
void add_code_to(CEvent& event, std::string code) {
  // The copy has to be made before the retirement, which empties the event's list. Retiring first
  // would lose the existing actions and leave just the new one.
  std::vector<CAction> extended = event.actions;
  retire_action_list(event.actions);
  event.actions = std::move(extended);
  // The false result of a failed compile is not passed on, so callers carry on and the action
  // stays in the list.
  prepare_action(add_code_action(event, std::move(code)));
}

// Empties the action lists but leaves the event entries in place. It is meant to run just before
// the object goes away, so that an event of that object can finish the walk it is in.
void retire_all(CObject& object) {
  for (int type = 0; type < kEventTypeCount; ++type)
    for (auto& entry : object.events_of(type)) retire_action_list(entry.second.actions);
}

// After a change of parents or events: the step's event lists and the room's lists of
// instances by ancestor.
void parents_or_events_changed() {
  // Both are derived data that would go stale otherwise: an event added to an object could be
  // missed by the step, and a changed parent would leave instances under their old ancestors. The
  // trigger count is passed in because trigger events are among the lists built.
  build_event_lists(trigger_list().count());
  room_instances().rebuild_object_lists();
}

// ---- time lines ----

CTimeLine* timeline(const RValue& index) { return timeline_list().get(int_argument(index)); }

VX_BUILTIN(f_timeline_exists) { result.set_real(timeline(args[0]) ? 1 : 0); }
VX_BUILTIN(f_timeline_get_name) { give_text(result, timeline_list().name(int_argument(args[0]))); }
VX_BUILTIN(f_timeline_add) { result.set_real(timeline_list().add(std::make_unique<CTimeLine>())); }
VX_BUILTIN(f_timeline_delete) {
  CTimeLine* t = timeline(args[0]);
  if (!t) return report_error("Trying to delete non-existing timeline.", false);
  // Removing the time line destroys its moments. If one of them is running this call, its actions
  // must outlive it, so they are retired first.
  for (RMoment& moment : t->moments) retire_action_list(moment.event.actions);
  timeline_list().remove(int_argument(args[0]));
}
VX_BUILTIN(f_timeline_clear) {
  if (CTimeLine* t = timeline(args[0])) {
    // Clearing the moments would destroy lists that may be in use, so the order of these two steps
    // matters. The time line itself remains and can be filled again.
    for (RMoment& moment : t->moments) retire_action_list(moment.event.actions);
    t->moments.clear();
  }
}
VX_BUILTIN(f_timeline_moment_clear) {
  CTimeLine* t = timeline(args[0]);
  if (!t) return;
  // An exact search: a negative position means that no moment has this step, and there is nothing
  // to clear.
  const std::int32_t k = t->find(int_argument(args[1]));
  if (k < 0) return;
  // The erase below destroys this moment and shifts those behind it, so its actions are taken out
  // first.
  retire_action_list(t->moments[static_cast<std::size_t>(k)].event.actions);
  t->moments.erase(t->moments.begin() + k);
}
VX_BUILTIN(f_timeline_moment_add) {
  CTimeLine* t = timeline(args[0]);
  if (!t) return;
  const std::int32_t step = int_argument(args[1]);
  std::int32_t k = t->find(step);
  // A moment that already exists is extended, so adding code twice for step 30 gives one moment
  // with two actions that run in the order they were added.
  if (k < 0) {
    k = t->first_at_or_after(step);
    if (k < 0) k = 0;
    // The moments move; a running moment's actions are held by their own buffer.
    t->moments.insert(t->moments.begin() + k, RMoment{step, {}});
  }
  // The moment is looked up by position after the insertion, since inserting can move the vector's
  // storage and make an earlier reference invalid.
  add_code_to(t->moments[static_cast<std::size_t>(k)].event, args[2].str.str());
}

// ---- objects ----

CObject* object(const RValue& index) { return object_get(int_argument(index)); }

// The field is a template argument, so one body reads numbers and flags alike; the cast turns a
// flag into 1 or 0. A missing object also gives 0, which a script can tell from a stored 0 only by
// asking object_exists.
template <auto Field>
VX_BUILTIN(f_object_get) {
  const CObject* o = object(args[0]);
  result.set_real(o ? static_cast<double>(o->*Field) : 0);
}
// For fields that can be stored without further checks. The parent has its own function, because
// it needs a cycle test and a rebuild.
template <auto Field>
VX_BUILTIN(f_object_set_int) {
  if (CObject* o = object(args[0])) o->*Field = int_argument(args[1]);
}
// Stores the argument as a truth value, so 0.5 and above sets the flag. A missing object is passed
// over silently, as in the integer form.
template <auto Field>
VX_BUILTIN(f_object_set_flag) {
  if (CObject* o = object(args[0])) o->*Field = truth(args[1]);
}

VX_BUILTIN(f_object_exists) { result.set_real(object(args[0]) ? 1 : 0); }
VX_BUILTIN(f_object_get_name) { give_text(result, object_name(int_argument(args[0]))); }
VX_BUILTIN(f_object_is_ancestor) {
  result.set_real(object_is_ancestor(int_argument(args[0]), int_argument(args[1])) ? 1 : 0);
}
VX_BUILTIN(f_object_set_parent) {
  const std::int32_t index = int_argument(args[0]), parent = int_argument(args[1]);
  CObject* o = object_get(index);
  if (!o) return;
  // Negative numbers mean "no parent" and skip this test. It comes before the ancestor test, so
  // that one is asked about an existing object.
  if (parent >= 0 && !object_exists(parent)) return report_error("Setting a non-existing parent.", false);
  // A parent chain has to end. If object 5 has parent 3, making 5 the parent of 3 would give 3, 5,
  // 3 and so on; the test finds 3 among the ancestors of 5 and refuses. An object as its own
  // parent is the shortest such loop.
  if (parent == index || (parent >= 0 && object_is_ancestor(parent, index)))
    return report_error("Creating a cycle in the parent relation.", false);
  // Any negative argument is stored as -1, so the field has one single value for "no parent".
  o->parent = parent < 0 ? -1 : parent;
  parents_or_events_changed();
}
VX_BUILTIN(f_object_add) { result.set_real(object_add()); }
VX_BUILTIN(f_object_delete) {
  CObject* o = object(args[0]);
  if (!o) return report_error("Trying to delete non-existing object.", false);
  // The order is fixed: the actions are saved while the object still exists, then it is deleted,
  // and the rebuild comes last so that the derived lists are made without it.
  retire_all(*o);
  object_delete(int_argument(args[0]));
  parents_or_events_changed();
}
VX_BUILTIN(f_object_event_clear) {
  CObject* o = object(args[0]);
  if (!o) return;
  const int type = int_argument(args[1]), sub = int_argument(args[2]);
  // The type is checked before the lookup because it selects one of a fixed number of event
  // groups. An event that is not there leaves everything unchanged, and the rebuild is skipped.
  if (CEvent* event = type >= 0 && type < kEventTypeCount ? o->get_event(type, sub) : nullptr) {
    retire_action_list(event->actions);
    parents_or_events_changed();
  }
}
VX_BUILTIN(f_object_event_add) {
  CObject* o = object(args[0]);
  const int type = int_argument(args[1]), sub = int_argument(args[2]);
  // All conditions are tested before event_at, which returns a reference and so has no way to
  // report a bad type or number.
  if (!o || type < 0 || type >= kEventTypeCount || sub < 0) return;
  add_code_to(o->event_at(type, sub), args[3].str.str());
  // Needed even when the code failed to compile, because the event now has an entry in the object
  // either way.
  parents_or_events_changed();
}

// ---- rooms ----

CRoom* room(const RValue& index) { return room_get(int_argument(index)); }

VX_BUILTIN(f_room_exists) { result.set_real(room(args[0]) ? 1 : 0); }
VX_BUILTIN(f_room_get_name) { give_text(result, room_name(int_argument(args[0]))); }
VX_BUILTIN(f_room_set_width) {
  if (CRoom* r = room(args[0])) r->width = int_argument(args[1]);
}
VX_BUILTIN(f_room_set_height) {
  if (CRoom* r = room(args[0])) r->height = int_argument(args[1]);
}
VX_BUILTIN(f_room_set_caption) {
  if (CRoom* r = room(args[0])) r->caption = args[1].str.str();
}
VX_BUILTIN(f_room_set_persistent) {
  if (CRoom* r = room(args[0])) r->persistent = truth(args[1]);
}
// The code is kept as text and is not compiled here, unlike code given to object_event_add or
// timeline_moment_add, so a mistake in it is not reported by this call.
VX_BUILTIN(f_room_set_code) {
  if (CRoom* r = room(args[0])) r->creation_code = args[1].str.str();
}
VX_BUILTIN(f_room_set_background_color) {
  if (CRoom* r = room(args[0])) {
    r->background_color = int_argument(args[1]);
    r->show_background_color = truth(args[2]);
  }
}
// (ind, layer, visible, foreground, background, x, y, htiled, vtiled, hspeed, vspeed, alpha)
VX_BUILTIN(f_room_set_background) {
  CRoom* r = room(args[0]);
  const std::int32_t n = int_argument(args[1]);
  // The layer number becomes an array index below, so one outside the range makes the whole call
  // do nothing.
  if (!r || n < 0 || n >= kRoomLayers) return;
  CBack& layer = r->backgrounds[static_cast<std::size_t>(n)];
  layer.visible = truth(args[2]);
  layer.foreground = truth(args[3]);
  layer.background = int_argument(args[4]);
  layer.x = args[5].real;
  layer.y = args[6].real;
  layer.tile_horizontally = truth(args[7]);
  layer.tile_vertically = truth(args[8]);
  layer.hspeed = args[9].real;
  layer.vspeed = args[10].real;
  layer.alpha = args[11].real;
}
// (ind, view, visible, xview, yview, wview, hview, xport, yport, wport, hport, hborder,
// vborder, hspeed, vspeed, object)
VX_BUILTIN(f_room_set_view) {
  CRoom* r = room(args[0]);
  const std::int32_t n = int_argument(args[1]);
  if (!r || n < 0 || n >= kRoomViews) return;
  CView& v = r->views[static_cast<std::size_t>(n)];
  v.visible = truth(args[2]);
  // The order of this table is the order of the script arguments. Entry k takes argument 3 + k:
  // xview comes from args[3], and object_following, entry 12, from args[15], the last of the 16. A
  // new field must be placed to match.
  std::int32_t* fields[] = {&v.xview, &v.yview, &v.wview, &v.hview, &v.xport, &v.yport, &v.wport,
                            &v.hport, &v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object_following};
  for (std::size_t k = 0; k < std::size(fields); ++k) *fields[k] = int_argument(args[3 + k]);
}
VX_BUILTIN(f_room_set_view_enabled) {
  if (CRoom* r = room(args[0])) r->views_enabled = truth(args[1]);
}
VX_BUILTIN(f_room_add) { result.set_real(room_add()); }
VX_BUILTIN(f_room_duplicate) {
  // On failure the function returns before setting a result, so no room index is handed out.
  if (!room(args[0])) return report_error("Trying to duplicate non-existing room.", false);
  result.set_real(room_duplicate(int_argument(args[0])));
}
VX_BUILTIN(f_room_assign) {
  if (!room_assign(int_argument(args[0]), int_argument(args[1]))) report_error("Error assigning a room.", false);
}
// An instance of the object placed in the room with the next instance id; the room makes
// it when it is entered afresh. Gives the id.
VX_BUILTIN(f_room_instance_add) {
  CRoom* r = room(args[0]);
  if (!r) return;
  RRoomInstance placed;
  placed.x = args[1].real;
  placed.y = args[2].real;
  placed.object_index = int_argument(args[3]);
  // The counter holds the last id given out, so it is raised first: after 100005 the new instance
  // gets 100006. The id is taken after the room is found, so a failed call uses none up.
  placed.id = ++last_instance_id;
  r->instances.push_back(placed);
  result.set_real(placed.id);
}
VX_BUILTIN(f_room_instance_clear) {
  // Drops the placements but does not turn the id counter back, so ids already given to scripts
  // are not handed out again.
  if (CRoom* r = room(args[0])) r->instances.clear();
}
// A tile placed in the room with the next tile id; the room shows it when it is entered
// afresh. Gives the id (0 when the room or the background does not exist).
// (ind, back, left, top, width, height, x, y, depth[, xscale, yscale, alpha])
RTile* add_room_tile(const RValue* args, RValue& result) {
  // Shared by both tile functions. A null return tells the caller that nothing was added; a
  // missing room is silent, a missing background is reported.
  CRoom* r = room(args[0]);
  if (!r) return nullptr;
  const std::int32_t background = int_argument(args[1]);
  if (!background_list().exists(background)) {
    report_error("Background does not exist.", false);
    return nullptr;
  }
  RTile tile;
  tile.background = background;
  tile.left = int_argument(args[2]);
  tile.top = int_argument(args[3]);
  tile.width = int_argument(args[4]);
  tile.height = int_argument(args[5]);
  tile.x = args[6].real;
  tile.y = args[7].real;
  tile.depth = args[8].real;
  // Taken after both checks, so a refused tile leaves no gap in the numbering.
  tile.id = ++last_tile_id;
  r->tiles.push_back(tile);
  result.set_real(tile.id);
  // Points into the room's vector, so it is valid just until tiles are added or removed. Callers
  // must use it at once and not keep it.
  return &r->tiles.back();
}
VX_BUILTIN(f_room_tile_add) { add_room_tile(args, result); }
VX_BUILTIN(f_room_tile_add_ext) {
  // The three extra values are written into the tile already stored in the room. room_tile_add
  // registers nine arguments and never reads these, leaving the tile's defaults.
  if (RTile* tile = add_room_tile(args, result)) {
    tile->xscale = args[9].real;
    tile->yscale = args[10].real;
    tile->alpha = args[11].real;
  }
}
VX_BUILTIN(f_room_tile_clear) {
  if (CRoom* r = room(args[0])) r->tiles.clear();
}

}  // namespace

// timeline_name and timeline_get_name are two script names for one handler; objects and rooms have
// the same pair.
void register_timeline_functions() {
  register_function("timeline_exists", f_timeline_exists, 1);
  register_function("timeline_get_name", f_timeline_get_name, 1);
  register_function("timeline_name", f_timeline_get_name, 1);
  register_function("timeline_add", f_timeline_add, 0);
  register_function("timeline_delete", f_timeline_delete, 1);
  register_function("timeline_clear", f_timeline_clear, 1);
  register_function("timeline_moment_clear", f_timeline_moment_clear, 2);
  register_function("timeline_moment_add", f_timeline_moment_add, 3);
}

// The setter form must suit the field: sprite, depth and mask take the integer form, solid,
// visible and persistent the flag form. With the flag form a depth of 50 would be stored as 1.
void register_object_functions() {
  register_function("object_exists", f_object_exists, 1);
  register_function("object_get_name", f_object_get_name, 1);
  register_function("object_name", f_object_get_name, 1);
  register_function("object_get_sprite", f_object_get<&CObject::sprite>, 1);
  register_function("object_get_solid", f_object_get<&CObject::solid>, 1);
  register_function("object_get_visible", f_object_get<&CObject::visible>, 1);
  register_function("object_get_depth", f_object_get<&CObject::depth>, 1);
  register_function("object_get_persistent", f_object_get<&CObject::persistent>, 1);
  register_function("object_get_mask", f_object_get<&CObject::mask>, 1);
  register_function("object_get_parent", f_object_get<&CObject::parent>, 1);
  register_function("object_is_ancestor", f_object_is_ancestor, 2);
  register_function("object_set_sprite", f_object_set_int<&CObject::sprite>, 2);
  register_function("object_set_solid", f_object_set_flag<&CObject::solid>, 2);
  register_function("object_set_visible", f_object_set_flag<&CObject::visible>, 2);
  register_function("object_set_depth", f_object_set_int<&CObject::depth>, 2);
  register_function("object_set_persistent", f_object_set_flag<&CObject::persistent>, 2);
  register_function("object_set_mask", f_object_set_int<&CObject::mask>, 2);
  register_function("object_set_parent", f_object_set_parent, 2);
  register_function("object_add", f_object_add, 0);
  register_function("object_delete", f_object_delete, 1);
  register_function("object_event_clear", f_object_event_clear, 3);
  register_function("object_event_add", f_object_event_add, 4);
}

// The counts must follow the handlers when arguments are added: room_set_background reads up to
// args[11] and so needs 12, and room_set_view reads up to args[15] and needs 16.
void register_room_resource_functions() {
  register_function("room_exists", f_room_exists, 1);
  register_function("room_get_name", f_room_get_name, 1);
  register_function("room_name", f_room_get_name, 1);
  register_function("room_set_width", f_room_set_width, 2);
  register_function("room_set_height", f_room_set_height, 2);
  register_function("room_set_caption", f_room_set_caption, 2);
  register_function("room_set_persistent", f_room_set_persistent, 2);
  register_function("room_set_code", f_room_set_code, 2);
  register_function("room_set_background_color", f_room_set_background_color, 3);
  register_function("room_set_background", f_room_set_background, 12);
  register_function("room_set_view", f_room_set_view, 16);
  register_function("room_set_view_enabled", f_room_set_view_enabled, 2);
  register_function("room_add", f_room_add, 0);
  register_function("room_duplicate", f_room_duplicate, 1);
  register_function("room_assign", f_room_assign, 2);
  register_function("room_instance_add", f_room_instance_add, 4);
  register_function("room_instance_clear", f_room_instance_clear, 1);
  register_function("room_tile_add", f_room_tile_add, 9);
  register_function("room_tile_add_ext", f_room_tile_add_ext, 12);
  register_function("room_tile_clear", f_room_tile_clear, 1);
}

}  // namespace vx
