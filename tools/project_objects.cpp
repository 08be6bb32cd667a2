// Objects and time lines in a project: objects/<name>.toml and timelines/<name>.toml, with
// their longer code in a folder of the same name.
#include "project_context.h"

namespace vx {

namespace {

// The position is the event type's number, so alarm is 2 and trigger is 11. The names also go into
// code file names, so a changed name affects both the manifests and the paths written for longer
// code.
constexpr const char* kEventTypes[kEventTypeCount] = {
    "create", "destroy", "alarm", "step",      "collision",   "keyboard",
    "mouse",  "other",   "draw",  "key_press", "key_release", "trigger"};

// Takes a number or a name, so 2 and "alarm" mean the same. The range is checked here because the
// callers use the result to pick the event list.
int read_event_type(const toml::node& node) {
  if (node.is_integer()) {
    const int type = as_int(node);
    if (type < 0 || type >= kEventTypeCount) fail_at(node, "event types are 0 to 11");
    return type;
  }
  const std::string text = as_text(node);
  for (int t = 0; t < kEventTypeCount; ++t)
    if (text == kEventTypes[t]) return t;
  fail_at(node, "unknown event type \"" + text + "\"");
}

// Returns the first trigger of that name, or -1 when there is none. Empty slots in the list are
// skipped, so the index is the slot number and not a count of the triggers found.
int find_trigger(std::string_view name, const CResourceList<CTrigger>& triggers) {
  for (int i = 0; i < triggers.count(); ++i)
    if (triggers.exists(i) && triggers.get(i)->name == name) return i;
  return -1;
}

// The sub-number: a number, or for collisions an object and for triggers a trigger by name.
int read_event_number(CProjectReader& project, int type, const toml::node& node) {
  // A number is accepted for each event type. Collisions and triggers need this too, since
  // event_number_text falls back to the number when a trigger has no name that leads back to it.
  if (node.is_integer()) return as_int(node);
  if (type == kEventCollision) return read_reference(node, project.data.resources.objects, "object");
  if (type == kEventTrigger) {
    const int index = find_trigger(as_text(node), project.data.resources.triggers);
    if (index < 0) fail_at(node, "no trigger named \"" + as_text(node) + "\"");
    return index;
  }
  fail_at(node, "expected a number");
}

// Gives the text that read_event_number turns back into the same sub-number. A trigger is named
// only if the lookup returns its own index: with two triggers called "tick" in slots 1 and 4, slot
// 1 is written as "tick" and slot 4 as 4, because the name would lead to slot 1.
std::string event_number_text(CProjectWriter& project, int type, int sub) {
  const CGameResources& r = project.data.resources;
  if (type == kEventCollision) return reference_text(sub, r.objects);
  if (type == kEventTrigger && r.triggers.exists(sub) && find_trigger(r.triggers.get(sub)->name, r.triggers) == sub)
    return toml_string(r.triggers.get(sub)->name);
  return toml_int(sub);
}

fs::path code_folder(const fs::path& file) { return file.parent_path(); }
// Code paths are relative to the manifest's folder and start with its stem, so hero.toml gives
// "hero/" and objects in the same folder do not share code files.
std::string code_base(const fs::path& file) { return file.stem().string() + "/"; }

}  // namespace

// Names are turned into indices through project.data.resources, so the sprites, objects and
// triggers must be listed there before this runs. That includes objects later in the order, which
// may be a parent or a collision partner.
void read_project_object(CProjectReader& project, const fs::path& file, CObject& object) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  const CGameResources& r = project.data.resources;
  object.sprite = read_reference(t, "sprite", r.sprites, "sprite");
  object.solid = t.get_bool("solid", object.solid);
  object.visible = t.get_bool("visible", object.visible);
  object.depth = t.get_int("depth", object.depth);
  object.persistent = t.get_bool("persistent", object.persistent);
  object.parent = read_reference(t, "parent", r.objects, "object");
  object.mask = read_reference(t, "mask", r.sprites, "sprite");
  if (const toml::node* events = t.find("events"))
    for (const toml::node& item : as_array(*events)) {
      CTableReader e(as_table(item));
      const int type = read_event_type(e.require("type"));
      const toml::node* number = e.find("number");
      // A missing number means 0, which matches the writer leaving out a zero.
      const int sub = number ? read_event_number(project, type, *number) : 0;
      // The default is 0, so a negative value can only come from a given node and number is not
      // null here.
      if (sub < 0) fail_at(*number, "event numbers are 0 or more");
      // Must come before event_at, which makes the entry; a second block for the same event would
      // otherwise replace the first one's actions.
      if (object.events_of(type).contains(sub)) e.fail("this event is given twice");
      object.event_at(type, sub) = read_action_list(project, e, code_folder(file));
      e.finish();
    }
  t.finish();
}

void write_project_object(CProjectWriter& project, const fs::path& file, const CObject& object) {
  const CGameResources& r = project.data.resources;
  CTomlWriter out;
  put_reference(out, "sprite", object.sprite, r.sprites);
  out.put_bool("solid", object.solid);
  out.put_bool("visible", object.visible);
  out.put_int("depth", object.depth);
  out.put_bool("persistent", object.persistent);
  put_reference(out, "parent", object.parent, r.objects);
  put_reference(out, "mask", object.mask, r.sprites);
  // The events come after the plain keys, because in TOML a key written after an array table's
  // header would belong to that event.
  for (int type = 0; type < kEventTypeCount; ++type)
    for (const auto& [sub, event] : object.events_of(type)) {
      out.array_table("events");
      out.put_string("type", kEventTypes[type]);
      // Zero is left out where it is a plain number, as for create. For collisions and triggers, 0
      // is the index of a resource, so it is written out, by name where possible.
      if (sub != 0 || type == kEventCollision || type == kEventTrigger)
        out.put("number", event_number_text(project, type, sub));
      // Type and sub-number together are unique within an object, which gives its events distinct
      // bases such as hero/alarm_2.
      write_action_list(out, project, event, "events.actions", code_folder(file),
                        code_base(file) + kEventTypes[type] + "_" + std::to_string(sub));
    }
  write_manifest(file, out);
}

void read_project_timeline(CProjectReader& project, const fs::path& file, CTimeLine& timeline) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  if (const toml::node* moments = t.find("moments"))
    for (const toml::node& item : as_array(*moments)) {
      CTableReader m(as_table(item));
      RMoment moment;
      const toml::node& step = m.require("step");
      moment.step = as_int(step);
      // Checking against the last moment is enough, as the earlier ones passed the same check.
      // After step 10, both 10 and 5 are refused.
      if (!timeline.moments.empty() && timeline.moments.back().step >= moment.step)
        fail_at(step, "moments are listed in ascending order of step, each step once");
      moment.event = read_action_list(project, m, code_folder(file));
      m.finish();
      timeline.moments.push_back(std::move(moment));
    }
  t.finish();
}

void write_project_timeline(CProjectWriter& project, const fs::path& file, const CTimeLine& timeline) {
  CTomlWriter out;
  out.comment("Moments in ascending order of step.");
  // The list is written as it stands and not sorted, so it must already ascend for the reader to
  // accept it. Steps that occur once also keep the code file names distinct, such as step_30.
  for (const RMoment& moment : timeline.moments) {
    out.array_table("moments");
    out.put_int("step", moment.step);
    write_action_list(out, project, moment.event, "moments.actions", code_folder(file),
                      code_base(file) + "step_" + std::to_string(moment.step));
  }
  write_manifest(file, out);
}

}  // namespace vx
