// A game with every resource kind, empty slots and values away from the defaults, for the
// round-trip tests of the game file.
#pragma once

#include <memory>
#include <type_traits>

#include "runner/game_file.h"

namespace vx::testing {

// Appends an entry with a given name; a null item leaves an empty slot.
template <class T>
void append(CResourceList<T>& list, std::string name, std::type_identity_t<std::unique_ptr<T>> item) {
  // The item parameter is kept out of template deduction, so T comes from the list alone and a
  // bare nullptr can be passed.
  if (!item) name.clear();
  // The slot is added empty first to obtain its index, then filled. Callers rely on the order of
  // calls, since other resources refer to entries by index.
  const int index = list.add(nullptr);
  list.set(index, std::move(item), std::move(name));
}

inline CAction sample_action(std::int32_t kind, std::string code) {
  CAction a;
  a.library_id = 1;
  a.action_id = 603;
  a.kind = kind;
  a.may_be_relative = true;
  // None of the kinds passed in this header is kActionNormal, so the sample actions all have this
  // false.
  a.is_question = kind == kActionNormal;
  a.has_applies_to = true;
  a.execution_kind = kExecuteCode;
  a.function_name = "action_execute_code";
  a.code = std::move(code);
  // The count agrees with the two kinds and the two texts below; change all three together.
  a.argument_count = 2;
  a.argument_kinds = {1, 2};
  a.applies_to = -2;
  a.relative = true;
  a.argument_texts = {"x", "'hello'"};
  a.not_flag = true;
  return a;
}

inline CObject sample_object() {
  CObject o;
  o.sprite = 2;
  o.solid = true;
  o.visible = false;
  o.depth = -10;
  o.persistent = true;
  // Index 0 is obj_wall, which sample_game appends before this object.
  o.parent = 0;
  o.mask = 1;
  o.event_at(kEventCreate, 0).actions = {sample_action(kActionCode, "x = 1")};
  o.event_at(kEventStep, 2).actions = {sample_action(kActionBeginBlock, ""), sample_action(kActionEndBlock, "")};
  // 40000 does not fit a signed 16-bit number and would come back as -25536 from such a field.
  o.event_at(kEventCollision, 40000).actions = {sample_action(kActionCode, "y = 2")};
  o.event_at(kEventKeyboard, 37);  // an empty event is stored too
  o.event_at(kEventTrigger, 0).actions = {sample_action(kActionExit, "")};
  return o;
}

inline CRoom sample_room() {
  CRoom r;
  r.caption = "Level 1";
  r.speed = 60;
  r.width = 1024;
  r.height = 768;
  r.persistent = true;
  r.background_color = 0x123456;
  r.show_background_color = false;
  r.creation_code = "score = 0";
  r.backgrounds[0] = {true, false, 1, 10, -20, false, true, 2, -3, 1, 1, 0xFFFFFF, 1, false};
  // The scales follow from the 4 by 2 image of bg_sky: 1024 / 4 = 256 and 768 / 2 = 384. Changing
  // the room or the image size means recomputing them.
  r.backgrounds[1] = {true, false, 0, 0, 0, true, true, 0, 0, 256, 384, 0xFFFFFF, 1, true};  // stretched over bg_sky
  r.backgrounds[7].foreground = true;
  r.views_enabled = true;
  r.views[3] = {true, 1, 2, 300, 200, 5, 6, 600, 400, 0, 16, 24, 4, 8, 0};
  // The ids must not exceed room_last_instance_id in sample_game, which is set to the higher of
  // these two.
  r.instances = {{32, 64, 0, 100001, "hp = 3"}, {-16, 0, 1, 100002, ""}};
  r.tiles = {{0, 32, 1, 0, 16, 16, 16, 1000000, 10000001, 1, 1, 0xFFFFFF, 1, true}};
  return r;
}

inline CExtensionPackage sample_package() {
  CExtensionPackage p;
  p.name = "Utilities";
  p.folder = "utilities";
  p.seed = -123456789;
  CExtensionFile lib;
  lib.file_name = "util.dll";
  lib.kind = kExtensionDll;
  lib.initialisation_function = "util_init";
  CExtensionFunction f;
  f.name = "util_add";
  f.external_name = "add";
  f.calling_convention = kExtensionCdecl;
  f.id = 0;
  f.argument_count = 2;
  // The whole array is filled first and entry 1 then overridden, giving a real and a string
  // argument.
  f.argument_types.fill(kExtensionReal);
  f.argument_types[1] = kExtensionString;
  f.result_type = kExtensionString;
  lib.functions = {f};
  lib.constants = {{"util_version", "3"}};
  // Zero and 255 among the bytes show up any handling of the data as text that ends at a zero.
  lib.data = {'M', 'Z', 0, 1, 2, 3, 255, 254};
  CExtensionFile script;
  script.file_name = "util.vxs";
  script.kind = kExtensionScript;
  // Lines are separated by a lone carriage return, with text before the first #define. The
  // function's code below is just the body after that line.
  const std::string text = "ignored\r#define util_twice\rreturn argument0 * 2\r\n";
  script.data.assign(text.begin(), text.end());
  // Reuses f safely, because lib.functions already holds its own copy. Fields not reassigned, such
  // as the calling convention, carry over from util_add.
  f.name = f.external_name = "util_twice";
  f.id = 1;
  f.argument_count = 1;
  // Refilling also clears the string type left at entry 1.
  f.argument_types.fill(kExtensionReal);
  f.result_type = kExtensionReal;
  f.code = "return argument0 * 2";
  script.functions = {f};
  CExtensionFile actions;
  actions.file_name = "util.lib";
  actions.kind = kExtensionActions;
  CExtensionFile other;
  other.file_name = "readme.txt";
  other.kind = kExtensionOther;
  p.files = {lib, script, actions, other};  // the other file has no bytes at all
  return p;
}

// Builds the complete game, using the helpers above for the larger parts. Empty slots are placed
// between and before named entries, so a reader or writer that drops them shifts the later
// indices.
inline CGameData sample_game() {
  CGameData g;
  g.debug_mode = true;
  g.settings.fullscreen = true;
  g.settings.scaling = -1;
  g.settings.priority = 2;
  g.settings.progress_back = Bytes{'B', 'M', 1};
  g.settings.load_image = Bytes{'B', 'M', 2, 3};
  g.settings.uninitialized_zero = true;
  g.d3dx8_file_name = "D3DX8.dll";
  // 300 bytes, so a length kept in a single byte would not hold it.
  g.d3dx8_bytes = Bytes(300, 0x5a);
  g.preamble_flag = true;
  g.game_id = 424242;
  // 15 * 17 = 255, so the sixteen bytes are distinct and span the full range without overflow.
  for (int i = 0; i < 16; ++i) g.guid[i] = static_cast<std::uint8_t>(i * 17);
  // Reversal holds each byte value exactly once, so it is a true permutation, and it moves every
  // entry: no i equals 255 - i.
  for (int i = 0; i < 256; ++i) g.permutation[i] = static_cast<std::uint8_t>(255 - i);

  CGameResources& r = g.resources;
  r.extension_packages = {sample_package()};
  append(r.triggers, "", std::make_unique<CTrigger>(CTrigger{"low health", "return hp < 10", "tr_low", 1}));
  append(r.triggers, "", nullptr);
  r.constants = {{"speed_max", "8"}, {"title", "\"Hello\""}};
  auto sound = std::make_unique<CSound>();
  sound->kind = kSoundBackground;
  sound->file_type = ".ogg";
  sound->file_name = "theme.ogg";
  sound->data = Bytes{'O', 'g', 'g', 'S'};
  sound->preload = false;
  sound->effects = 18;
  // This and the pan are exact in binary floating point, so they can be compared for equality
  // after a round trip; the path points below are too.
  sound->volume = 0.75;
  sound->pan = -0.5;
  append(r.sounds, "snd_theme", std::move(sound));
  auto silent = std::make_unique<CSound>();
  silent->kind = kSoundNormal;
  silent->data = Bytes{};  // data present but empty
  append(r.sounds, "snd_silent", std::move(silent));
  auto sprite = std::make_unique<CSprite>();
  sprite->images = {TBitmap32(2, 2), TBitmap32(2, 2)};
  sprite->images[0].at(1, 0) = 0xff112233;
  sprite->images[1].at(0, 1) = 0xff445566;
  sprite->xorigin = 1;
  sprite->yorigin = -1;
  // Comes after the pixels are set, since the masks are built from the images.
  sprite->build_masks(true, RMaskSettings{});
  sprite->textures.assign(2, -1);
  append(r.sprites, "spr_player", std::move(sprite));
  append(r.sprites, "", nullptr);
  auto background = std::make_unique<CBackground>();
  background->image = TBitmap32(4, 2);
  background->image.at(3, 1) = 0x80ffffff;
  append(r.backgrounds, "bg_sky", std::move(background));
  auto path = std::make_unique<CPath>();
  path->kind = 1;
  path->closed = false;
  path->precision = 12;
  path->points = {{0, 0, 100}, {64.5, -32.25, 50}};
  // The empty slot comes first here, which puts pth_patrol at index 1.
  append(r.paths, "", nullptr);
  append(r.paths, "pth_patrol", std::move(path));
  append(r.scripts, "scr_move", std::make_unique<CScript>(CScript{"x += argument0;"}));
  append(r.scripts, "scr_empty", std::make_unique<CScript>());
  auto font = std::make_unique<CFont>();
  font->font_name = "Arial";
  font->size = 14;
  font->bold = true;
  font->first = 32;
  font->last = 127;
  // All 256 entries are filled, although first and last cover only 32 to 127, so entries outside
  // that range can be compared too.
  for (int c = 0; c < 256; ++c) {
    font->sheet_x[c] = c;
    font->sheet_y[c] = c / 16;
    font->cell_width[c] = 7;
    font->cell_height[c] = 16;
    font->advance[c] = 8;
    // Cycles through -1, 0 and 1, so negative offsets occur as well.
    font->left_offset[c] = c % 3 - 1;
  }
  font->sheet_width = 4;
  font->sheet_height = 3;
  // One byte for each pixel of the sheet: 4 * 3 = 12. Keep the count in step with the sheet size.
  font->alpha = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 255};
  append(r.fonts, "fnt_score", std::move(font));
  auto timeline = std::make_unique<CTimeLine>();
  timeline->moments = {{0, CEvent{{sample_action(kActionCode, "a = 1")}}}, {5, CEvent{}}};
  append(r.timelines, "tl_waves", std::move(timeline));
  append(r.objects, "obj_wall", std::make_unique<CObject>());
  append(r.objects, "", nullptr);
  append(r.objects, "obj_player", std::make_unique<CObject>(sample_object()));
  append(r.rooms, "rm_first", std::make_unique<CRoom>(sample_room()));
  append(r.rooms, "", nullptr);
  append(r.rooms, "rm_empty", std::make_unique<CRoom>());
  // Both counters equal the highest ids used in sample_room: instance 100002 and tile 10000001.
  r.room_last_instance_id = 100002;
  r.room_last_tile_id = 10000001;
  CDataFile file;
  file.name = "level.txt";
  file.source_file_name = "C:\\work\\level.txt";
  file.stored = true;
  // Matches the three bytes of data below.
  file.size = 3;
  file.data_included = true;
  file.data = {'a', 'b', 'c'};
  file.export_kind = 1;
  file.overwrite = true;
  CDataFile external;
  external.name = "music.mid";
  external.export_kind = 3;
  external.export_folder = "music";
  r.included_files = {file, external};
  r.game_information.background_color = 0xE1FFFF;
  r.game_information.caption = "About";
  r.game_information.width = 500;
  r.game_information.text = {'{', '\\', 'r', 't', 'f', '}'};
  r.library_init_code = {"global.lives = 3", ""};
  // Indices into the rooms list, where slot 1 is empty: rm_empty comes first, then rm_first. The
  // order differs from the list order on purpose of the comparison, so a sorted or rebuilt order
  // is noticed.
  r.room_order = {2, 0};
  return g;
}

}  // namespace vx::testing
