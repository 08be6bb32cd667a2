/*
 * Converts a whole game between CGameData in memory and a project folder, where game.toml holds
 * the shared tables and resource lists and each resource has its own file. Reading first declares
 * every resource by name, then reads the tables of game.toml, then the resource files, and last
 * does the work that needs all rooms and backgrounds: handing out ids and stretching layers.
 * Writing gathers game.toml in one writer, saves the other files along the way and writes the
 * manifest at the end. An RKindPlace per kind and the settings tables serve both directions, so
 * the two stay in step.
 */
#include "project_format.h"

#include <algorithm>
#include <cstdio>

#include "project_context.h"

namespace vx {

namespace {

constexpr const char* kDefaultLibraryName = "D3DX8.dll";

constexpr const char* kManifest = "game.toml";

// ---- resource lists ------------------------------------------------------------------

// Where the files of one kind live: <folder>/<stem><extension>.
struct RKindPlace {
  const char* key;       // the list's key in [resources]
  const char* folder;
  // Appended to the stem as it stands, so it includes the dot.
  const char* extension;
  const char* fallback;  // stem of a resource whose name cannot be a file name
};

constexpr RKindPlace kSounds{"sounds", "sounds", ".toml", "sound_"};
constexpr RKindPlace kSprites{"sprites", "sprites", ".toml", "sprite_"};
constexpr RKindPlace kBackgrounds{"backgrounds", "backgrounds", ".toml", "background_"};
constexpr RKindPlace kPaths{"paths", "paths", ".toml", "path_"};
constexpr RKindPlace kScripts{"scripts", "scripts", ".vxs", "script_"};
constexpr RKindPlace kFonts{"fonts", "fonts", ".toml", "font_"};
constexpr RKindPlace kTimeLines{"timelines", "timelines", ".toml", "timeline_"};
constexpr RKindPlace kObjects{"objects", "objects", ".toml", "object_"};
constexpr RKindPlace kRooms{"rooms", "rooms", ".toml", "room_"};
constexpr RKindPlace kExtensions{"extensions", "extensions", ".toml", "extension_"};

// One entry of a list in game.toml: "" (an empty slot), "name", or { name, file }.
struct REntry {
  // False only for an entry written as "". A resource with an empty name does exist and is written
  // as a table, which keeps it apart from an empty slot.
  bool exists = false;
  std::string name;
  std::string stem;
  // Points into the parsed manifest, so that later errors can name the place of the entry. The
  // manifest has to outlive the entries.
  const toml::node* node = nullptr;
};

// Returns one entry per list item, empty slots included, so positions match indices. "ball" gives
// the name and the stem "ball"; { name = "my ball", file = "sprite_3" } gives them separately. A
// missing list gives no entries.
std::vector<REntry> read_entries(CTableReader& resources, const RKindPlace& kind) {
  std::vector<REntry> entries;
  const toml::node* list = resources.find(kind.key);
  if (!list) return entries;
  for (const toml::node& item : as_array(*list)) {
    REntry entry;
    entry.node = &item;
    if (item.is_table()) {
      CTableReader t(*item.as_table());
      entry.exists = true;
      entry.name = t.get_text("name");
      entry.stem = t.get_text("file");
      // The node is fetched besides the text, to tell a missing key from an unusable value and to
      // place the error at the value.
      const toml::node* file = t.find("file");
      if (!file) t.fail("an entry written as a table needs a \"file\"");
      if (!is_safe_file_stem(entry.stem))
        fail_at(*file, "\"" + entry.stem + "\" cannot be a file name (letters, digits, \"_\", \"-\" and \".\")");
      t.finish();
    } else {
      entry.name = as_text(item);
      entry.exists = !entry.name.empty();
      // The short form uses the name as the stem too, so a name that cannot be a file name needs
      // the table form.
      entry.stem = entry.name;
      if (entry.exists && !is_safe_file_stem(entry.name))
        fail_at(item, "\"" + entry.name +
                          "\" cannot be a file name; write the entry as { name = \"...\", file = \"stem\" }");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// For kSounds and the stem "jump" this gives <root>/sounds/jump.toml.
fs::path kind_file(const fs::path& root, const RKindPlace& kind, const std::string& stem) {
  return root / kind.folder / (stem + kind.extension);
}

// Sizes the list and names its resources (all still default), so that references by
// name resolve while the files are read.
template <class T>
std::vector<REntry> declare_list(CTableReader& resources, const RKindPlace& kind, CResourceList<T>& list) {
  std::vector<REntry> entries = read_entries(resources, kind);
  // Empty slots count towards the size, so an entry's position becomes the resource's index: in
  // ["a", "", "b"], b has index 2.
  list.reset(static_cast<int>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].exists) list.set(static_cast<int>(i), std::make_unique<T>(), entries[i].name);
  return entries;
}

// Fills the resources that declare_list created. The entries must come from declare_list on this
// same list: list.get(i) is dereferenced without a check, which holds because each existing entry
// was given an object there.
template <class T, class ReadFile>
void read_list_files(CProjectReader& project, const RKindPlace& kind, const std::vector<REntry>& entries,
                     CResourceList<T>& list, ReadFile read_file) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].exists) {
      const fs::path file = kind_file(project.root, kind, entries[i].stem);
      // Checked here so that the error points at the entry in game.toml, not just at a path.
      if (!fs::exists(file)) fail_at(*entries[i].node, "missing file " + file.string());
      read_file(project, file, *list.get(static_cast<int>(i)));
    }
}

// Writes each resource's file and returns the entries of the list for game.toml.
template <class T, class WriteFile>
std::vector<std::string> write_list_files(CProjectWriter& project, const RKindPlace& kind,
                                          const CResourceList<T>& list, WriteFile write_file) {
  std::vector<std::string> names;
  std::vector<bool> exists;
  for (int i = 0; i < list.count(); ++i) {
    names.push_back(list.name(i));
    exists.push_back(list.exists(i));
  }
  // Stems are chosen for the whole list at once, because whether a name can be kept depends on all
  // the others.
  const std::vector<std::string> stems = make_file_stems(names, exists, kind.fallback);
  std::vector<std::string> entries;
  for (int i = 0; i < list.count(); ++i) {
    if (!exists[i]) {
      // The empty string keeps the slot, so that the resources after it keep their indices when
      // read_entries counts them.
      entries.push_back("\"\"");
      continue;
    }
    write_file(project, kind_file(project.root, kind, stems[i]), *list.get(i));
    // The short form is used only when the stem is the name itself. A sprite "my ball" at index 3
    // becomes { name = "my ball", file = "sprite_3" }.
    entries.push_back(stems[i] == names[i] ? toml_string(names[i])
                                           : toml_inline_table({"name = " + toml_string(names[i]),
                                                                "file = " + toml_string(stems[i])}));
  }
  return entries;
}

// ---- [game] -----------------------------------------------------------------------------

std::string guid_text(const std::array<std::uint8_t, 16>& guid) {
  std::string out;
  // Two digits and the terminating null.
  char hex[3];
  for (std::uint8_t b : guid) {
    // The padding keeps a leading zero, so that 10 becomes "0a" and the whole text has the 32
    // digits that read_guid demands.
    std::snprintf(hex, sizeof hex, "%02x", b);
    out += hex;
  }
  return out;
}

// Reads the digits in pairs, in the order guid_text writes them, and accepts upper case as well:
// "1F" is 1 * 16 + 15 = 31.
std::array<std::uint8_t, 16> read_guid(const toml::node& node) {
  const std::string text = as_text(node);
  std::array<std::uint8_t, 16> guid{};
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    fail_at(node, "the guid is 32 hexadecimal digits");
  };
  // The length is checked before the loop, which reads up to index 31.
  if (text.size() != 32) fail_at(node, "the guid is 32 hexadecimal digits");
  for (std::size_t i = 0; i < 16; ++i) guid[i] = static_cast<std::uint8_t>(digit(text[2 * i]) * 16 + digit(text[2 * i + 1]));
  return guid;
}

