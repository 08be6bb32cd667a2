/*
 * Turns the body of a game file into a CGameResources and back, one section at a time. The table
 * from game_sections pairs the reader and the writer of each section and fixes their order. Lists
 * in the common frame go through ListSection; the other sections have hand-written pairs. Fields
 * carry no tags in the stream, so the two halves of a pair must handle the same fields in the same
 * order. Readers fill the shared CGameResources as they go and do not undo their work on failure,
 * so after a false result it may be partly filled.
 */
#include "runner/game_resources.h"

#include "base/record_io.h"

namespace vx {

namespace {

// A section that is one resource list in the common frame.
template <class T, CResourceList<T> CGameResources::*List, auto ReadRecord, auto WriteRecord,
          EntryName Name = EntryName::stored>
struct ListSection {
  // The list and the record reader are template arguments, so this stays a plain static function
  // that fits the function pointer in RGameSection. Name must be the same here and in write:
  // triggers use in_record, and reading them as stored would take the start of the record for a
  // name.
  static bool read(CStream& s, CGameResources& r, const ShowMessage&) {
    return read_resource_list(s, r.*List, ReadRecord, Name);
  }
  static void write(CWriteStream& out, const CGameResources& r) { write_resource_list(out, r.*List, WriteRecord, Name); }
};

// Clearing comes before the version check, so a wrong version leaves no packages from an earlier
// load. A failing package stops the loop, but the list keeps its full size, with the packages
// behind the failing one still in their default state.
bool read_extensions(CStream& s, CGameResources& r, const ShowMessage& show_message) {
  r.extension_packages.clear();
  if (s.read_int() != kExtensionSectionVersion) return false;
  r.extension_packages.resize(read_count(s, 24));
  for (CExtensionPackage& package : r.extension_packages) {
    if (!read_extension_package(s, package)) {
      show_message("Error in loading extension packages.");
      return false;
    }
  }
  return true;
}

void write_extensions(CWriteStream& out, const CGameResources& r) {
  out.write_int(kExtensionSectionVersion);
  write_count(out, r.extension_packages.size());
  for (const CExtensionPackage& package : r.extension_packages) write_extension_package(out, package);
}

bool read_constants(CStream& s, CGameResources& r, const ShowMessage&) {
  r.constants.clear();
  if (s.read_int() != kConstantSectionVersion) return false;
  r.constants.resize(read_count(s, 8));
  for (RUserConstant& c : r.constants) {
    c.name = s.read_string();
    c.value = s.read_string();
  }
  return true;
}

// Name goes before value because read_constants takes the two strings in that order and could not
// tell them apart if they were swapped.
void write_constants(CWriteStream& out, const CGameResources& r) {
  out.write_int(kConstantSectionVersion);
  write_count(out, r.constants.size());
  for (const RUserConstant& c : r.constants) {
    out.write_string(c.name);
    out.write_string(c.value);
  }
}

// Needs the backgrounds to be loaded already, because stretching a room's layers depends on their
// sizes. That holds as long as the backgrounds section stays ahead of the rooms in game_sections.
bool read_rooms(CStream& s, CGameResources& r, const ShowMessage&) {
  if (!read_resource_list(s, r.rooms, read_room_record)) return false;
  // The two counters follow the room list directly in the section's stream, outside the compressed
  // blocks of the rooms, so they can be read only after the whole list.
  r.room_last_instance_id = s.read_int();
  r.room_last_tile_id = s.read_int();
  // Looks a background up by index for apply_layer_stretch. An index without a background gives
  // nullopt instead of a size, so a room may refer to an empty slot.
  const auto background_size = [&r](int index) -> std::optional<std::pair<int, int>> {
    const CBackground* background = r.backgrounds.get(index);
    if (!background) return std::nullopt;
    return std::pair{background->width(), background->height()};
  };
  // Slots of rooms that do not exist give null and are skipped.
  for (int i = 0; i < r.rooms.count(); ++i)
    if (CRoom* room = r.rooms.get(i)) room->apply_layer_stretch(background_size);
  return true;
}

void write_rooms(CWriteStream& out, const CGameResources& r) {
  write_resource_list(out, r.rooms, write_room_record);
  out.write_int(r.room_last_instance_id);
  out.write_int(r.room_last_tile_id);
}

bool read_included_files(CStream& s, CGameResources& r, const ShowMessage&) {
  r.included_files.clear();
  if (s.read_int() != kIncludedFileSectionVersion) return false;
  r.included_files.resize(read_count(s, 4));
  for (CDataFile& file : r.included_files) {
    // Each file has a compressed block of its own, so the record is parsed from that block and the
    // next file starts at the next block in s.
    CStream block = s.read_compressed_block();
    if (!read_datafile_record(block, file)) return false;
  }
  return true;
}

void write_included_files(CWriteStream& out, const CGameResources& r) {
  out.write_int(kIncludedFileSectionVersion);
  write_count(out, r.included_files.size());
  for (const CDataFile& file : r.included_files) {
    // A fresh stream for each file keeps the records in separate blocks, as read_included_files
    // expects.
    CWriteStream record;
    write_datafile_record(record, file);
    out.write_compressed_block(record);
  }
}

bool read_game_information(CStream& s, CGameResources& r, const ShowMessage&) {
  // Puts the defaults back before anything is read, so a wrong version leaves default information,
  // not that of an earlier load. The reference is bound to the member itself, so the reads below
  // fill r directly.
  RGameInformation& info = r.game_information = RGameInformation{};
  if (s.read_int() != kGameInformationVersion) return false;
  // Only the version word lies outside the block. It is checked first, so a section with another
  // version is turned down before its block is read.
  CStream b = s.read_compressed_block();
  info.background_color = b.read_int();
  info.show_in_game_window = b.read_bool();
  info.caption = b.read_string();
  info.left = b.read_int();
  info.top = b.read_int();
  info.width = b.read_int();
  info.height = b.read_int();
  info.show_border = b.read_bool();
  info.sizeable = b.read_bool();
  info.stay_on_top = b.read_bool();
  info.freeze_game = b.read_bool();
  info.text = b.read_raw_block().contents();
  return true;
}

void write_game_information(CWriteStream& out, const CGameResources& r) {
  const RGameInformation& info = r.game_information;
  // The fields are gathered here first because they go out as one compressed block, behind the
  // version word that is written straight to out.
  CWriteStream b;
  b.write_int(info.background_color);
  b.write_bool(info.show_in_game_window);
  b.write_string(info.caption);
  b.write_int(info.left);
  b.write_int(info.top);
  b.write_int(info.width);
  b.write_int(info.height);
  b.write_bool(info.show_border);
  b.write_bool(info.sizeable);
  b.write_bool(info.stay_on_top);
  b.write_bool(info.freeze_game);
  b.write_raw_block(info.text);
  out.write_int(kGameInformationVersion);
  out.write_compressed_block(b);
}

bool read_library_init(CStream& s, CGameResources& r, const ShowMessage&) {
  r.library_init_code.clear();
  if (s.read_int() != kLibraryInitVersion) return false;
  r.library_init_code.resize(read_count(s, 4));
  for (std::string& code : r.library_init_code) code = s.read_string();
  return true;
}

// The codes go out in list order and come back in the same order.
void write_library_init(CWriteStream& out, const CGameResources& r) {
  out.write_int(kLibraryInitVersion);
  write_count(out, r.library_init_code.size());
  for (const std::string& code : r.library_init_code) out.write_string(code);
}

// Checks the count by hand since, unlike the other lists here, an empty one is an error.
bool read_room_order(CStream& s, CGameResources& r, const ShowMessage&) {
  r.room_order.clear();
  if (s.read_int() != kRoomOrderVersion) return false;
  const std::int32_t count = s.read_int();
  if (count <= 0) return false;  // a game has at least one room to start in
  // Each entry takes 4 bytes, so the count is held against what is left before the list is
  // resized. With 16 bytes left, a count of 4 passes and a count of 5 throws; without this a
  // corrupt count could ask for a huge allocation.
  if (static_cast<std::size_t>(count) > s.remaining() / 4) throw StreamError("room order truncated");
  r.room_order.resize(static_cast<std::size_t>(count));
  for (std::int32_t& room : r.room_order) room = s.read_int();
  return true;
}

// The order must hold at least one room by now, because read_room_order turns down a count of 0.
void write_room_order(CWriteStream& out, const CGameResources& r) {
  out.write_int(kRoomOrderVersion);
  write_count(out, r.room_order.size());
  for (std::int32_t room : r.room_order) out.write_int(room);
}

using Triggers = ListSection<CTrigger, &CGameResources::triggers, read_trigger_record, write_trigger_record,
                             EntryName::in_record>;
using Sounds = ListSection<CSound, &CGameResources::sounds, read_sound_record, write_sound_record>;
using Sprites = ListSection<CSprite, &CGameResources::sprites, read_sprite_record, write_sprite_record>;
using Backgrounds =
    ListSection<CBackground, &CGameResources::backgrounds, read_background_record, write_background_record>;
using Paths = ListSection<CPath, &CGameResources::paths, read_path_record, write_path_record>;
using Scripts = ListSection<CScript, &CGameResources::scripts, read_script_record, write_script_record>;
using Fonts = ListSection<CFont, &CGameResources::fonts, read_font_record, write_font_record>;
using TimeLines = ListSection<CTimeLine, &CGameResources::timelines, read_timeline_record, write_timeline_record>;
using Objects = ListSection<CObject, &CGameResources::objects, read_object_record, write_object_record>;

}  // namespace

// The row order is the file format. Moving a row changes where its section is expected, and the
// version words may not reveal it: triggers, constants and sounds all start with 800. The table is
// built on the first call and the same one is returned from then on.
const std::vector<RGameSection>& game_sections() {
  static const std::vector<RGameSection> sections = {
      {0, "Loading extension packages", read_extensions, write_extensions},
      {5, "Loading triggers", Triggers::read, Triggers::write},
      {6, "Loading constants", read_constants, write_constants},
      {7, "Loading sounds", Sounds::read, Sounds::write},
      {10, "Loading sprites", Sprites::read, Sprites::write},
      {23, "Loading backgrounds", Backgrounds::read, Backgrounds::write},
      {30, "Loading paths", Paths::read, Paths::write},
      {32, "Loading scripts", Scripts::read, Scripts::write},
      {34, "Loading fonts", Fonts::read, Fonts::write},
      {36, "Loading time lines", TimeLines::read, TimeLines::write},
      {38, "Loading objects", Objects::read, Objects::write},
      {40, "Loading rooms", read_rooms, write_rooms},
      {43, "Loading included files", read_included_files, write_included_files},
      {45, "Loading help", read_game_information, write_game_information},
      {47, "Loading library init code", read_library_init, write_library_init},
      {49, "Loading room order", read_room_order, write_room_order},
  };
  return sections;
}

}  // namespace vx
