// The project format: a project read, packed and read back as game data gives what the
// project said; a game written as a project reads back equal.
#include <gtest/gtest.h>

#include <fstream>

#include "action_forms.h"
#include "game_packer.h"
#include "project_format.h"
#include "project_toml.h"
#include "project_context.h"
#include "tools_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::first_difference;
using test::TempFolder;

// Checks that no part of a game is lost between its three forms: a project folder, a CGameData in
// memory and packed game data. The sample project is read and checked value by value, then sent
// through pack_game_data, read_back and write_project; an awkward game built in memory goes
// through write_project and read_project alone. Games are compared with first_difference, which
// gives an empty string for equal games and leaves the permutation table aside, so that table is
// checked separately. pack_game_data writes a new table into the project it is given, so the table
// has to be read after packing.
TEST(ProjectFormat, SampleProjectReadsAsWritten) {
  const CGameData game = read_project(test::sample_project());
  const CGameResources& r = game.resources;
  EXPECT_EQ(game.game_id, 4242);
  EXPECT_EQ(game.guid[1], 0x11);
  EXPECT_EQ(game.settings.scaling, -1);
  EXPECT_EQ(game.settings.window_color, 0x202020);
  EXPECT_FALSE(game.settings.show_progress);
  // Stops the test when there is no image, since the next line dereferences the optional; the
  // ASSERT size checks further down guard the indexing after them in the same way.
  ASSERT_TRUE(game.settings.load_image.has_value());
  EXPECT_EQ(game.settings.load_image->at(0), 'B');
  EXPECT_EQ(r.room_order, (std::vector<std::int32_t>{0, 1}));
  ASSERT_EQ(r.constants.size(), 2u);
  EXPECT_EQ(r.constants[1].value, "\"hello\"");

  // Lists keep their order and empty slots; references resolve by name.
  EXPECT_EQ(r.sprites.count(), 3);
  EXPECT_FALSE(r.sprites.exists(1));
  EXPECT_EQ(r.sprites.name(2), "spr wall");
  const CObject& player = *r.objects.get(0);
  EXPECT_EQ(player.sprite, 0);
  // Index 2 is "spr wall": the empty slot 1 still takes up an index, so a reference by name must
  // not skip over it.
  EXPECT_EQ(player.mask, 2);
  EXPECT_EQ(r.objects.get(1)->parent, 0);
  EXPECT_EQ(player.get_event(kEventCreate, 0)->actions[0], code_action("hp = global.health; speed = MAX_SPEED;"));
  EXPECT_EQ(player.get_event(kEventStep, 1)->actions[0].argument_texts[0],
            "scr_move(1, 0);\r\nif (x > room_width) {\r\n  x = 0;\r\n}\r\n");
  const CEvent& collision = *player.get_event(kEventCollision, 1);
  ASSERT_EQ(collision.actions.size(), 2u);
  EXPECT_EQ(collision.actions[0].function_name, "action_if_variable");
  EXPECT_TRUE(collision.actions[0].is_question && collision.actions[0].not_flag);
  EXPECT_EQ(collision.actions[0].argument_count, 3);
  EXPECT_EQ(collision.actions[1].applies_to, -2);
  EXPECT_EQ(player.get_event(kEventTrigger, 0)->actions[0].kind, kActionExit);
  ASSERT_TRUE(player.events_of(kEventKeyPress).contains(37));  // kept although it has no actions
  EXPECT_TRUE(player.events_of(kEventKeyPress).at(37).empty());

  // Instances and tiles without an id are numbered after the highest id in use.
  const CRoom& start = *r.rooms.get(0);
  ASSERT_EQ(start.instances.size(), 2u);
  // The first instance gets 100501 because the second already holds 100500. The ids in use
  // therefore have to be gathered from the whole list before one is given out, and the last
  // instance id then follows the highest one.
  EXPECT_EQ(start.instances[0].id, 100501);
  EXPECT_EQ(start.instances[0].creation_code, "hp = 5;");
  EXPECT_EQ(start.instances[1].id, 100500);
  EXPECT_EQ(r.room_last_instance_id, 100501);
  EXPECT_EQ(start.tiles.at(0).id, 10000001);
  EXPECT_EQ(start.tiles[0].depth, 1000);
  EXPECT_TRUE(start.backgrounds[0].stretch);
  EXPECT_EQ(start.views[0].object_following, 0);
  EXPECT_EQ(start.views[0].wport, 640);

  const CTimeLine& waves = *r.timelines.get(0);
  ASSERT_EQ(waves.moments.size(), 2u);
  EXPECT_EQ(waves.moments[1].event.actions[0].kind, kActionBeginBlock);
  EXPECT_EQ(r.paths.get(0)->points[0].speed, 100);
  EXPECT_EQ(r.paths.get(0)->points[1].x, 96.5);
  EXPECT_EQ(r.sounds.get(0)->file_type, ".wav");
  EXPECT_EQ(r.sounds.get(0)->file_name, "snd_jump.wav");
  EXPECT_EQ(r.fonts.get(0)->alpha.size(), 16u * 8u);
  // The glyph picture is stored row by row, 16 entries wide: index 16 * 7 + 3 = 115 is column 3 of
  // row 7, with the expected alpha 84.
  EXPECT_EQ(r.fonts.get(0)->alpha[16 * 7 + 3], 7 * 3 * 4);
  EXPECT_EQ(r.fonts.get(0)->advance['1'], 9);
  EXPECT_EQ(r.triggers.get(0)->moment, 1);
  EXPECT_FALSE(r.triggers.exists(1));
  ASSERT_EQ(r.included_files.size(), 1u);
  EXPECT_EQ(r.included_files[0].size, 16);
  EXPECT_EQ(r.included_files[0].export_kind, 1);
  // The script file's sections become the functions' code, as the runner reads them.
  const CExtensionFile& tools = r.extension_packages.at(0).files.at(0);
  EXPECT_EQ(tools.functions.at(0).code, "return argument0 * 2;");
  EXPECT_EQ(tools.functions.at(1).external_name, "tools_init");

  // Sprite masks are built from the frames: the 4 by 4 opaque square of both frames.
  const CSprite& sprite = *r.sprites.get(0);
  ASSERT_EQ(sprite.masks.size(), 1u);
  // Mask edges are inclusive: a square 4 pixels wide that starts at column 2 ends at 2 + 4 - 1 =
  // 5. Column 3 is therefore inside and column 1 outside.
  EXPECT_EQ(sprite.masks[0].left, 2);
  EXPECT_EQ(sprite.masks[0].bottom, 5);
  EXPECT_TRUE(sprite.masks[0].get(3, 3));
  EXPECT_FALSE(sprite.masks[0].get(1, 3));
  EXPECT_EQ(sprite.bbox_right, 5);
  EXPECT_EQ(sprite.images[1].at(2, 2), 0xFF00FF00u);  // green in the second frame
  EXPECT_EQ(sprite.images[0].at(0, 0), 0u);
  EXPECT_EQ(r.backgrounds.get(0)->image.at(15, 1), make_pixel(240, 16, 200, 255));
  // The stretched layer is scaled to the room: 320 by 240 over a 16 by 16 background.
  EXPECT_EQ(start.backgrounds[0].xscale, 20);
  EXPECT_EQ(start.backgrounds[0].yscale, 15);
}

