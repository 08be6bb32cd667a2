/*
 * Stores objects with their sparse event maps, answers questions about parents, and reads and
 * writes the object records. The free functions go through object_list, which returns the list set
 * by set_object_list or an empty fallback. Events come in through event_at, from a record or from
 * added code, and compile_objects then prepares their actions in place.
 */
#include "world/object_main.h"

#include "base/record_io.h"
#include "world/event_main.h"

namespace vx {

namespace {
CResourceList<CObject>* objects = nullptr;
}  // namespace

// Looks up without inserting, unlike event_at. An event that exists but has no actions gives null,
// as a missing one does.
const CEvent* CObject::get_event(int type, int sub) const {
  if (type < 0 || type >= kEventTypeCount) return nullptr;
  const auto found = events_[type].find(sub);
  return found == events_[type].end() || found->second.empty() ? nullptr : &found->second;
}

CEvent* CObject::get_event(int type, int sub) {
  // Casting the const away is allowed because this overload runs on a non-const object.
  return const_cast<CEvent*>(static_cast<const CObject*>(this)->get_event(type, sub));
}

// A bad type makes at throw std::out_of_range; a missing sub-number is inserted. Later insertions
// leave the returned reference valid, as std::map does not move its elements.
CEvent& CObject::event_at(int type, int sub) { return events_.at(type)[sub]; }

int CObject::sub_count(int type) const {
  if (type < 0 || type >= kEventTypeCount || events_[type].empty()) return 0;
  // The map is sorted, so its last key is the highest: sub-numbers 0 and 7 give 8, not 2.
  return events_[type].rbegin()->first + 1;
}

CAction& add_code_action(CEvent& event, std::string code) {
  CAction action;
  action.library_id = 1;  // the editor's "execute code" action
  action.action_id = 603;
  action.has_applies_to = true;
  action.kind = kActionCode;
  action.execution_kind = kExecuteCode;
  action.argument_kinds = {1};
  action.argument_texts = {std::move(code)};
  // Must match the single kind and single text set above.
  action.argument_count = 1;
  return event.actions.emplace_back(std::move(action));
}

CAction& CObject::add_code_action(int type, int sub, std::string code) {
  // The vx:: is needed because the member's own name hides the free function.
  return vx::add_code_action(event_at(type, sub), std::move(code));
}

void set_object_list(CResourceList<CObject>* list) { objects = list; }

CResourceList<CObject>& object_list() {
  static CResourceList<CObject> none("__newobject");
  return objects ? *objects : none;
}

bool object_exists(std::int32_t index) { return object_list().exists(index); }
CObject* object_get(std::int32_t index) { return object_list().get(index); }
std::string object_name(std::int32_t index) { return object_list().name(index); }
std::int32_t object_find(std::string_view name) { return object_list().find(name); }
std::int32_t object_add() { return object_list().add(std::make_unique<CObject>()); }
void object_delete(std::int32_t index) { object_list().remove(index); }

std::int32_t object_parent(std::int32_t object) {
  const CObject* o = object_get(object);
  // A parent index whose object was deleted counts as no parent.
  return o != nullptr && object_exists(o->parent) ? o->parent : -1;
}

bool object_is_ancestor(std::int32_t object, std::int32_t a) {
  // Starts at the parent, so an object is not its own ancestor in a chain without cycles. With 5
  // -> 3 -> 1, asking whether 1 is an ancestor of 5 tests 3, then 1, and gives true. The step
  // budget ends a cyclic chain.
  int steps = object_list().count();
  for (std::int32_t p = object_parent(object); p >= 0 && steps-- > 0; p = object_parent(p))
    if (p == a) return true;
  return false;
}

bool compile_objects() {
  CResourceList<CObject>& list = object_list();
  for (int i = 0; i < list.count(); ++i) {
    CObject* object = list.get(i);
    if (!object) continue;
    for (int type = 0; type < kEventTypeCount; ++type) {
      for (auto& [sub, event] : object->events_of(type)) {
        // Both globals must be set before the actions are prepared, as they name the event being
        // compiled.
        event_type = type;
        event_number = sub;
        if (!prepare_action_list(event)) return false;
      }
    }
  }
  return true;
}

bool read_event_record(CStream& stream, CEvent& event) {
  // Clears what the caller's event held, so no old actions survive. A false return can leave it
  // partly filled.
  event = CEvent{};
  if (stream.read_int() != kEventVersion) return false;
  event.actions.resize(read_count(stream, kMinActionRecordBytes));
  for (CAction& action : event.actions)
    if (!read_action_record(stream, action)) return false;
  return true;
}

void write_event_record(CWriteStream& out, const CEvent& event) {
  out.write_int(kEventVersion);
  write_count(out, event.actions.size());
  for (const CAction& action : event.actions) write_action_record(out, action);
}

bool read_object_record(CStream& stream, CObject& object) {
  object = CObject{};
  if (stream.read_int() != kObjectVersion) return false;
  object.sprite = stream.read_int();
  object.solid = stream.read_bool();
  object.visible = stream.read_bool();
  object.depth = stream.read_int();
  object.persistent = stream.read_bool();
  object.parent = stream.read_int();
  object.mask = stream.read_int();
  const std::int32_t highest_type = stream.read_int();
  // Rejected before the loop, because event_at would throw for a type of 12 or more. A negative
  // value passes and means no events follow.
  if (highest_type >= kEventTypeCount) return false;
  for (int type = 0; type <= highest_type; ++type) {
    // A negative sub-number closes the type: 0, event, 3, event, -1 gives the events 0 and 3. A
    // repeated sub-number replaces the earlier event.
    for (std::int32_t sub = stream.read_int(); sub >= 0; sub = stream.read_int()) {
      CEvent event;
      if (!read_event_record(stream, event)) return false;
      object.event_at(type, sub) = std::move(event);
    }
  }
  return true;
}

void write_object_record(CWriteStream& out, const CObject& object) {
  out.write_int(kObjectVersion);
  out.write_int(object.sprite);
  out.write_bool(object.solid);
  out.write_bool(object.visible);
  out.write_int(object.depth);
  out.write_bool(object.persistent);
  out.write_int(object.parent);
  out.write_int(object.mask);
  // Written as the highest type, not a count, so the reader's inclusive loop covers all the types.
  out.write_int(kEventTypeCount - 1);
  for (int type = 0; type < kEventTypeCount; ++type) {
    for (const auto& [sub, event] : object.events_of(type)) {
      out.write_int(sub);
      write_event_record(out, event);
    }
    // Needed for a type without events too, since the reader expects one terminator per type.
    out.write_int(-1);
  }
}

}  // namespace vx
