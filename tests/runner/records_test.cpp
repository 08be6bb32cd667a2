// The stored records of every resource kind: field order, the edge cases of each record,
// and how each reader meets wrong version words and truncated data.
#include <gtest/gtest.h>

#include <functional>

#include "base/record_io.h"
#include "runner/game_file.h"
#include "sample_game.h"

using namespace vx;
using namespace vx::testing;

namespace {

template <class T>
Bytes record_bytes(void (*write)(CWriteStream&, const T&), const T& value) {
  CWriteStream out;
  write(out, value);
  return out.take();
}

// Hides the record's type behind two functions, so that one loop can run the same check over
// records of different kinds.
struct RecordCase {
  const char* kind;
  Bytes bytes;                                  // a complete record
  std::function<bool(CStream&)> read;           // reads it into a fresh value
  std::function<bool(CStream&)> read_and_compare;  // reads and compares with what was written
};

template <class T>
RecordCase record_case(const char* kind, bool (*read)(CStream&, T&), void (*write)(CWriteStream&, const T&),
                       const T& value) {
  // The functions hold copies of the reader pointer and the value, so a case stays valid after the
  // value it was made from is gone. Each call reads into a new T, so a failed read cannot affect
  // the next one.
  return {kind, record_bytes(write, value),
          [read](CStream& s) {
            T t;
            return read(s, t);
          },
          [read, value](CStream& s) {
            T t;
            return read(s, t) && t == value;
          }};
}

// The record alone knows no background sizes, so its stretched layers keep scale 1.
CRoom room_without_stretch_scales() {
  CRoom room = sample_room();
  for (CBack& layer : room.backgrounds) layer.xscale = layer.yscale = 1;
  return room;
}

std::vector<RecordCase> all_record_cases() {
  const CGameData game = sample_game();
  // This refers into the local game, which works because each case copies what it needs before the
  // function returns. Events and actions have version words of their own, so they get cases
  // besides the object that contains them.
  const CGameResources& r = game.resources;
  return {
      record_case("trigger", read_trigger_record, write_trigger_record, *r.triggers.get(0)),
      record_case("sound", read_sound_record, write_sound_record, *r.sounds.get(0)),
      record_case("path", read_path_record, write_path_record, *r.paths.get(1)),
      record_case("script", read_script_record, write_script_record, *r.scripts.get(0)),
      record_case("font", read_font_record, write_font_record, *r.fonts.get(0)),
      record_case("time line", read_timeline_record, write_timeline_record, *r.timelines.get(0)),
      record_case("object", read_object_record, write_object_record, *r.objects.get(2)),
      record_case("event", read_event_record, write_event_record, *r.objects.get(2)->get_event(kEventStep, 2)),
      record_case("action", read_action_record, write_action_record, sample_action(kActionCode, "x = 1")),
      record_case("room", read_room_record, write_room_record, room_without_stretch_scales()),
      record_case("included file", read_datafile_record, write_datafile_record, r.included_files[0]),
      record_case("extension package", read_extension_package, write_extension_package, r.extension_packages[0]),
  };
}

// Used both for whole short records and for the bytes of a version word that a test looks for or
// writes over another.
Bytes ints(std::initializer_list<std::int32_t> values) {
  CWriteStream out;
  for (std::int32_t v : values) out.write_int(v);
  return out.take();
}

}  // namespace

// A mistake made alike in reader and writer passes here, which is why later tests write their
// records field by field. The check for the end catches a reader that stops early.
TEST(Records, RoundTripOfEveryKind) {
  for (const RecordCase& c : all_record_cases()) {
    CStream s(c.bytes);
    EXPECT_TRUE(c.read_and_compare(s)) << c.kind;
    EXPECT_TRUE(s.at_end()) << c.kind;
  }
}

