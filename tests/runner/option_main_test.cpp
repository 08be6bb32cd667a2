/*
 * Checks the stored form of the game settings against bytes built by hand, so that a mistake
 * shared by reader and writer still shows. The helpers write the fields one after another into a
 * block and put a version word ahead of its compressed form; the tests read that back, compare the
 * fields and write them out again. Two kinds of failure are kept apart: a wrong version returns
 * false with initial values, while cut or short data throws StreamError. The last test covers the
 * tables that turn stored codes into screen and priority values.
 */
#include "base/game_settings.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The version word stays outside the compressed block, so it can be checked before anything is
// inflated. Passing another version gives a file that is wrong in that word alone.
Bytes settings_file(const CWriteStream& block, std::int32_t version = kSettingsVersion) {
  CWriteStream out;
  out.write_int(version);
  out.write_compressed_block(block);
  return out.take();
}

// The settings block written field by field in the stored order, each with a value that
// differs from its initial one, so that a field read from the wrong place shows.
CWriteStream hand_written_block(bool show_progress) {
  CWriteStream b;
  b.write_bool(true);   // fullscreen
  b.write_bool(true);   // interpolate
  b.write_bool(true);   // no_border
  b.write_bool(false);  // show_cursor
  b.write_int(-1);      // scaling
  b.write_bool(true);   // sizeable
  b.write_bool(true);   // stay_on_top
  b.write_int(0x102030);  // window_color
  b.write_bool(true);   // set_resolution
  b.write_int(2);       // color_depth
  b.write_int(4);       // resolution
  b.write_int(3);       // frequency
  b.write_bool(true);   // no_buttons
  b.write_bool(true);   // vsync
  b.write_bool(false);  // no_screensaver
  b.write_bool(false);  // key_fullscreen
  b.write_bool(false);  // key_help
  b.write_bool(false);  // key_end
  b.write_bool(false);  // key_save_load
  b.write_bool(false);  // key_screenshot
  b.write_bool(false);  // close_as_esc
  b.write_int(1);       // priority
  b.write_bool(true);   // freeze_unfocused
  b.write_bool(show_progress);
  // The two bar pictures are stored only when the bar is shown. One is present and one absent, so
  // both forms of an optional picture are read.
  if (show_progress) {
    b.write_optional_picture(Bytes{'b', 'a', 'c', 'k'});
    b.write_optional_picture(std::nullopt);
  }
  b.write_optional_picture(Bytes{'l', 'o', 'a', 'd'});
  b.write_bool(true);   // load_transparent
  b.write_int(128);     // load_alpha
  b.write_bool(false);  // scale_progress
  b.write_bool(false);  // display_errors
  b.write_bool(true);   // write_errors
  b.write_bool(true);   // abort_errors
  b.write_bool(true);   // uninitialized_zero
  return b;
}

}  // namespace

TEST(GameSettings, InitialValues) {
  const RGameSettings s;
  EXPECT_TRUE(s.show_cursor && s.no_screensaver && s.key_fullscreen && s.key_help && s.key_end &&
              s.key_save_load && s.key_screenshot && s.close_as_esc && s.show_progress && s.scale_progress &&
              s.display_errors);
  EXPECT_FALSE(s.fullscreen || s.interpolate || s.no_border || s.sizeable || s.stay_on_top || s.set_resolution ||
               s.no_buttons || s.vsync || s.freeze_unfocused || s.load_transparent || s.write_errors ||
               s.abort_errors || s.uninitialized_zero);
  EXPECT_EQ(s.scaling, 100);
  EXPECT_EQ(s.window_color, 0xFFFFFF);
  EXPECT_EQ(s.load_alpha, 255);
  EXPECT_EQ(s.color_depth + s.resolution + s.frequency + s.priority, 0);
  EXPECT_FALSE(s.progress_back || s.progress_front || s.load_image);
}

