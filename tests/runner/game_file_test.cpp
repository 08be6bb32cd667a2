/*
 * Checks the reading and writing of the packed game file, and how its bytes are appended to a
 * runner. The bytes come either from the real writer or from helpers that build the same layout
 * out of separate sections, so that a test can damage one section before the body is scrambled.
 * Loading consumes the magic number first, then hands the stream to the reader, which reports its
 * progress to a recording observer. Bad content ends in a status and data that runs out in a
 * StreamError; the tests keep these two outcomes apart.
 */
#include "runner/game_file.h"

#include <gtest/gtest.h>

#include <random>

#include "base/record_io.h"
#include "sample_game.h"

using namespace vx;
using vx::testing::sample_game;

namespace {

// Records what the reader tells the shell, in order.
struct RecordingObserver : ILoadObserver {
  std::vector<std::string> calls;
  // The answer to library_read; setting it to false makes the load end with library_failed.
  bool library_ok = true;
  void settings_read(const RGameSettings&, bool debug_mode) override {
    calls.push_back(std::string("settings ") + (debug_mode ? "debug" : "normal"));
  }
  void progress(int percent, const std::string& message) override {
    calls.push_back(std::to_string(percent) + " " + message);
  }
  bool library_read(const std::string& name, const Bytes& bytes) override {
    calls.push_back("library " + name + " " + std::to_string(bytes.size()));
    return library_ok;
  }
  void message(const std::string& text) override { calls.push_back("message " + text); }
};

// read_game_data expects the magic number to be consumed already, so every load here starts
// through this function.
CStream after_magic(const Bytes& file) {
  CStream s(file);
  EXPECT_EQ(s.read_int(), kGameMagic);
  return s;
}

LoadStatus load(const Bytes& file, CGameData& out, RecordingObserver& observer) {
  CStream s = after_magic(file);
  return read_game_data(s, out, observer);
}

// The whole file built from its parts, with the body's plain bytes given, so that tests can
// change what the sections hold before it is scrambled.
Bytes file_with_body(const CGameData& g, const Bytes& plain_body) {
  // The order and kind of these writes must match write_game_data: header, settings, library, then
  // the scrambled body. The section version test loads an unchanged body built here to prove that
  // they agree.
  CWriteStream out;
  out.write_int(kGameMagic);
  out.write_int(kGameFileVersion);
  out.write_bool(g.debug_mode);
  write_game_settings(out, g.settings);
  out.write_string(g.d3dx8_file_name);
  out.write_compressed_block(g.d3dx8_bytes);
  // scramble takes a plain array, so the game's table is copied out. The reader gets the same
  // table back from the file, which the round trip relies on.
  std::uint8_t table[256];
  std::copy(g.permutation.begin(), g.permutation.end(), table);
  scramble(out, plain_body, table, 0, 0);
  return out.take();
}

// Keeps the sections apart so that a test can change or replace one by its index. joined() puts
// them together in file order.
struct PlainBody {
  Bytes preamble;
  std::vector<Bytes> sections;
  Bytes joined() const {
    Bytes all = preamble;
    for (const Bytes& s : sections) all.insert(all.end(), s.begin(), s.end());
    return all;
  }
};

PlainBody plain_body(const CGameData& g) {
  PlainBody body;
  CWriteStream preamble;
  // A count with no entries after it. HugeCountsFailFast overwrites these four bytes.
  preamble.write_int(0);
  preamble.write_bool(g.preamble_flag);
  preamble.write_int(g.game_id);
  preamble.write_bytes(g.guid.data(), 16);
  body.preamble = preamble.take();
  // game_sections() fixes the order, so index i here is section i of the file, and its message is
  // what the reader shows for it.
  for (const RGameSection& section : game_sections()) {
    CWriteStream s;
    section.write(s, g.resources);
    body.sections.push_back(s.take());
  }
  return body;
}

}  // namespace