// ---- [settings] --------------------------------------------------------------------------

// The settings in the order of the stored record; pictures are handled apart.
struct RSettingField {
  const char* key;
  // Each row sets either flag or number and leaves the other null. The code tests flag first and
  // takes number otherwise, so a row with neither would dereference a null member pointer.
  bool RGameSettings::*flag = nullptr;
  std::int32_t RGameSettings::*number = nullptr;
  // Matters only for writing; read_settings reads a colour with get_int like any other number.
  bool colour = false;
};

// The one list of plain settings for both read_settings and write_settings, built on the first
// call. A new setting needs a row here, and a renamed key no longer matches manifests already
// written.
const std::vector<RSettingField>& setting_fields() {
  using S = RGameSettings;
  // A row with one value after the key sets flag; a number needs nullptr in front of it to skip
  // that member.
  static const std::vector<RSettingField> fields = {
      {"fullscreen", &S::fullscreen},
      {"interpolate", &S::interpolate},
      {"no_border", &S::no_border},
      {"show_cursor", &S::show_cursor},
      {"scaling", nullptr, &S::scaling},
      {"sizeable", &S::sizeable},
      {"stay_on_top", &S::stay_on_top},
      {"window_color", nullptr, &S::window_color, true},
      {"set_resolution", &S::set_resolution},
      {"color_depth", nullptr, &S::color_depth},
      {"resolution", nullptr, &S::resolution},
      {"frequency", nullptr, &S::frequency},
      {"no_buttons", &S::no_buttons},
      {"vsync", &S::vsync},
      {"no_screensaver", &S::no_screensaver},
      {"key_fullscreen", &S::key_fullscreen},
      {"key_help", &S::key_help},
      {"key_end", &S::key_end},
      {"key_save_load", &S::key_save_load},
      {"key_screenshot", &S::key_screenshot},
      {"close_as_esc", &S::close_as_esc},
      {"priority", nullptr, &S::priority},
      {"freeze_unfocused", &S::freeze_unfocused},
      {"show_progress", &S::show_progress},
      {"load_transparent", &S::load_transparent},
      {"load_alpha", nullptr, &S::load_alpha},
      {"scale_progress", &S::scale_progress},
      {"display_errors", &S::display_errors},
      {"write_errors", &S::write_errors},
      {"abort_errors", &S::abort_errors},
      {"uninitialized_zero", &S::uninitialized_zero},
  };
  return fields;
}

