// Rooms in a project: rooms/<name>.toml with the room's settings, the background layers
// and views that differ from a fresh room's, one line per instance and per tile, and the
// longer code in rooms/<name>/.
#include <set>

#include "project_context.h"

namespace vx {

namespace {

// Positions and speeds are stored as whole numbers, so the project holds them as such.
double read_whole(CTableReader& t, std::string_view key, double fallback) {
  // The fallback loses any fraction in the cast, and the result is a whole number held in a
  // double, the type these fields have in the runner's data.
  return t.get_int(key, static_cast<std::int32_t>(fallback));
}

// The key is required, because an entry's place in the list does not tell its slot. The callers
// index a fixed array with the result, so the range check has to happen here; with a count of 8
// the valid slots are 0 to 7.
int read_slot(CTableReader& t, std::string_view key, int count) {
  const toml::node& n = t.require(key);
  const int slot = as_int(n);
  if (slot < 0 || slot >= count) fail_at(n, std::string(key) + " is 0 to " + std::to_string(count - 1));
  return slot;
}

// Values already in b are the fallbacks, so keys left out keep what the room started with. If a
// slot is listed twice, the second entry is read on top of the first.
void read_layer(CProjectReader& project, CTableReader& t, CBack& b) {
  b.visible = t.get_bool("visible", b.visible);
  b.foreground = t.get_bool("foreground", b.foreground);
  b.background = read_reference(t, "background", project.data.resources.backgrounds, "background");
  b.x = read_whole(t, "x", b.x);
  b.y = read_whole(t, "y", b.y);
  b.tile_horizontally = t.get_bool("tile_horizontally", b.tile_horizontally);
  b.tile_vertically = t.get_bool("tile_vertically", b.tile_vertically);
  b.hspeed = read_whole(t, "hspeed", b.hspeed);
  b.vspeed = read_whole(t, "vspeed", b.vspeed);
  b.stretch = t.get_bool("stretch", b.stretch);
}

// Puts out the whole layer, including values equal to the defaults; the choice to skip an
// unchanged layer is made by write_project_room.
void write_layer(CProjectWriter& project, CTomlWriter& out, const CBack& b) {
  out.put_bool("visible", b.visible);
  out.put_bool("foreground", b.foreground);
  put_reference(out, "background", b.background, project.data.resources.backgrounds);
  out.put_int("x", to_stored_int(b.x));
  out.put_int("y", to_stored_int(b.y));
  out.put_bool("tile_horizontally", b.tile_horizontally);
  out.put_bool("tile_vertically", b.tile_vertically);
  out.put_int("hspeed", to_stored_int(b.hspeed));
  out.put_int("vspeed", to_stored_int(b.vspeed));
  out.put_bool("stretch", b.stretch);
}

// The stored view fields, in stored order.
struct RViewField {
  const char* key;
  // A pointer to member: it picks the field without naming a view, so one row works for reading
  // and for writing.
  std::int32_t CView::*field;
};
// Both read_view and write_view go through this table, so a whole-number field added here is
// handled in both directions under the same key. The visible flag and the followed object have
// other types and are treated separately.
constexpr RViewField kViewFields[] = {
    {"xview", &CView::xview},     {"yview", &CView::yview},     {"wview", &CView::wview},
    {"hview", &CView::hview},     {"xport", &CView::xport},     {"yport", &CView::yport},
    {"wport", &CView::wport},     {"hport", &CView::hport},     {"hborder", &CView::hborder},
    {"vborder", &CView::vborder}, {"hspeed", &CView::hspeed},   {"vspeed", &CView::vspeed}};

void read_view(CProjectReader& project, CTableReader& t, CView& v) {
  v.visible = t.get_bool("visible", v.visible);
  // The expression f.field is evaluated first and .* then applies it to v. The same field is the
  // fallback and the target, so a missing key leaves it unchanged.
  for (const RViewField& f : kViewFields) v.*f.field = t.get_int(f.key, v.*f.field);
  v.object_following = read_reference(t, "follow", project.data.resources.objects, "object");
}

void write_view(CProjectWriter& project, CTomlWriter& out, const CView& v) {
  out.put_bool("visible", v.visible);
  for (const RViewField& f : kViewFields) out.put_int(f.key, v.*f.field);
  put_reference(out, "follow", v.object_following, project.data.resources.objects);
}

// Sets has_id for the caller, because a missing id is read as 0 and could not be told from a 0
// given in the file.
RRoomInstance read_instance(CProjectReader& project, const toml::node& node, const fs::path& folder, bool& has_id) {
  CTableReader t(as_table(node));
  has_id = t.find("id") != nullptr;
  RRoomInstance i;
  // The object is required, while a missing position simply means 0.
  i.object_index = read_reference(t.require("object"), project.data.resources.objects, "object");
  i.x = read_whole(t, "x", 0);
  i.y = read_whole(t, "y", 0);
  i.id = t.get_int("id", 0);
  i.creation_code = read_code(t, "code", folder);
  t.finish();
  return i;
}

// Works as read_instance does, has_id included, but a tile has no code and so needs no folder.
RTile read_tile(CProjectReader& project, const toml::node& node, bool& has_id) {
  CTableReader t(as_table(node));
  has_id = t.find("id") != nullptr;
  RTile tile;
  tile.background = read_reference(t.require("background"), project.data.resources.backgrounds, "background");
  tile.x = read_whole(t, "x", 0);
  tile.y = read_whole(t, "y", 0);
  tile.left = t.get_int("left", 0);
  tile.top = t.get_int("top", 0);
  tile.width = t.get_int("width", 0);
  tile.height = t.get_int("height", 0);
  // Read like a position, and written through to_stored_int like one, whereas the source rectangle
  // above uses plain integers.
  tile.depth = read_whole(t, "depth", 0);
  tile.id = t.get_int("id", 0);
  t.finish();
  return tile;
}

}  // namespace

// Settings missing from the manifest keep the values the room came with. Objects and backgrounds
// are looked up by name, so their lists must be in project.data.resources first.
void read_project_room(CProjectReader& project, const fs::path& file, CRoom& room) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  const fs::path folder = file.parent_path();
  room.caption = t.get_text("caption", room.caption);
  room.width = t.get_int("width", room.width);
  room.height = t.get_int("height", room.height);
  room.speed = t.get_int("speed", room.speed);
  room.persistent = t.get_bool("persistent", room.persistent);
  room.background_color = t.get_int("background_color", room.background_color);
  room.show_background_color = t.get_bool("show_background_color", room.show_background_color);
  room.creation_code = read_code(t, "code", folder);
  room.views_enabled = t.get_bool("views_enabled", room.views_enabled);
  if (const toml::node* layers = t.find("layers"))
    for (const toml::node& item : as_array(*layers)) {
      CTableReader l(as_table(item));
      // The slot is worked out before read_layer is entered, so a slot out of range is reported
      // before any field of a layer changes.
      read_layer(project, l, room.backgrounds[read_slot(l, "layer", kRoomLayers)]);
      l.finish();
    }
  if (const toml::node* views = t.find("views"))
    for (const toml::node& item : as_array(*views)) {
      CTableReader v(as_table(item));
      read_view(project, v, room.views[read_slot(v, "view", kRoomViews)]);
      v.finish();
    }
  // Shared by the two loops below; each read call sets it anew before it is tested.
  bool has_id = false;
  if (const toml::node* list = t.find("instances"))
    for (const toml::node& item : as_array(*list)) {
      room.instances.push_back(read_instance(project, item, folder, has_id));
      // Notes the room and the position instead of the element's address, because the vector may
      // move its elements as it grows. The room itself has to stay where it is for as long as the
      // note is used.
      if (!has_id) project.instances_without_id.emplace_back(&room, room.instances.size() - 1);
    }
  if (const toml::node* list = t.find("tiles"))
    for (const toml::node& item : as_array(*list)) {
      room.tiles.push_back(read_tile(project, item, has_id));
      // Kept in a list of its own, apart from the instances, with the position again taken after
      // the push.
      if (!has_id) project.tiles_without_id.emplace_back(&room, room.tiles.size() - 1);
    }
  t.finish();
}