TEST(GameFile, RoundTripKeepsEveryFieldAndEveryByte) {
  CGameData empty;
  // A room order without entries is refused on loading, so even the empty game needs one.
  empty.resources.room_order = {0};
  const CGameData sample = sample_game();
  const CGameData* const games[] = {&sample, &empty};
  for (const CGameData* game_ptr : games) {
    const CGameData& game = *game_ptr;
    const Bytes file = write_game_data(game);
    CGameData read;
    RecordingObserver observer;
    ASSERT_EQ(load(file, read, observer), LoadStatus::ok);
    EXPECT_TRUE(read == game);
    // Equal bytes on a second writing show that nothing is lost in reading, the permutation table
    // included, since it shapes every byte of the scrambled body.
    EXPECT_EQ(write_game_data(read), file);
  }

  // empty slots keep their index and the later entries their numbers
  CGameData read;
  RecordingObserver observer;
  ASSERT_EQ(load(write_game_data(sample_game()), read, observer), LoadStatus::ok);
  EXPECT_FALSE(read.resources.objects.exists(1));
  EXPECT_EQ(read.resources.objects.name(1), "<undefined>");
  // The empty slot 1 is neither skipped nor closed up: obj_player is still found at index 2.
  EXPECT_EQ(read.resources.objects.find("obj_player"), 2);
  EXPECT_FALSE(read.resources.paths.exists(0));
  EXPECT_EQ(read.resources.paths.get(1)->points.size(), 2u);
  EXPECT_FALSE(read.resources.triggers.exists(1));
  EXPECT_EQ(read.resources.triggers.get(0)->name, "low health");
  // a stretched layer covers the room: 1024 by 768 over a 4 by 2 background
  EXPECT_EQ(read.resources.rooms.get(0)->backgrounds[1].xscale, 256);
  EXPECT_EQ(read.resources.rooms.get(0)->backgrounds[1].yscale, 384);
}

TEST(GameFile, LoadingSequenceAndMessages) {
  CGameData read;
  RecordingObserver observer;
  ASSERT_EQ(load(write_game_data(sample_game()), read, observer), LoadStatus::ok);
  // The percentage starts again at 0 after the library, when the 16 sections begin, one line for
  // each. "Reading data" stands before the settings line but is shown only once the settings have
  // been read, as HeaderFailures checks.
  const std::vector<std::string> expected = {
      "1 Reading data", "settings debug", "library D3DX8.dll 300", "0 Loading extension packages",
      "5 Loading triggers", "6 Loading constants", "7 Loading sounds", "10 Loading sprites",
      "23 Loading backgrounds", "30 Loading paths", "32 Loading scripts", "34 Loading fonts",
      "36 Loading time lines", "38 Loading objects", "40 Loading rooms", "43 Loading included files",
      "45 Loading help", "47 Loading library init code", "49 Loading room order"};
  EXPECT_EQ(observer.calls, expected);
}