TEST(GameSettings, FieldsAreReadInTheStoredOrder) {
  for (bool show_progress : {true, false}) {
    CStream in(settings_file(hand_written_block(show_progress)));
    RGameSettings s;
    ASSERT_TRUE(read_game_settings(in, s));
    EXPECT_TRUE(s.fullscreen && s.interpolate && s.no_border && s.sizeable && s.stay_on_top && s.set_resolution &&
                s.no_buttons && s.vsync && s.freeze_unfocused && s.load_transparent && s.write_errors &&
                s.abort_errors && s.uninitialized_zero);
    EXPECT_FALSE(s.show_cursor || s.no_screensaver || s.key_fullscreen || s.key_help || s.key_end ||
                 s.key_save_load || s.key_screenshot || s.close_as_esc || s.scale_progress || s.display_errors);
    EXPECT_EQ(s.scaling, -1);
    EXPECT_EQ(s.window_color, 0x102030);
    EXPECT_EQ(s.color_depth, 2);
    EXPECT_EQ(s.resolution, 4);
    EXPECT_EQ(s.frequency, 3);
    EXPECT_EQ(s.priority, 1);
    EXPECT_EQ(s.show_progress, show_progress);
    // without the progress bar the stream holds no bar pictures: the next field is load_image
    EXPECT_EQ(s.progress_back, show_progress ? std::optional<Bytes>(Bytes{'b', 'a', 'c', 'k'}) : std::nullopt);
    EXPECT_FALSE(s.progress_front);
    EXPECT_EQ(s.load_image, (Bytes{'l', 'o', 'a', 'd'}));
    EXPECT_EQ(s.load_alpha, 128);
    EXPECT_TRUE(in.at_end());

    // and the writer gives the same bytes back
    CWriteStream out;
    // The comparison is on compressed bytes, so both writers must produce the same block content
    // and the compression must give equal output for equal input.
    write_game_settings(out, s);
    EXPECT_EQ(out.data(), settings_file(hand_written_block(show_progress)));
  }
}

TEST(GameSettings, BoolStoredAsMinusOneIsFalse) {
  CWriteStream b = hand_written_block(false);
  Bytes block = b.take();
  // A stored bool takes four bytes, and all bits set make it -1. The change has to be made before
  // compression, since the field's bytes cannot be picked out afterwards.
  for (int i = 0; i < 4; ++i) block[i] = 0xff;  // fullscreen = -1
  CWriteStream again;
  again.write_bytes(block.data(), block.size());
  CStream in(settings_file(again));
  RGameSettings s;
  ASSERT_TRUE(read_game_settings(in, s));
  EXPECT_FALSE(s.fullscreen);
}

TEST(GameSettings, WrongVersionFailsWithInitialValues) {
  CStream in(settings_file(hand_written_block(true), 700));
  RGameSettings s;
  // Set away from its initial value so that the test sees the reader reset the settings and not
  // just leave them alone.
  s.fullscreen = true;
  EXPECT_FALSE(read_game_settings(in, s));
  EXPECT_TRUE(s == RGameSettings{});
}

TEST(GameSettings, TruncatedOrCorruptBlockRaises) {
  const Bytes good = settings_file(hand_written_block(true));
  // Each shorter length is tried, from no bytes at all to one byte missing, so the cut falls in
  // the version word as well as in the compressed block.
  for (std::size_t length = 0; length < good.size(); ++length) {
    CStream in(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    RGameSettings s;
    EXPECT_THROW(read_game_settings(in, s), StreamError) << length;
  }
  // a block that inflates but ends early
  CWriteStream short_block;
  // Version and compression are right here and only the first field is present, so the error has
  // to come from reading past it.
  short_block.write_bool(true);
  CStream in(settings_file(short_block));
  RGameSettings s;
  EXPECT_THROW(read_game_settings(in, s), StreamError);
}

TEST(GameSettings, CodeTables) {
  struct Case {
    std::int32_t code;
    std::int32_t bits;
    std::optional<RScreenSize> size;
    std::int32_t hz;
    RPriorityChange priority;
  };
  // One code is looked up in four separate tables of different lengths. Code 3, for example, gives
  // 0 bits of color depth, yet it means 800 by 600 and 85 Hz in two of the others. Codes 7 and -1
  // are outside them all and give the empty result each time.
  const Case cases[] = {
      {0, 0, std::nullopt, 0, {}},
      {1, 16, RScreenSize{320, 240}, 60, {false, 1}},
      {2, 32, RScreenSize{640, 480}, 70, {true, 2}},
      {3, 0, RScreenSize{800, 600}, 85, {}},
      {4, 0, RScreenSize{1024, 768}, 100, {}},
      {5, 0, RScreenSize{1280, 1024}, 120, {}},
      {6, 0, RScreenSize{1600, 1200}, 0, {}},
      {7, 0, std::nullopt, 0, {}},
      {-1, 0, std::nullopt, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(color_depth_bits(c.code), c.bits) << c.code;
    EXPECT_EQ(resolution_size(c.code), c.size) << c.code;
    EXPECT_EQ(frequency_hz(c.code), c.hz) << c.code;
    EXPECT_EQ(priority_change(c.code), c.priority) << c.code;
  }
}