TEST(ProjectFormat, PackedSampleReadsBackEqualToTheProject) {
  CGameData project = read_project(test::sample_project());
  const CGameData packed = test::read_back(pack_game_data(project));
  EXPECT_EQ(first_difference(project, packed), "");
  // first_difference ignores the table, so it needs its own check: the table left in the project
  // by packing is the one that the packed data carries.
  EXPECT_EQ(project.permutation, packed.permutation);
}

TEST(ProjectFormat, FreshPermutationPerBuild) {
  CGameData project = read_project(test::sample_project());
  const Bytes first = pack_game_data(project);
  // Copied, because the second pack replaces the table held in the project.
  const RPermutation table = project.permutation;
  pack_game_data(project);
  EXPECT_NE(table, project.permutation);
  EXPECT_NE(table, CGameData::identity_permutation());
  // The packed bytes carry their own table, so the first build still reads back with the first one
  // although the project now holds another.
  EXPECT_EQ(test::read_back(first).permutation, table);
}

TEST(ProjectFormat, UnpackedSampleReadsBackEqual) {
  CGameData project = read_project(test::sample_project());
  const CGameData game = test::read_back(pack_game_data(project));
  TempFolder folder;
  write_project(game, folder.path());
  CGameData again = read_project(folder.path());
  EXPECT_EQ(first_difference(game, again), "");
  // Packing the reread project shows that it is also complete enough to build the same game again,
  // not just equal in memory.
  EXPECT_EQ(first_difference(game, test::read_back(pack_game_data(again))), "");
  // Unpacking is deterministic: the same game gives the same files.
  TempFolder second;
  // Written from the reread game rather than from the first one, so equal files also show that a
  // round trip through a project does not change what the writer puts out.
  write_project(again, second.path());
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path other = second.path() / fs::relative(entry.path(), folder.path());
    ASSERT_TRUE(fs::exists(other)) << other;
    // Binary mode keeps a difference between CR LF and LF visible where text mode would translate
    // line ends.
    std::ifstream a(entry.path(), std::ios::binary), b(other, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}))
        << entry.path();
  }
}