TEST(GameFile, HeaderFailures) {
  const Bytes good = write_game_data(sample_game());
  struct Case {
    const char* what;
    std::size_t offset;  // of the int to change
    std::int32_t value;
    LoadStatus status;
  };
  // Offsets count from the start of the file: magic at 0, version at 4, the debug flag in four
  // bytes at 8, and the settings with their own version at 12.
  const Case cases[] = {
      {"header version", 4, 810, LoadStatus::wrong_version},
      {"settings version", 12, 799, LoadStatus::resource_error},
  };
  for (const Case& c : cases) {
    Bytes file = good;
    // Writes the value with its lowest byte first: 810 is 0x32A, stored as 2A 03 00 00.
    for (int i = 0; i < 4; ++i) file[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
    CGameData read;
    RecordingObserver observer;
    EXPECT_EQ(load(file, read, observer), c.status) << c.what;
    EXPECT_TRUE(observer.calls.empty()) << c.what;  // nothing shown before the settings are read
  }

  CGameData read;
  RecordingObserver observer;
  observer.library_ok = false;
  EXPECT_EQ(load(good, read, observer), LoadStatus::library_failed);
  // The library is the last thing reported, so the load stopped before the first section.
  EXPECT_EQ(observer.calls.back(), "library D3DX8.dll 300");
}

TEST(GameFile, WrongSectionVersionFailsWithResourceError) {
  const CGameData game = sample_game();
  const PlainBody body = plain_body(game);
  ASSERT_EQ(body.sections.size(), 16u);
  for (std::size_t i = 0; i < body.sections.size(); ++i) {
    PlainBody changed = body;
    // Flips the lowest bit of the section's version word, so 800 becomes 801 while the length
    // stays the same.
    changed.sections[i][0] ^= 1;
    CGameData read;
    RecordingObserver observer;
    EXPECT_EQ(load(file_with_body(game, changed.joined()), read, observer), LoadStatus::resource_error)
        << game_sections()[i].message;
    // Cuts off the percentage, so "7 Loading sounds" becomes "Loading sounds". The last message
    // must name the damaged section, which shows that the earlier ones were read without trouble.
    EXPECT_EQ(observer.calls.back().substr(observer.calls.back().find(' ') + 1), game_sections()[i].message);
  }
  // the body as built here is the same game
  CGameData read;
  RecordingObserver observer;
  ASSERT_EQ(load(file_with_body(game, body.joined()), read, observer), LoadStatus::ok);
  EXPECT_TRUE(read == game);
}

TEST(GameFile, RoomOrderMustHoldARoom) {
  for (std::int32_t count : {0, -1}) {
    CGameData game = sample_game();
    PlainBody body = plain_body(game);
    CWriteStream order;
    order.write_int(kRoomOrderVersion);
    order.write_int(count);
    // One more int follows the count, so the reader has data left and the failure comes from the
    // count, not from a short stream.
    order.write_int(0);
    body.sections.back() = order.take();
    CGameData read;
    RecordingObserver observer;
    EXPECT_EQ(load(file_with_body(game, body.joined()), read, observer), LoadStatus::resource_error) << count;
  }
}

TEST(GameFile, BadExtensionPackageShowsItsMessage) {
  CGameData game = sample_game();
  PlainBody body = plain_body(game);
  // Bytes 0 to 3 are the section's version and 4 to 7 the number of packages, so the first package
  // begins at 8.
  body.sections[0][8] ^= 1;  // the first package's version word
  CGameData read;
  RecordingObserver observer;
  EXPECT_EQ(load(file_with_body(game, body.joined()), read, observer), LoadStatus::resource_error);
  // Unlike a wrong section version, which leaves the progress line as the last call, a bad package
  // adds a message of its own.
  EXPECT_EQ(observer.calls.back(), "message Error in loading extension packages.");
}

TEST(GameFile, TruncationAnywhereRaises) {
  const Bytes file = write_game_data(sample_game());
  // Starts at 4 because after_magic needs the whole magic number, and stops one byte short of the
  // full file, which would load.
  for (std::size_t length = 4; length < file.size(); ++length) {
    Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    CGameData read;
    RecordingObserver observer;
    CStream s = after_magic(cut);
    EXPECT_THROW(read_game_data(s, read, observer), StreamError) << length;
  }
}

TEST(GameFile, TruncatedBodyRaises) {
  // cut inside the unscrambled data, where the sections are
  const CGameData game = sample_game();
  const Bytes plain = plain_body(game).joined();
  // Here the outer file is complete and only the body is short, so the error must come from the
  // section readers. Steps of 7 make the cuts fall at every remainder of 4, within ints as well as
  // between them.
  for (std::size_t length = 0; length < plain.size(); length += 7) {
    const Bytes file = file_with_body(game, Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(length)));
    CGameData read;
    RecordingObserver observer;
    EXPECT_THROW(load(file, read, observer), StreamError) << length;
  }
}