// A picture is optional bytes: write_settings creates a file and a key only when the member holds
// a value.
struct RPictureField {
  const char* key;
  std::optional<Bytes> RGameSettings::*picture;
};
constexpr RPictureField kPictures[] = {{"progress_back", &RGameSettings::progress_back},
                                       {"progress_front", &RGameSettings::progress_front},
                                       {"load_image", &RGameSettings::load_image}};

void read_settings(CProjectReader& project, CTableReader& t, RGameSettings& s) {
  // Each default is the value already in s, so a missing key changes nothing.
  for (const RSettingField& f : setting_fields()) {
    if (f.flag) s.*f.flag = t.get_bool(f.key, s.*f.flag);
    else s.*f.number = t.get_int(f.key, s.*f.number);
  }
  // The pictures come after the plain settings because the check below needs the final
  // show_progress. load_image is exempt, as it does not belong to the progress bar.
  for (const RPictureField& p : kPictures)
    if (const toml::node* n = t.find(p.key)) {
      if (!s.show_progress && p.picture != &RGameSettings::load_image)
        fail_at(*n, std::string(p.key) + " is stored only when show_progress is true");
      s.*p.picture = read_whole_file(resolve_project_file(project.root, *n));
    }
  t.finish();
}

void write_settings(CProjectWriter& project, CTomlWriter& out, const RGameSettings& s) {
  out.table("settings");
  for (const RSettingField& f : setting_fields()) {
    if (f.flag) out.put_bool(f.key, s.*f.flag);
    else if (f.colour) out.put_colour(f.key, s.*f.number);
    else out.put_int(f.key, s.*f.number);
  }
  // An absent picture leaves no key, so it is absent again after reading.
  for (const RPictureField& p : kPictures)
    if (const auto& bytes = s.*p.picture) {
      // The name follows from the key, such as settings/load_image.bmp. The bytes are saved
      // unchanged whatever they contain.
      const std::string file = std::string("settings/") + p.key + ".bmp";
      write_whole_file(project.root / file, *bytes);
      out.put_string(p.key, file);
    }
}

// ---- [information] -----------------------------------------------------------------------