// A game with what a hand-written project rarely holds: names that cannot be file names,
// text with every 8-bit character, multi-line code with CR LF, dangling references,
// records kept as stored, masks that differ from the frames.
void fill_odd_game(CGameData& game) {
  CGameResources& r = game.resources;
  game.debug_mode = true;
  game.preamble_flag = true;
  game.d3dx8_bytes = {1, 2, 3};
  game.settings.progress_back = Bytes{'B', 'M', 1};
  std::string all_bytes;
  // The counter is an int because a char type could not reach 256 and the loop would not end.
  for (int c = 1; c < 256; ++c) all_bytes += static_cast<char>(c);
  // The zero byte comes last, which makes the text 256 characters long; code that treats it as a C
  // string would lose exactly this character.
  all_bytes += '\0';
  r.constants.push_back({"ALL", all_bytes});
  r.library_init_code = {"a = 1;\r\nb = 2;", ""};
  r.game_information.text = {'{', '}'};
  // The script names test the choice of file names: one climbs out of its folder, two differ only
  // in case and would meet in one file on a file system that ignores case, and one is empty.
  add_named(r.scripts, "../escape", std::make_unique<CScript>(CScript{"return 1;\r\n"}));
  add_named(r.scripts, "Same", std::make_unique<CScript>(CScript{"x"}));
  add_named(r.scripts, "same", std::make_unique<CScript>(CScript{all_bytes}));
  add_named(r.scripts, "", std::make_unique<CScript>(CScript{""}));
  // Leaves an empty slot at the end of the list, at index 4. It differs from the script before it,
  // which exists but has an empty name and no code.
  r.scripts.set(r.scripts.add(nullptr), nullptr, "");
  auto sound = std::make_unique<CSound>();
  sound->kind = 7;
  // The slash means that this type cannot simply be appended to a file name as its extension.
  sound->file_type = "weird/type";
  // 0.1 has no exact binary value, so the project must hold enough digits to give back the
  // identical number; the comparison allows no tolerance.
  sound->volume = 0.1;
  add_named(r.sounds, "snd", std::move(sound));
  auto sprite = std::make_unique<CSprite>();
  sprite->images.push_back(TBitmap32(3, 1));
  // The second pixel has alpha 0 but still a colour, which must survive although it is invisible.
  // A picture writer that clears or premultiplies transparent pixels would change it.
  sprite->images[0].pixels = {0xFF010203, 0x00040506, 0x80FFFFFF};
  sprite->images.push_back(TBitmap32());
  sprite->separate_masks = true;
  sprite->masks.push_back(TMask(3, 1));  // no build gives these masks
  sprite->masks[0].set(1, 0, true);
  // The left edge is 2 although the pixel set is in column 1, so the edges cannot be recomputed
  // from the mask's pixels and have to be stored.
  sprite->masks[0].left = 2;
  sprite->masks.push_back(TMask());
  sprite->compute_bbox();
  add_named(r.sprites, "masked", std::move(sprite));
  auto ellipse = std::make_unique<CSprite>();
  ellipse->images.push_back(TBitmap32(7, 5));
  // These masks come from build_masks, so the writer can find settings that rebuild them and needs
  // no mask pictures, unlike for the sprite above.
  RMaskSettings settings;
  settings.kind = kMaskEllipse;
  settings.bbox_mode = kBBoxFullImage;
  ellipse->build_masks(false, settings);
  add_named(r.sprites, "ellipse", std::move(ellipse));
  auto background = std::make_unique<CBackground>();
  background->image = TBitmap32(2, 2);
  background->image.pixels = {1, 2, 3, 0xFFFFFFFF};
  add_named(r.backgrounds, "bg", std::move(background));
  auto object = std::make_unique<CObject>();
  object->sprite = 57;  // no such sprite
  // This is the first object in the list, so index 0 makes it its own parent; following the
  // parents without a limit would not end.
  object->parent = 0;
  CAction odd;
  odd.kind = 99;
  odd.execution_kind = kExecuteCode;
  odd.code = "line 1\r\nline 2";
  // The count says 5 while just two kinds and two texts are given, so it must be kept as a value
  // of its own and not derived from them.
  odd.argument_count = 5;
  odd.argument_kinds = {1, 2};
  odd.argument_texts = {"'quoted'", all_bytes};
  odd.applies_to = 12;
  object->event_at(kEventCollision, 40).actions.push_back(odd);
  object->event_at(kEventOther, 10).actions.push_back(code_action("a\r\nb", -2));
  // A lone LF without a CR is what code_with_game_line_ends would turn into CR LF. The project has
  // to hold this text so that reading it back leaves the LF as it is.
  object->event_at(kEventOther, 10).actions.push_back(code_action("c\nd"));
  // The call alone creates the event; without actions it must still be there after the round trip.
  object->event_at(kEventAlarm, 3);
  add_named(r.objects, "obj", std::move(object));
  auto room = std::make_unique<CRoom>();
  room->instances.push_back({1, 2, 0, 7, "x = 1;\r\n"});
  // Both instances carry the same 7 but have different code, so their code cannot be told apart by
  // that number alone. Object 99 does not exist.
  room->instances.push_back({3, 4, 99, 7, "y = 2;\r\n"});
  room->tiles.push_back({5, 6, 3, 0, 0, 1, 1, -20, 8});
  room->views[7].hspeed = 3;
  room->backgrounds[2].stretch = true;  // over a background that does not exist: scales stay 1
  room->backgrounds[2].background = 40;
  add_named(r.rooms, "room", std::move(room));
  // Room 0 is listed twice and there is no room 5; the order is kept as given, neither cleaned of
  // duplicates nor checked against the rooms.
  r.room_order = {0, 0, 5};
  auto trigger = std::make_unique<CTrigger>(CTrigger{"t", "return\r\n1;", "", 5});
  // The empty slot comes first, so the trigger added next lands at index 1 and keeps that index
  // only if slot 0 is written too.
  r.triggers.set(r.triggers.add(nullptr), nullptr, "");
  add_named(r.triggers, "", std::move(trigger));
  CDataFile file;
  file.name = "not carried";
  // The record has a size but no contents, so the size cannot be worked out from data on reading.
  file.size = 12;
  file.export_kind = 9;
  r.included_files.push_back(file);
  CExtensionPackage package;
  package.name = "p k g";
  CExtensionFile dll;
  // As a plain path this name would lead out of the project folder, which the directory check in
  // OddGameSurvivesAProject would notice.
  dll.file_name = "../../lib.so";
  dll.kind = kExtensionDll;
  dll.data = {0, 1, 2};
  CExtensionFunction function;
  function.name = "f";
  function.external_name = "f_ext";
  function.argument_types[16] = 1;
  dll.functions.push_back(function);
  package.files.push_back(dll);
  CExtensionFile actions;
  actions.kind = kExtensionActions;
  package.files.push_back(actions);
  r.extension_packages.push_back(package);
}