TEST(GameFile, HugeCountsFailFast) {
  // a count of 2^31 - 1 with a few bytes left, in a section frame and in the preamble
  const CGameData game = sample_game();
  PlainBody body = plain_body(game);
  PlainBody sounds = body;
  // Section 3 holds the sounds. Its first word is 0x320 = 800, the right version, so the reader
  // gets as far as the count, FF FF FF 7F, with ten bytes behind it.
  sounds.sections[3] = {0x20, 0x03, 0, 0, 0xff, 0xff, 0xff, 0x7f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  PlainBody preamble = body;
  preamble.preamble[3] = 0x7f;
  preamble.preamble[0] = preamble.preamble[1] = preamble.preamble[2] = 0xff;
  for (const PlainBody* b : {&sounds, &preamble}) {
    CGameData read;
    RecordingObserver observer;
    EXPECT_THROW(load(file_with_body(game, b->joined()), read, observer), StreamError);
  }
}

TEST(GameFile, ChangedBodyBytesEndInAStatusOrAnError) {
  // random changes of the plain body reach every section reader; each load must end
  // cleanly (the sanitizer build checks that nothing overruns)
  const CGameData game = sample_game();
  const Bytes plain = plain_body(game).joined();
  // The fixed seed gives the same changes on every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  int failures = 0;
  for (int round = 0; round < 400; ++round) {
    Bytes changed = plain;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % changed.size();
      // About one change in three writes 0xFF, which tends to make ints huge or negative; the
      // others write a random byte, which may equal the old one.
      changed[at] = random() % 3 == 0 ? 0xff : static_cast<std::uint8_t>(random());
    }
    CGameData read;
    RecordingObserver observer;
    try {
      // A round may still load, for example when only a pixel or a letter changed. Any status but
      // ok counts as a failure, as does a standard exception.
      if (load(file_with_body(game, changed), read, observer) != LoadStatus::ok) ++failures;
    } catch (const std::exception&) {
      ++failures;
    }
  }
  EXPECT_GT(failures, 0);
}

TEST(GameFile, WriterRefusesATableThatIsNotAPermutation) {
  CGameData game = sample_game();
  // One value now occurs twice and another not at all, so the scrambling could not be undone.
  game.permutation[0] = game.permutation[1];
  EXPECT_THROW(write_game_data(game), std::invalid_argument);
  const RPermutation fresh = make_random_permutation();
  std::array<bool, 256> seen{};
  for (std::uint8_t v : fresh) seen[v] = true;
  // 256 entries that mark 256 different values leave no room for a repeat.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
}

TEST(GameFile, AppendedAtTheFirstPositionOfTheSearchSeries) {
  struct Case {
    std::size_t runner_size;
    std::size_t expected_start;
  };
  // Possible starts are 798736 and every 10000 bytes after it; the data goes to the first that is
  // not inside the runner. A runner of exactly 798736 bytes needs no padding, while one byte more
  // moves the start to 808736.
  const Case cases[] = {{0, 798736}, {1000, 798736}, {798736, 798736}, {798737, 808736}, {808736, 808736},
                        {808737, 818736}};
  const Bytes data = write_game_data(sample_game());
  for (const Case& c : cases) {
    // The filler is not zero, so the runner's bytes can be told from the zero padding checked
    // below.
    const Bytes runner(c.runner_size, 0xAB);
    const Bytes file = append_game_data(runner, data);
    ASSERT_EQ(file.size(), c.expected_start + data.size()) << c.runner_size;
    EXPECT_TRUE(std::equal(runner.begin(), runner.end(), file.begin()));
    EXPECT_TRUE(std::all_of(file.begin() + static_cast<std::ptrdiff_t>(c.runner_size),
                            file.begin() + static_cast<std::ptrdiff_t>(c.expected_start),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(c.expected_start)));
  }
}