void read_information(CProjectReader& project, CTableReader& t, RGameInformation& info) {
  // As with the settings, each field's present value is the default, so a partial table is enough.
  info.background_color = t.get_int("background_color", info.background_color);
  info.show_in_game_window = t.get_bool("show_in_game_window", info.show_in_game_window);
  info.caption = t.get_text("caption", info.caption);
  info.left = t.get_int("left", info.left);
  info.top = t.get_int("top", info.top);
  info.width = t.get_int("width", info.width);
  info.height = t.get_int("height", info.height);
  info.show_border = t.get_bool("show_border", info.show_border);
  info.sizeable = t.get_bool("sizeable", info.sizeable);
  info.stay_on_top = t.get_bool("stay_on_top", info.stay_on_top);
  info.freeze_game = t.get_bool("freeze_game", info.freeze_game);
  // The text is kept as raw bytes and does not pass through read_text_file, so no character
  // conversion touches it.
  if (const toml::node* n = t.find("text_file")) info.text = read_whole_file(resolve_project_file(project.root, *n));
  t.finish();
}

void write_information(CProjectWriter& project, CTomlWriter& out, const RGameInformation& info) {
  out.table("information");
  out.put_colour("background_color", info.background_color);
  out.put_bool("show_in_game_window", info.show_in_game_window);
  out.put_string("caption", info.caption);
  out.put_int("left", info.left);
  out.put_int("top", info.top);
  out.put_int("width", info.width);
  out.put_int("height", info.height);
  out.put_bool("show_border", info.show_border);
  out.put_bool("sizeable", info.sizeable);
  out.put_bool("stay_on_top", info.stay_on_top);
  out.put_bool("freeze_game", info.freeze_game);
  // An empty text gets neither a file nor a key, and read_information then leaves the text alone.
  if (!info.text.empty()) {
    write_whole_file(project.root / "information.rtf", info.text);
    out.put_string("text_file", "information.rtf");
  }
}

// ---- [[triggers]] --------------------------------------------------------------------------

constexpr const char* kMoments[] = {"step", "begin_step", "end_step"};

// A name gives its position in kMoments, so "end_step" is 2. Numbers pass through unchecked, which
// lets the values that write_triggers cannot name survive.
std::int32_t read_moment(const toml::node& node) {
  if (node.is_integer()) return as_int(node);
  const std::string text = as_text(node);
  for (int i = 0; i < 3; ++i)
    if (text == kMoments[i]) return i;
  fail_at(node, "the moment is \"step\", \"begin_step\", \"end_step\" or a number");
}

void read_triggers(CProjectReader& project, CTableReader& game, CResourceList<CTrigger>& triggers) {
  triggers.clear();
  const toml::node* list = game.find("triggers");
  if (!list) return;
  const toml::array& items = as_array(*list);
  // Sized from all items, deleted ones included, so a trigger's position in the file is its index.
  triggers.reset(static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    CTableReader t(as_table(items[i]));
    // write_triggers leaves a table without keys for a deleted trigger. Skipping it keeps the slot
    // empty and does not shift the later triggers.
    if (t.table().empty()) continue;  // an empty slot
    auto trigger = std::make_unique<CTrigger>();
    trigger->name = t.get_text("name");
    // Code paths of triggers count from the project root, since triggers have no manifest of their
    // own.
    trigger->condition = read_code(t, "condition", project.root);
    if (const toml::node* m = t.find("moment")) trigger->moment = read_moment(*m);
    trigger->constant_name = t.get_text("constant");
    t.finish();
    // The list's own name stays empty, because a trigger carries its name itself.
    triggers.set(static_cast<int>(i), std::move(trigger), "");
  }
}

void write_triggers(CProjectWriter& project, CTomlWriter& out, const CResourceList<CTrigger>& triggers) {
  for (int i = 0; i < triggers.count(); ++i) {
    // The table is opened before the test for a deleted trigger, so that an empty slot still takes
    // up a place.
    out.array_table("triggers");
    const CTrigger* t = triggers.get(i);
    if (!t) {
      out.comment("an empty slot: trigger " + std::to_string(i) + " was deleted");
      continue;
    }
    out.put_string("name", t->name);
    // The index goes into the file name, so triggers with equal or unusual names cannot collide.
    put_code(out, "condition", t->condition, project.root, "triggers/trigger_" + std::to_string(i) + ".vxs");
    // Only the three named moments have a word; any other value is written as a number.
    if (t->moment >= 0 && t->moment < 3) out.put_string("moment", kMoments[t->moment]);
    else out.put_int("moment", t->moment);
    out.put_string("constant", t->constant_name);
  }
}