// The rule looks at the whole text: without a CR, each LF becomes CR LF, while a single CR
// anywhere leaves all of it alone. Converting a text twice thus gives the same result as
// converting it once.
TEST(ProjectFormat, CodeWrittenWithLineFeedsGetsTheGamesLineEnds) {
  const struct {
    const char* code;
    const char* kept_as;
  } cases[] = {
    {"a = 1;\nb = 2;\n", "a = 1;\r\nb = 2;\r\n"},
    {"\n\nx", "\r\n\r\nx"},
    {"one line", "one line"},
    {"a = 1;\r\nb = 2;", "a = 1;\r\nb = 2;"},
    {"mixed\r\nends\nkept", "mixed\r\nends\nkept"},  // holds a CR: the game's own text
    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(code_with_game_line_ends(c.code), c.kept_as) << c.code;
}

TEST(ProjectFormat, OddGameSurvivesAProject) {
  CGameData game;
  fill_odd_game(game);
  TempFolder folder;
  // The project goes one level below the temporary folder, so a file that escapes by one level
  // lands beside it, where the directory walk below finds it, and is still removed with the
  // folder.
  write_project(game, folder.path() / "project");
  const CGameData again = read_project(folder.path() / "project");
  EXPECT_EQ(first_difference(game, again), "");
  // No file was written outside the project folder.
  for (const auto& entry : fs::directory_iterator(folder.path())) EXPECT_EQ(entry.path().filename(), "project");
  EXPECT_TRUE(fs::exists(folder / "project/sprites/masked/mask_0.png"));
  EXPECT_FALSE(fs::exists(folder / "project/sprites/ellipse/mask_0.png"));  // settings found instead
}

}  // namespace
}  // namespace vx