TEST(Records, WrongVersionWordFails) {
  for (const RecordCase& c : all_record_cases()) {
    for (std::int32_t delta : {1, -1, 1000}) {
      Bytes changed = c.bytes;
      // Each record starts with its version word, so the right number is taken from the record
      // itself. For a record of version 800 the loop tries 801, 799 and 1800, each written over
      // the old word so that the length and the remaining bytes stay the same.
      const std::int32_t version = CStream(c.bytes).read_int();
      const Bytes word = ints({version + delta});
      std::copy(word.begin(), word.end(), changed.begin());
      CStream s(changed);
      EXPECT_FALSE(c.read(s)) << c.kind << " " << delta;
    }
  }
}

TEST(Records, TruncationRaises) {
  for (const RecordCase& c : all_record_cases()) {
    for (std::size_t length = 0; length < c.bytes.size(); ++length) {
      CStream s(Bytes(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
      // Missing bytes must raise, unlike a wrong version, which returns false. Even the empty
      // record raises, because the version word itself cannot be read.
      EXPECT_THROW(c.read(s), StreamError) << c.kind << " cut at " << length;
    }
  }
}

TEST(Records, NestedWrongVersionsFailTheObject) {
  // an event's or an action's version word inside an object record
  const CObject object = sample_object();
  const Bytes good = record_bytes(write_object_record, object);
  const Bytes event_version = ints({kEventVersion});
  const Bytes action_version = ints({kActionVersion});
  for (const Bytes* word : {&event_version, &action_version}) {
    // The search is by bytes and takes the first match. Flipping one bit there spoils the nested
    // version word without moving anything after it, and the object reader must then fail as a
    // whole.
    const auto at = std::search(good.begin(), good.end(), word->begin(), word->end());
    ASSERT_NE(at, good.end());
    Bytes changed = good;
    changed[static_cast<std::size_t>(at - good.begin())] ^= 1;
    CStream s(changed);
    CObject read;
    EXPECT_FALSE(read_object_record(s, read));
  }
}

TEST(Records, TriggerFieldOrder) {
  CWriteStream w;
  w.write_int(800);
  w.write_string("name");
  w.write_string("return 1");
  w.write_int(2);
  w.write_string("tr_const");
  CStream s(w.data());
  CTrigger t;
  ASSERT_TRUE(read_trigger_record(s, t));
  // The struct has the constant's name before the number, but the record stores the number first.
  EXPECT_EQ(t, (CTrigger{"name", "return 1", "tr_const", 2}));
}

TEST(Records, IncludedFileDataOnlyWhenStoredAndIncluded) {
  for (bool stored : {false, true}) {
    for (bool included : {false, true}) {
      CWriteStream w;
      w.write_int(800);
      w.write_string("a.txt");
      w.write_string("C:\\a.txt");
      w.write_bool(stored);
      w.write_int(2);
      w.write_bool(included);
      // The contents are in the record only when both flags are set. In the other three cases the
      // next word is already the export kind, so a reader that looked at just one flag would take
      // it for a block.
      if (stored && included) w.write_raw_block(Bytes{'h', 'i'});
      w.write_int(3);
      w.write_string("out");
      w.write_bool(true);
      w.write_bool(false);
      w.write_bool(false);
      CStream s(w.data());
      CDataFile f;
      ASSERT_TRUE(read_datafile_record(s, f));
      EXPECT_TRUE(s.at_end());
      EXPECT_EQ(f.data, stored && included ? Bytes({'h', 'i'}) : Bytes());
      EXPECT_EQ(f.export_kind, 3);
      EXPECT_EQ(f.export_folder, "out");
      EXPECT_TRUE(f.overwrite);
      EXPECT_FALSE(f.free_after_export || f.remove_at_game_end);
      // Writing back the same bytes shows that the stored flag and the number 2 survive too, which
      // the checks above do not look at.
      EXPECT_EQ(record_bytes(write_datafile_record, f), w.data());
    }
  }
}

TEST(Records, SoundWithoutDataAndWithEmptyData) {
  for (bool has_data : {false, true}) {
    CWriteStream w;
    w.write_int(800);
    w.write_int(3);
    w.write_string(".mid");
    w.write_string("song.mid");
    w.write_bool(has_data);
    // An empty block is not the same as no block: the sound then has data of length zero, and only
    // a false flag leaves the optional unset.
    if (has_data) w.write_raw_block(Bytes{});
    w.write_int(64);
    w.write_double(0.5);
    w.write_double(1);
    w.write_int(-1);  // preload stored as -1
    CStream s(w.data());
    CSound snd;
    ASSERT_TRUE(read_sound_record(s, snd));
    EXPECT_EQ(snd.data.has_value(), has_data);
    EXPECT_EQ(snd.kind, 3);
    EXPECT_EQ(snd.file_type, ".mid");
    EXPECT_EQ(snd.effects, 64);
    EXPECT_EQ(snd.volume, 0.5);
    EXPECT_EQ(snd.pan, 1);
    EXPECT_FALSE(snd.preload);
    // The channel is not part of the record, so it keeps its initial value.
    EXPECT_EQ(snd.channel, -1);
  }
}

TEST(Records, PathKeepsPrecisionAsStored) {
  CWriteStream w;
  w.write_int(530);
  w.write_int(1);
  w.write_int(0);
  w.write_int(99);
  w.write_int(1);
  w.write_double(1.5);
  w.write_double(-2);
  w.write_double(50);
  CStream s(w.data());
  CPath p;
  ASSERT_TRUE(read_path_record(s, p));
  EXPECT_EQ(p.kind, 1);
  EXPECT_FALSE(p.closed);
  // The odd value 99 has to come through as it is, with no rounding or clamping by the reader.
  EXPECT_EQ(p.precision, 99);
  EXPECT_EQ(p.points, (std::vector<RPathPoint>{{1.5, -2, 50}}));
}

TEST(Records, FontAlphaMapIsSheetWidthTimesHeight) {
  // Copied out, because the game it comes from is a temporary that ends with this statement.
  CFont font = *sample_game().resources.fonts.get(0);
  const Bytes good = record_bytes(write_font_record, font);
  // a sheet larger than what is stored fails before anything is reserved
  Bytes big = good;
  // The alpha bytes end the record, and the sheet's width and height start 12 bytes before them.
  // 65536 times 65536 is 2^32, which wraps to 0 in 32 bits, so a reader that multiplied in that
  // width would see an empty sheet and not raise.
  const std::size_t sheet_at = good.size() - font.alpha.size() - 12;
  const Bytes huge = ints({65536, 65536});
  std::copy(huge.begin(), huge.end(), big.begin() + static_cast<std::ptrdiff_t>(sheet_at));
  CStream s(big);
  CFont read;
  EXPECT_THROW(read_font_record(s, read), StreamError);
  // an empty sheet has an empty map
  font.sheet_width = 0;
  font.alpha.clear();
  CStream empty(record_bytes(write_font_record, font));
  ASSERT_TRUE(read_font_record(empty, read));
  EXPECT_TRUE(read.alpha.empty());
  const CFont cleared;
  EXPECT_EQ(cleared.size, 12);
  EXPECT_EQ(cleared.first, 32);
  EXPECT_EQ(cleared.last, 128);
  EXPECT_EQ(cleared.sprite, -1);
}

TEST(Records, ActionFieldOrderAndArgumentLimit) {
  CWriteStream w;
  w.write_int(440);
  w.write_int(1);      // library id
  w.write_int(203);    // action id
  w.write_int(6);      // kind: set variable
  w.write_bool(true);  // may be relative
  w.write_bool(false);  // is question
  w.write_bool(true);  // has applies to
  w.write_int(2);      // execution kind
  w.write_string("action_set");
  w.write_string("");
  w.write_int(2);  // argument count
  // The list of kinds has its own length, 3 here, apart from the argument count of 2, and the
  // texts further down have a length of their own as well.
  w.write_int(3);
  w.write_int(0);
  w.write_int(1);
  w.write_int(15);
  w.write_int(-2);  // applies to other
  w.write_bool(true);
  w.write_int(2);
  w.write_string("score");
  w.write_string("10");
  w.write_bool(false);
  CStream s(w.data());
  CAction a;
  ASSERT_TRUE(read_action_record(s, a));
  EXPECT_TRUE(s.at_end());
  EXPECT_EQ(a.library_id, 1);
  EXPECT_EQ(a.action_id, 203);
  EXPECT_EQ(a.kind, kActionSetVariable);
  EXPECT_TRUE(a.may_be_relative && a.has_applies_to && a.relative);
  EXPECT_FALSE(a.is_question || a.not_flag);
  EXPECT_EQ(a.execution_kind, kExecuteCode);
  EXPECT_EQ(a.function_name, "action_set");
  EXPECT_EQ(a.argument_count, 2);
  EXPECT_EQ(a.argument_kinds, (std::vector<std::int32_t>{0, 1, 15}));
  EXPECT_EQ(a.applies_to, -2);
  EXPECT_EQ(a.argument_texts, (std::vector<std::string>{"score", "10"}));
  // The record holds the function's name but not its id, so the id stays at -1.
  EXPECT_EQ(a.function_id, -1);

  CAction nine = sample_action(kActionNormal, "");
  // Nine kinds are over the limit. The value read into still holds the action from above, so
  // comparing it with an empty one shows that the reader clears it on failure.
  nine.argument_kinds.assign(9, 0);
  CStream too_many(record_bytes(write_action_record, nine));
  EXPECT_FALSE(read_action_record(too_many, a));
  EXPECT_EQ(a, CAction{});  // left empty: kind 0, nothing to execute
}

TEST(Records, ObjectEventsGoToTheirTypeAndSubNumber) {
  CWriteStream w;
  w.write_int(430);
  for (std::int32_t v : {3, 1, 1, -5, 0, 2, 0}) w.write_int(v);  // sprite .. mask
  w.write_int(4);                                                 // highest event type
  w.write_int(-1);                                                // type 0: none
  w.write_int(-1);                                                // type 1: none
  // Each type has a list of pairs, a sub-number and its event, that ends at a negative number, so
  // a type without events is a single -1. The list of type 4 ends with -7 to show that the end
  // mark need not be -1.
  w.write_int(11);                                                // type 2: alarm 11
  write_event_record(w, CEvent{{sample_action(kActionCode, "a")}});
  w.write_int(-1);
  w.write_int(-1);  // type 3: none
  // Sub-numbers may be huge and need not ascend, as the 0 after this one shows. A table sized by
  // the largest would need two billion entries here.
  w.write_int(2000000000);  // type 4: a collision with a large object number
  write_event_record(w, CEvent{{sample_action(kActionCode, "b")}});
  w.write_int(0);
  write_event_record(w, CEvent{});
  w.write_int(-7);
  CStream s(w.data());
  CObject o;
  ASSERT_TRUE(read_object_record(s, o));
  EXPECT_TRUE(s.at_end());
  EXPECT_EQ(o.sprite, 3);
  EXPECT_TRUE(o.solid && o.visible);
  EXPECT_EQ(o.depth, -5);
  EXPECT_FALSE(o.persistent);
  EXPECT_EQ(o.parent, 2);
  EXPECT_EQ(o.mask, 0);
  ASSERT_NE(o.get_event(kEventAlarm, 11), nullptr);
  EXPECT_EQ(o.get_event(kEventAlarm, 11)->actions[0].code, "a");
  // The count is the highest sub-number plus one, 11 + 1 = 12, so it also covers empty places such
  // as alarm 10.
  EXPECT_EQ(o.sub_count(kEventAlarm), 12);
  EXPECT_EQ(o.get_event(kEventAlarm, 10), nullptr);
  EXPECT_EQ(o.get_event(kEventCollision, 2000000000)->actions[0].code, "b");
  EXPECT_EQ(o.get_event(kEventCollision, 0), nullptr);  // stored but empty: absent
  EXPECT_EQ(o.get_event(kEventStep, 0), nullptr);
  EXPECT_EQ(o.get_event(12, 0), nullptr);

  // a negative highest type means no events follow; a type above 11 fails
  for (std::int32_t highest : {-1, 12}) {
    CWriteStream v;
    v.write_int(430);
    for (int k = 0; k < 7; ++k) v.write_int(0);
    v.write_int(highest);
    v.write_int(-1);
    CStream vs(v.data());
    CObject read;
    // For -1 the reader must succeed and take no event lists. For 12 it must return false because
    // of the number itself, since reading that many lists would run out of data and throw.
    EXPECT_EQ(read_object_record(vs, read), highest < 12) << highest;
  }
}

TEST(Records, TimeLineKeepsTheStoredOrder) {
  CWriteStream w;
  w.write_int(500);
  w.write_int(2);
  w.write_int(0);
  write_event_record(w, CEvent{});
  w.write_int(10);
  write_event_record(w, CEvent{{sample_action(kActionCode, "x")}});
  CStream s(w.data());
  CTimeLine t;
  ASSERT_TRUE(read_timeline_record(s, t));
  // The empty event at step 0 still counts as a moment, whereas an object treats a stored empty
  // event as absent.
  ASSERT_EQ(t.moments.size(), 2u);
  EXPECT_EQ(t.moments[0].step, 0);
  EXPECT_EQ(t.moments[1].step, 10);
  EXPECT_EQ(t.moments[1].event.actions[0].code, "x");
}

namespace {

// A room record with the given numbers of layers and views.
Bytes room_record(int layers, int views) {
  CWriteStream w;
  w.write_int(541);
  w.write_string("Caption");
  w.write_int(800);  // width
  w.write_int(600);  // height
  w.write_int(45);   // speed
  w.write_bool(true);
  w.write_int(0x00FF00);
  w.write_bool(false);
  w.write_string("code");
  w.write_int(layers);
  for (int i = 0; i < layers; ++i) {
    for (std::int32_t v : {1, 1, 4, -10, 20, 0, 0, 3, -2, 1}) w.write_int(v);
  }
  w.write_bool(true);
  w.write_int(views);
  for (int i = 0; i < views; ++i) {
    for (std::int32_t v : {1, 10, 20, 320, 240, 0, 0, 640, 480, 64, 48, 5, 6, 2}) w.write_int(v);
  }
  w.write_int(1);
  for (std::int32_t v : {16, 32, 3, 100007}) w.write_int(v);
  w.write_string("hp = 2");
  w.write_int(1);
  for (std::int32_t v : {8, 9, 1, 2, 3, 16, 17, -50, 10000003}) w.write_int(v);
  return w.take();
}

}  // namespace

TEST(Records, RoomWithFewerLayersAndViews) {
  CStream s(room_record(2, 1));
  CRoom room;
  ASSERT_TRUE(read_room_record(s, room));
  EXPECT_TRUE(s.at_end());
  EXPECT_EQ(room.caption, "Caption");
  EXPECT_EQ(room.width, 800);
  EXPECT_EQ(room.height, 600);
  EXPECT_EQ(room.speed, 45);
  EXPECT_TRUE(room.persistent);
  EXPECT_EQ(room.background_color, 0x00FF00);
  EXPECT_FALSE(room.show_background_color);
  EXPECT_EQ(room.creation_code, "code");
  // The values 1, 1, 0xFFFFFF and 1 near the end are not in the record and come from a fresh
  // layer; the final true is the tenth stored number. Only two layers are stored, so the third
  // must equal a fresh one.
  const CBack stored{true, true, 4, -10, 20, false, false, 3, -2, 1, 1, 0xFFFFFF, 1, true};
  EXPECT_EQ(room.backgrounds[0], stored);
  EXPECT_EQ(room.backgrounds[1], stored);
  EXPECT_EQ(room.backgrounds[2], CBack{});
  EXPECT_TRUE(room.views_enabled);
  // The record goes straight from 480 to 64; the 0 between them is a member that is not stored.
  EXPECT_EQ(room.views[0], (CView{true, 10, 20, 320, 240, 0, 0, 640, 480, 0, 64, 48, 5, 6, 2}));
  EXPECT_EQ(room.views[1], CView{});
  EXPECT_EQ(room.instances, (std::vector<RRoomInstance>{{16, 32, 3, 100007, "hp = 2"}}));
  EXPECT_EQ(room.tiles, (std::vector<RTile>{{8, 9, 1, 2, 3, 16, 17, -50, 10000003, 1, 1, 0xFFFFFF, 1, true}}));

  // stretched layers cover the room when their background's size is known
  room.apply_layer_stretch([](int background) -> std::optional<std::pair<int, int>> {
    // Only background 4 has a known size. The room is 800 wide, so the horizontal scale is 800 /
    // 400 = 2. A height of 0 cannot divide the room's 600, so the vertical scale stays 1.
    if (background == 4) return std::pair{400, 0};
    return std::nullopt;
  });
  EXPECT_EQ(room.backgrounds[0].xscale, 2.0);
  EXPECT_EQ(room.backgrounds[0].yscale, 1.0);

  // Each pair puts one count at nine and the other at eight, so the two limits are tested
  // separately.
  for (auto [layers, views] : {std::pair{9, 8}, std::pair{8, 9}}) {
    CStream bad(room_record(layers, views));
    CRoom r;
    EXPECT_FALSE(read_room_record(bad, r)) << layers << " " << views;
  }
}

TEST(Records, ExtensionFileBytesAreSubstitutedFromTheSixthByte) {
  const CExtensionPackage package = sample_package();
  const Bytes stored = record_bytes(write_extension_package, package);
  // the contents block is the record's last raw block; rebuild it in the clear
  CWriteStream clear;
  clear.write_int(package.seed);
  // Files of the actions kind have no contents in the block, so they are skipped here as well;
  // otherwise the rebuilt bytes would not line up with the record's end.
  for (const CExtensionFile& file : package.files)
    if (file.kind != kExtensionActions) clear.write_compressed_block(file.data);
  const Bytes plain = clear.take();
  // Substitution swaps byte for byte and keeps the length, so the rebuilt block tells how long the
  // stored tail is.
  const Bytes tail(stored.end() - static_cast<std::ptrdiff_t>(plain.size()), stored.end());
  const auto table = extension_permutation(package.seed);
  // The first five bytes, the seed's four and the one after, are stored as they are, so the seed
  // can be read before the table is built from it. From index 5 on, a byte b is stored as
  // table[b].
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(tail[i], i < 5 ? plain[i] : table[plain[i]]) << i;
}

TEST(Records, ExtensionNamesAreTrimmedAndLargeFunctionsTakeReals) {
  CExtensionPackage package;
  CExtensionFile file;
  file.kind = kExtensionDll;
  CExtensionFunction f;
  // The name loses its surrounding blanks, and the empty external name takes over the trimmed one.
  // With five arguments the types all become real although they were given as strings, and the
  // result type 7 is read as real too.
  f.name = " spaced\t";
  f.external_name = "";
  f.argument_count = 5;
  f.argument_types.fill(kExtensionString);
  f.result_type = 7;
  file.functions = {f};
  package.files = {file};
  CStream s(record_bytes(write_extension_package, package));
  CExtensionPackage read;
  ASSERT_TRUE(read_extension_package(s, read));
  const CExtensionFunction& g = read.files[0].functions[0];
  EXPECT_EQ(g.name, "spaced");
  EXPECT_EQ(g.external_name, "spaced");
  EXPECT_EQ(g.result_type, kExtensionReal);
  for (std::int32_t type : g.argument_types) EXPECT_EQ(type, kExtensionReal);
}

TEST(Records, ExtensionPermutationIsAPermutation) {
  // The smallest int is written as a subtraction because its digits alone do not fit an int.
  // Finding all 256 values matters for reading: if two bytes shared one substitute, the contents
  // could not be restored.
  for (std::int32_t seed : {0, 1, -1, 2147483647, -2147483647 - 1, 90210}) {
    const auto table = extension_permutation(seed);
    std::array<bool, 256> seen{};
    for (std::uint8_t v : table) seen[v] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256) << seed;
  }
  EXPECT_NE(extension_permutation(1), extension_permutation(2));
}

TEST(Records, ScriptSourceSections) {
  struct Case {
    const char* text;
    std::vector<RScriptSection> sections;
  };
  const Case cases[] = {
      {"", {}},
      {"no define\r", {}},
      {"before\r#define a\rline 1\r\nline 2\r#define  b  \r\r", {{"a", "line 1\r\nline 2"}, {"b", ""}}},
      // the last line has no closing CR and is lost
      {"#define a\rkept\rlost", {{"a", "kept"}}},
      {"#define\r#defined x\rbody\r", {{"", ""}, {"d x", "body"}}},
      // line feeds alone do not end lines
      {"#define a\rone\ntwo\r", {{"a", "onetwo"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_script_source(c.text), c.sections) << c.text;
}

TEST(Records, ScriptFunctionsGetTheirSection) {
  CExtensionPackage package;
  CExtensionFile file;
  file.kind = kExtensionScript;
  const std::string text = "#define first\rreturn 1\r#define second\rreturn 2\r";
  file.data.assign(text.begin(), text.end());
  CExtensionFunction f;
  f.name = f.external_name = "second";
  CExtensionFunction missing;
  missing.name = missing.external_name = "third";
  // Sections are found by name, not by position: the first function gets the second section. A
  // name with no section leaves the code empty, and the read still succeeds.
  file.functions = {f, missing};
  package.files = {file};
  CStream s(record_bytes(write_extension_package, package));
  CExtensionPackage read;
  ASSERT_TRUE(read_extension_package(s, read));
  EXPECT_EQ(read.files[0].functions[0].code, "return 2");
  EXPECT_EQ(read.files[0].functions[1].code, "");
  EXPECT_EQ(read.files[0].data, file.data);
}

TEST(Records, ResourceListCountsAndSlots) {
  // a count of 2^31 - 1 with a few bytes left fails before the list is sized
  CStream huge(ints({800, 2147483647, 0, 0}));
  CResourceList<CScript> scripts{"__newscript"};
  EXPECT_THROW(read_resource_list(huge, scripts, read_script_record), StreamError);
  CStream negative(ints({800, -1}));
  // A negative count raises just as an impossibly large one does, while the wrong version below
  // returns false.
  EXPECT_THROW(read_resource_list(negative, scripts, read_script_record), StreamError);
  CStream wrong(ints({801, 0}));
  EXPECT_FALSE(read_resource_list(wrong, scripts, read_script_record));

  // an entry whose exists flag is -1 is an empty slot; later entries keep their index
  CWriteStream w;
  w.write_int(800);
  w.write_int(2);
  CWriteStream absent;
  absent.write_int(-1);
  absent.write_string("ignored");
  // Each entry is compressed as a block of its own, so the name left unread after the -1 flag
  // cannot shift the start of the next entry.
  w.write_compressed_block(absent);
  CWriteStream present;
  present.write_int(1);
  present.write_string("scr_b");
  write_script_record(present, CScript{"b"});
  w.write_compressed_block(present);
  CStream s(w.data());
  ASSERT_TRUE(read_resource_list(s, scripts, read_script_record));
  EXPECT_EQ(scripts.count(), 2);
  EXPECT_FALSE(scripts.exists(0));
  EXPECT_EQ(scripts.name(0), "<undefined>");
  EXPECT_EQ(scripts.get(1)->source, "b");
  EXPECT_EQ(scripts.find("scr_b"), 1);
  EXPECT_EQ(scripts.find("ignored"), -1);
}