// ---- [[included_files]] ---------------------------------------------------------------------

constexpr const char* kExportKinds[] = {"none", "temp_folder", "game_folder", "export_folder"};

void read_included_files(CProjectReader& project, CTableReader& game, std::vector<CDataFile>& files) {
  files.clear();
  const toml::node* list = game.find("included_files");
  if (!list) return;
  for (const toml::node& item : as_array(*list)) {
    CTableReader t(as_table(item));
    CDataFile f;
    f.name = t.get_text("name");
    f.source_file_name = t.get_text("source_file_name");
    if (const toml::node* data = t.find("file")) {
      f.data = read_whole_file(resolve_project_file(project.root, *data));
      // Naming a file implies both flags and the size, and the keys read below may override them.
      // A file of 120 bytes without further keys is stored, included and has size 120.
      f.stored = f.data_included = true;
      f.size = static_cast<std::int32_t>(f.data.size());
    }
    f.stored = t.get_bool("stored", f.stored);
    f.data_included = t.get_bool("data_included", f.data_included);
    f.size = t.get_int("size", f.size);
    // Checked after the overrides, so a manifest that names a non-empty file and also turns a flag
    // off is refused.
    if (!f.data.empty() && !(f.stored && f.data_included))
      t.fail("the data of an included file is stored only when stored and data_included are true");
    if (const toml::node* kind = t.find("export")) {
      // A number is taken as it is, even a negative one; only names go through the table.
      if (kind->is_integer()) {
        f.export_kind = as_int(*kind);
      } else {
        const std::string text = as_text(*kind);
        // The -1 marks that no name has matched yet. Without it an unknown word would silently
        // keep the default kind.
        f.export_kind = -1;
        for (int k = 0; k < 4; ++k)
          if (text == kExportKinds[k]) f.export_kind = k;
        if (f.export_kind < 0)
          fail_at(*kind, "export is \"none\", \"temp_folder\", \"game_folder\", \"export_folder\" or a number");
      }
    }
    f.export_folder = t.get_text("export_folder");
    f.overwrite = t.get_bool("overwrite", f.overwrite);
    f.free_after_export = t.get_bool("free_after_export", f.free_after_export);
    f.remove_at_game_end = t.get_bool("remove_at_game_end", f.remove_at_game_end);
    t.finish();
    files.push_back(std::move(f));
  }
}

void write_included_files(CProjectWriter& project, CTomlWriter& out, const std::vector<CDataFile>& files) {
  std::vector<std::string> names;
  for (const CDataFile& f : files) names.push_back(f.name);
  // The stem is used only for the file in included/; the real name is written separately, so a
  // changed stem loses nothing.
  const std::vector<std::string> stems = make_file_stems(names, std::vector<bool>(files.size(), true), "file_");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const CDataFile& f = files[i];
    out.array_table("included_files");
    out.put_string("name", f.name);
    if (!f.source_file_name.empty()) out.put_string("source_file_name", f.source_file_name);
    // The data file is written only when both flags are set, which is the same condition that
    // read_included_files demands for data. An empty file is written too, because the flags decide
    // and not the length.
    const bool carried = f.stored && f.data_included;
    if (carried) {
      const std::string file = "included/" + stems[i];
      write_whole_file(project.root / file, f.data);
      out.put_string("file", file);
    }
    // Written only where they differ from what the data file implies.
    if (f.stored != carried || !carried) out.put_bool("stored", f.stored);
    // With a data file both flags are true and neither is written; without one both are. Stored
    // but not included therefore gives stored = true, data_included = false and a size.
    if (f.data_included != carried || !carried) out.put_bool("data_included", f.data_included);
    // The recorded size can differ from the number of bytes, and is then written so that reading
    // does not replace it by the length.
    if (!carried || f.size != static_cast<std::int32_t>(f.data.size())) out.put_int("size", f.size);
    if (f.export_kind >= 0 && f.export_kind < 4) out.put_string("export", kExportKinds[f.export_kind]);
    else out.put_int("export", f.export_kind);
    if (!f.export_folder.empty()) out.put_string("export_folder", f.export_folder);
    out.put_bool("overwrite", f.overwrite);
    out.put_bool("free_after_export", f.free_after_export);
    out.put_bool("remove_at_game_end", f.remove_at_game_end);
  }
}