void write_project_room(CProjectWriter& project, const fs::path& file, const CRoom& room) {
  const CGameResources& r = project.data.resources;
  const fs::path folder = file.parent_path();
  const std::string base = file.stem().string() + "/";
  CTomlWriter out;
  out.put_string("caption", room.caption);
  out.put_int("width", room.width);
  out.put_int("height", room.height);
  out.put_int("speed", room.speed);
  out.put_bool("persistent", room.persistent);
  out.put_colour("background_color", room.background_color);
  out.put_bool("show_background_color", room.show_background_color);
  put_code(out, "code", room.creation_code, folder, base + "creation.vxs");
  out.put_bool("views_enabled", room.views_enabled);

  std::vector<std::string> instances;
  // Holds the ids of instances with code only, as nothing else needs a file name. An id shared
  // with an instance without code therefore counts as unique.
  std::set<std::int32_t> code_ids;
  for (const RRoomInstance& i : room.instances) {
    std::vector<std::string> items = {"object = " + reference_text(i.object_index, r.objects),
                                      "x = " + toml_int(to_stored_int(i.x)), "y = " + toml_int(to_stored_int(i.y)),
                                      "id = " + toml_int(i.id)};
    if (!i.creation_code.empty()) {
      // A writer of its own, used to form the single code entry, which then goes inside the
      // instance's inline table instead of the room's manifest.
      CTomlWriter code;
      // Ids are unique in the games the editor writes; a repeated one gets the list position.
      const std::string tag = code_ids.insert(i.id).second ? std::to_string(i.id) : "at_" + std::to_string(instances.size());
      // The current instance is not in the list yet, so instances.size() is its position. The
      // first instance with id 100012 gets instance_100012.vxs; a second one at position 7 gets
      // instance_at_7.vxs and does not overwrite it.
      put_code(code, "code", i.creation_code, folder, base + "instance_" + tag + ".vxs");
      // Drops the last character, the line end, because the items of an inline table stand on one
      // line.
      items.push_back(code.text().substr(0, code.text().size() - 1));
    }
    instances.push_back(toml_inline_table(items));
  }
  out.put_lines("instances", instances);

  // The id is written for each tile, as it is for each instance, so reading the file back adds
  // nothing to the lists of entries without an id.
  std::vector<std::string> tiles;
  for (const RTile& t : room.tiles)
    tiles.push_back(toml_inline_table(
        {"background = " + reference_text(t.background, r.backgrounds), "x = " + toml_int(to_stored_int(t.x)),
         "y = " + toml_int(to_stored_int(t.y)), "left = " + toml_int(t.left), "top = " + toml_int(t.top),
         "width = " + toml_int(t.width), "height = " + toml_int(t.height),
         "depth = " + toml_int(to_stored_int(t.depth)), "id = " + toml_int(t.id)}));
  out.put_lines("tiles", tiles);

  // Layers and views follow the plain keys, instances and tiles, since in TOML a later key would
  // fall into the last opened table. The slot number is written because unchanged slots are
  // skipped: if layer 3 alone differs, the file has a single entry with layer = 3.
  for (int i = 0; i < kRoomLayers; ++i)
    if (!(room.backgrounds[i] == CBack{})) {
      out.array_table("layers");
      out.put_int("layer", i);
      write_layer(project, out, room.backgrounds[i]);
    }
  // Same scheme as for the layers. Leaving a view out works as long as a fresh room's view equals
  // CView{}, since the reader then leaves that slot untouched.
  for (int i = 0; i < kRoomViews; ++i)
    if (!(room.views[i] == CView{})) {
      out.array_table("views");
      out.put_int("view", i);
      write_view(project, out, room.views[i]);
    }
  write_manifest(file, out);
}

}  // namespace vx