// ---- top-level lists ---------------------------------------------------------------------

void read_constants(CTableReader& game, std::vector<RUserConstant>& constants) {
  constants.clear();
  const toml::node* list = game.find("constants");
  if (!list) return;
  for (const toml::node& item : as_array(*list)) {
    const toml::array& pair = as_array(item);
    // The length is tested before the two elements are used. Constants keep their order, and
    // repeated names are not checked.
    if (pair.size() != 2) fail_at(item, "a constant is written as [\"name\", \"value\"]");
    constants.push_back({as_text(pair[0]), as_text(pair[1])});
  }
}

// Each item is either the code itself as a string or a table from which read_code takes it. The
// order of the items is kept.
void read_library_init(CProjectReader& project, CTableReader& game, std::vector<std::string>& code) {
  code.clear();
  const toml::node* list = game.find("library_init");
  if (!list) return;
  for (const toml::node& item : as_array(*list)) {
    if (item.is_table()) {
      CTableReader t(*item.as_table());
      code.push_back(read_code(t, "code", project.root));
      t.finish();
    } else {
      code.push_back(as_text(item));
    }
  }
}

// The rooms have to be declared before this call, because the items are resolved against their
// list. An empty result is an error in both branches.
void read_room_order(CTableReader& game, const CResourceList<CRoom>& rooms, std::vector<std::int32_t>& order) {
  order.clear();
  if (const toml::node* list = game.find("room_order")) {
    for (const toml::node& item : as_array(*list)) order.push_back(read_reference(item, rooms, "room"));
    if (order.empty()) fail_at(*list, "the room order needs at least one room");
    return;
  }
  // Without a room_order the existing rooms are taken by index: rooms at 0 and 2 with an empty
  // slot at 1 give the order 0, 2.
  for (int i = 0; i < rooms.count(); ++i)
    if (rooms.exists(i)) order.push_back(i);
  if (order.empty()) game.fail("a game needs at least one room");
}

// The editor numbers instances from 100001 and tiles from 10000001.
constexpr std::int32_t kFirstEditorInstanceId = 100000;
// Like the constant above, this is one below the first id handed out, because number_without_id
// raises the counter before it uses it.
constexpr std::int32_t kFirstTileId = 10000000;

// Numbers the instances (or tiles) written without an id after the highest id in use, and
// raises the stored counter over them.
template <class T>
void number_without_id(const std::vector<std::pair<CRoom*, std::size_t>>& pending, const CResourceList<CRoom>& rooms,
                       std::vector<T> CRoom::*list, std::int32_t& last_id) {
  // With nothing to number the counter stays as stored, even if some id lies above it.
  if (pending.empty()) return;
  // The search starts at the stored counter and covers all rooms, so new ids clash with none in
  // use. With a counter of 100000, a highest id of 100007 and two pending items, they get 100008
  // and 100009, and the counter ends at 100009.
  std::int32_t next = last_id;
  for (int i = 0; i < rooms.count(); ++i)
    if (const CRoom* room = rooms.get(i))
      for (const T& item : room->*list) next = std::max(next, item.id);
  // An item is addressed by room and index, since an index still holds after the room's vector has
  // grown, when a pointer to the item might not.
  for (const auto& [room, index] : pending) (room->*list)[index].id = ++next;
  last_id = next;
}

}  // namespace

// Builds the game from a project folder. The steps depend on each other: names before references,
// and all resource files before the final passes over the rooms.
CGameData read_project(const fs::path& folder) {
  CGameData data;
  CProjectReader project{folder, data, {}, {}};
  const toml::table manifest = parse_toml_file(folder / kManifest);
  CTableReader top(manifest);
  CGameResources& r = data.resources;
  // Set before [game] is read, where they serve as the defaults for the two counters.
  r.room_last_instance_id = kFirstEditorInstanceId;
  r.room_last_tile_id = kFirstTileId;

  // Every list is declared first, so that any file may refer to any resource by name.
  std::vector<REntry> sounds, sprites, backgrounds, paths, scripts, fonts, timelines, objects, rooms, extensions;
  if (const toml::node* n = top.find("resources")) {
    CTableReader t(as_table(*n));
    sounds = declare_list(t, kSounds, r.sounds);
    sprites = declare_list(t, kSprites, r.sprites);
    backgrounds = declare_list(t, kBackgrounds, r.backgrounds);
    paths = declare_list(t, kPaths, r.paths);
    scripts = declare_list(t, kScripts, r.scripts);
    fonts = declare_list(t, kFonts, r.fonts);
    timelines = declare_list(t, kTimeLines, r.timelines);
    objects = declare_list(t, kObjects, r.objects);
    rooms = declare_list(t, kRooms, r.rooms);
    // Extensions are only listed here, not declared: they end up in a plain vector without empty
    // slots and are read after all the other resources.
    extensions = read_entries(t, kExtensions);
    t.finish();
  }
  read_triggers(project, top, r.triggers);

  // The runner writes the library's bytes under this name before it plays the game; a
  // project that does not name it gets the usual name, so that its game loads.
  data.d3dx8_file_name = kDefaultLibraryName;
  if (const toml::node* n = top.find("game")) {
    CTableReader t(as_table(*n));
    data.game_id = t.get_int("id", 0);
    if (const toml::node* g = t.find("guid")) data.guid = read_guid(*g);
    data.debug_mode = t.get_bool("debug_mode", false);
    data.preamble_flag = t.get_bool("preamble_flag", false);
    // The default is given again, so that a [game] table without this key has the same result as
    // no table at all.
    data.d3dx8_file_name = t.get_text("library_name", kDefaultLibraryName);
    if (const toml::node* f = t.find("library_file")) data.d3dx8_bytes = read_whole_file(resolve_project_file(folder, *f));
    r.room_last_instance_id = t.get_int("last_instance_id", r.room_last_instance_id);
    r.room_last_tile_id = t.get_int("last_tile_id", r.room_last_tile_id);
    t.finish();
  }
  if (const toml::node* n = top.find("settings")) {
    CTableReader t(as_table(*n));
    read_settings(project, t, data.settings);
  }
  if (const toml::node* n = top.find("information")) {
    CTableReader t(as_table(*n));
    read_information(project, t, r.game_information);
  }
  read_constants(top, r.constants);
  read_library_init(project, top, r.library_init_code);
  // The rooms are declared but their files are not read yet; names and indices are enough here.
  read_room_order(top, r.rooms, r.room_order);
  read_included_files(project, top, r.included_files);
  top.finish();

  // From here on every resource name is known, so a file may refer to a resource whose own file
  // has not been read.
  read_list_files(project, kSounds, sounds, r.sounds, read_project_sound);
  read_list_files(project, kSprites, sprites, r.sprites, read_project_sprite);
  read_list_files(project, kBackgrounds, backgrounds, r.backgrounds, read_project_background);
  read_list_files(project, kPaths, paths, r.paths, read_project_path);
  read_list_files(project, kScripts, scripts, r.scripts, read_project_script);
  read_list_files(project, kFonts, fonts, r.fonts, read_project_font);
  read_list_files(project, kTimeLines, timelines, r.timelines, read_project_timeline);
  read_list_files(project, kObjects, objects, r.objects, read_project_object);
  read_list_files(project, kRooms, rooms, r.rooms, read_project_room);
  for (const REntry& e : extensions) {
    // A package's position in the vector cannot stand for a gap, so "" is an error here, unlike in
    // the other lists.
    if (!e.exists) fail_at(*e.node, "extension packages have no empty slots");
    // The name comes from game.toml and has to be set before the call, which stores the package
    // and reads it back.
    CExtensionPackage package;
    package.name = e.name;
    read_project_extension(project, kind_file(folder, kExtensions, e.stem), package);
    r.extension_packages.push_back(std::move(package));
  }
  // Runs once all rooms are read, because the highest id in use is only known then. Instances and
  // tiles have separate counters.
  number_without_id(project.instances_without_id, r.rooms, &CRoom::instances, r.room_last_instance_id);
  number_without_id(project.tiles_without_id, r.rooms, &CRoom::tiles, r.room_last_tile_id);
  // Stretched layers take their background's size, as when the game file is read.
  const auto background_size = [&r](int index) -> std::optional<std::pair<int, int>> {
    const CBackground* background = r.backgrounds.get(index);
    if (!background) return std::nullopt;
    return std::pair{background->width(), background->height()};
  };
  // Has to wait until the backgrounds' files are read, since the sizes come from them.
  for (int i = 0; i < r.rooms.count(); ++i)
    if (CRoom* room = r.rooms.get(i)) room->apply_layer_stretch(background_size);
  return data;
}

// Writes the files that read_project reads. Existing files of the same names are overwritten, but
// nothing else in the folder is removed.
void write_project(const CGameData& data, const fs::path& folder) {
  fs::create_directories(folder);
  CProjectWriter project{folder, data};
  const CGameResources& r = data.resources;
  CTomlWriter out;
  out.comment("A Vexlor project: the game's header, settings and information, and the order of");
  out.comment("every resource list (an index is what game code sees; \"\" keeps an empty slot).");

  // These lists have to come before the first table header: in TOML a key after [game] would
  // belong to that table.
  std::vector<std::string> order;
  for (std::int32_t room : r.room_order) order.push_back(reference_text(room, r.rooms));
  out.put("room_order", toml_inline_array(order));
  std::vector<std::string> constants;
  for (const RUserConstant& c : r.constants)
    constants.push_back(toml_inline_array({toml_string(c.name), toml_string(c.value)}));
  out.put_lines("constants", constants);
  std::vector<std::string> init;
  // The index in the file name keeps the pieces apart, as this code has no names.
  for (std::size_t i = 0; i < r.library_init_code.size(); ++i)
    init.push_back(code_item("code", r.library_init_code[i], folder, "library_init_" + std::to_string(i) + ".vxs"));
  // Left out when empty, which read_library_init reads as an empty list.
  if (!init.empty()) out.put_lines("library_init", init);

  out.table("game");
  out.put_int("id", data.game_id);
  out.put_string("guid", guid_text(data.guid));
  out.put_bool("debug_mode", data.debug_mode);
  // Written only when set, as a missing key reads as false.
  if (data.preamble_flag) out.put_bool("preamble_flag", true);
  out.put_string("library_name", data.d3dx8_file_name);
  // Without bytes there is no file and no key, and the bytes stay empty on reading; the name above
  // is written either way.
  if (!data.d3dx8_bytes.empty()) {
    write_whole_file(folder / "library.bin", data.d3dx8_bytes);
    out.put_string("library_file", "library.bin");
  }
  // The counters are kept besides the ids themselves, because numbering resumes from them. An id
  // below the counter is not handed out again, even when its instance is gone.
  out.put_int("last_instance_id", r.room_last_instance_id);
  out.put_int("last_tile_id", r.room_last_tile_id);

  write_settings(project, out, data.settings);
  write_information(project, out, r.game_information);

  // While this table is open, write_list_files saves each resource's file and returns only the
  // list entries, so the resources' contents do not end up in game.toml.
  out.table("resources");
  out.put_lines(kSounds.key, write_list_files(project, kSounds, r.sounds, write_project_sound));
  out.put_lines(kSprites.key, write_list_files(project, kSprites, r.sprites, write_project_sprite));
  out.put_lines(kBackgrounds.key, write_list_files(project, kBackgrounds, r.backgrounds, write_project_background));
  out.put_lines(kPaths.key, write_list_files(project, kPaths, r.paths, write_project_path));
  out.put_lines(kScripts.key, write_list_files(project, kScripts, r.scripts, write_project_script));
  out.put_lines(kFonts.key, write_list_files(project, kFonts, r.fonts, write_project_font));
  out.put_lines(kTimeLines.key, write_list_files(project, kTimeLines, r.timelines, write_project_timeline));
  out.put_lines(kObjects.key, write_list_files(project, kObjects, r.objects, write_project_object));
  out.put_lines(kRooms.key, write_list_files(project, kRooms, r.rooms, write_project_room));
  {
    // The packages are copied into a temporary resource list so that write_list_files can choose
    // stems for them as for any other kind.
    CResourceList<CExtensionPackage> packages("");
    for (const CExtensionPackage& p : r.extension_packages)
      add_named(packages, p.name, std::make_unique<CExtensionPackage>(p));
    out.put_lines(kExtensions.key, write_list_files(project, kExtensions, packages, write_project_extension));
  }

  // Both write arrays of tables, whose headers end [resources], so its keys have to be complete by
  // now.
  write_triggers(project, out, r.triggers);
  write_included_files(project, out, r.included_files);
  // Written last, when the entries for all the files saved above have been gathered.
  write_manifest(folder / kManifest, out);
}

}  // namespace vx
