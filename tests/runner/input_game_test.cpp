// Games played headless by the real runner and driven by input scripts (--input): what
// the keyboard, mouse and close events do to a game, seen through the lines the game
// writes with show_debug_message.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_builder.h"
#include "support/game_process.h"
#include "world/object_main.h"

using namespace vx;
using vx::testing::RGameRun;
using vx::testing::ScratchDir;

namespace {

constexpr int kBeginStep = 1, kOtherGameEnd = 3, kOtherCloseButton = 30;

// "show_debug_message(string(global.t) + ' what')": the step number with a word.
std::string note(const std::string& what) { return "show_debug_message(string(global.t) + \" " + what + "\");"; }

class InputGame : public ::testing::Test {
 protected:
  InputGame() {
    game.data().debug_mode = true;  // show_debug_message writes to stderr
  }
  // An object whose begin step counts the steps in global.t (the step's number), which
  // its create event starts unless another object did.
  ObjectBuilder counter(const std::string& name, bool starts = true) {
    ObjectBuilder o = game.add_object(name);
    o.event(kEventStep, kBeginStep).code("global.t += 1;");
    if (starts) o.event(kEventCreate).code("global.t = -1;");
    return o;
  }
  // Plays the game for `steps` steps with the script; the lines the game wrote.
  std::vector<std::string> play(const std::string& script, int steps) {
    game.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    std::ofstream(dir / "input.txt") << script;
    run = vx::testing::run_game(dir / "game", dir.path(),
                                {"--unpaced", "--max-steps", std::to_string(steps), "--input", (dir / "input.txt").string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  GameBuilder game;
  ScratchDir dir{"vx_input"};
  RGameRun run;
};

using Lines = std::vector<std::string>;

TEST_F(InputGame, KeyboardPressAndReleaseEventsOfAKeyAndOfAnyKey) {
  ObjectBuilder o = counter("obj_keys");
  o.event(kEventKeyboard, 0).code(note("K0"));
  o.event(kEventKeyboard, 1).code(note("K1"));
  for (int key : {37, 38}) {
    const std::string k = std::to_string(key);
    o.event(kEventKeyboard, key).code(note("K" + k));
    o.event(kEventKeyPress, key).code(note("P" + k));
    o.event(kEventKeyRelease, key).code(note("R" + k));
  }
  o.event(kEventKeyPress, 1).code(note("P1"));
  o.event(kEventKeyRelease, 1).code(note("R1"));
  game.add_room("rm").instance("obj_keys", 0, 0);
  // Held over steps 2 and 3; 38 pressed and let go between steps 5 and 6.
  const Lines lines = play("2 key_down 37\n4 key_up 37  # let go\n6 key_down 38\n6 key_up 38\n", 8);
  EXPECT_EQ(lines, (Lines{"0 K0", "1 K0", "2 K37", "2 K1", "2 P37", "2 P1", "3 K37", "3 K1", "4 K0", "4 R37", "4 R1",
                          "5 K0", "6 K38", "6 K1", "6 P38", "6 P1", "6 R38", "6 R1", "7 K0"}));
}

TEST_F(InputGame, TypedTextFillsKeyboardString) {
  ObjectBuilder o = counter("obj");
  o.event(kEventStep).code(
      "show_debug_message(string(global.t) + ' [' + keyboard_string + '] ' + string(ord(keyboard_lastchar)) + ' ' + "
      "string(string_length(keyboard_string)) + ' ' + string_char_at(keyboard_string, 1));");
  game.add_room("rm").instance("obj", 0, 0);
  std::string digits;
  for (int i = 0; i < 103; ++i) digits += "0123456789";
  // Backspace on an empty string, then text; Backspace, Enter; "é" and a character
  // Windows-1252 lacks; then 1030 characters, of which the last 1025 stay.
  const Lines lines = play("0 key_down 8\n1 text \"ab\\\"c\"\n2 key_down 8\n2 key_up 8\n3 key_down 13\n"
                           "4 text \"\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80\"\n5 text \"" + digits + "\"\n",
                           6);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "0 [] 8 0 ");
  EXPECT_EQ(lines[1], "1 [ab\"c] 99 4 a");
  EXPECT_EQ(lines[2], "2 [ab\"] 8 3 a");
  EXPECT_EQ(lines[3], "3 [ab\"] 13 3 a");
  EXPECT_EQ(lines[4], "4 [ab\"\xE9\x80?] 63 6 a");
  EXPECT_EQ(lines[5], "5 [" + digits.substr(5) + "] 57 1025 5");
}

TEST_F(InputGame, MouseEventsOnTheInstanceAndGlobally) {
  game.add_sprite("spr", 32, 32);
  ObjectBuilder o = counter("obj");
  o.sprite("spr");
  const std::pair<int, const char*> events[] = {{0, "LB"},  {3, "NB"},  {4, "LP"},  {7, "LR"},  {10, "EN"},
                                                {11, "LV"}, {12, "G12"}, {13, "G13"}, {50, "GB"}, {53, "GP"},
                                                {56, "GR"}, {60, "WU"},  {61, "WD"}};
  for (const auto& [number, name] : events) o.event(kEventMouse, number).code(note(name));
  // Window pixels are room pixels in a window of the room's size at scale 1.
  o.event(kEventCreate).code("global.t = -1; window_set_size(640, 480);");
  o.event(kEventStep).code("if (global.t == 2) " + note("at \" + string(mouse_x) + \",\" + string(mouse_y) + \""));
  game.add_room("rm").instance("obj", 100, 100);
  const Lines lines = play(
      "1 mouse_move 110 110\n2 mouse_down left\n3 mouse_up left\n4 mouse_move 10 10\n"
      "5 mouse_down left\n5 mouse_up left\n6 wheel up\n7 wheel down\n",
      8);
  EXPECT_EQ(lines, (Lines{"1 NB", "1 EN", "2 LB", "2 GB", "2 LP", "2 G12", "2 GP", "2 at 110,110", "3 NB", "3 LR",
                          "3 G13", "3 GR", "4 LV", "5 GB", "5 G12", "5 GP", "5 G13", "5 GR", "6 WU", "7 WD"}));
}

TEST_F(InputGame, CloseRequestRunsCloseButtonOrActsAsEscape) {
  struct Case {
    bool close_as_esc;
    Lines expected;
  };
  const Case cases[] = {
      // The Close Button event runs (between steps 2 and 3) and the game goes on.
      {false, {"2 CLOSE", "5 END"}},
      // Esc ends the game in step 3 before any of its events.
      {true, {"2 END"}},
  };
  for (const Case& c : cases) {
    GameBuilder fresh;
    game = std::move(fresh);
    game.data().debug_mode = true;
    game.settings().close_as_esc = c.close_as_esc;
    ObjectBuilder o = counter("obj");
    o.event(kEventOther, kOtherCloseButton).code(note("CLOSE"));
    o.event(kEventOther, kOtherGameEnd).code(note("END"));
    game.add_room("rm").instance("obj", 0, 0);
    EXPECT_EQ(play("3 close\n", 6), c.expected) << c.close_as_esc;
  }
}

TEST_F(InputGame, InputIsClearedWhenTheWindowIsNotActiveAndWhenARoomIsEntered) {
  ObjectBuilder a = counter("obj_a");
  a.event(kEventStep).code(
      "show_debug_message(string(global.t) + ' a' + string(keyboard_check(37)) + keyboard_string);"
      "if (global.t == 5) room_goto_next();");
  ObjectBuilder b = counter("obj_b", false);
  b.event(kEventStep).code("show_debug_message(string(global.t) + ' b' + string(keyboard_check(37)) + keyboard_string);");
  game.add_room("first").instance("obj_a", 0, 0);
  game.add_room("second").instance("obj_b", 0, 0);
  const Lines lines = play("1 key_down 37\n1 text \"x\"\n2 focus off\n3 focus on\n4 key_down 37\n4 text \"y\"\n", 8);
  EXPECT_EQ(lines, (Lines{"0 a0", "1 a1x", "2 a0", "3 a0", "4 a1y", "5 a1y", "6 b0", "7 b0"}));
}

TEST_F(InputGame, GameMadeKeyPressesArriveThroughTheWindow) {
  ObjectBuilder o = counter("obj");
  o.event(kEventStep).code(
      "if (global.t == 1) keyboard_key_press(70);"
      "if (global.t == 2) { " + note("direct \" + string(keyboard_check_direct(70)) + \"") + " keyboard_key_release(70); }"
      "if (global.t == 4) { keyboard_wait(); " + note("waited \" + string(keyboard_lastkey) + \"") + " }"
      "if (global.t == 5) { mouse_wait(); " + note("waited \" + string(mouse_lastbutton) + \"") + " }"
      "if (global.t == 6) { keyboard_wait(); " + note("waited \" + string(keyboard_lastkey) + \"") + " }");
  o.event(kEventKeyPress, 70).code(note("P70"));
  o.event(kEventKeyRelease, 70).code(note("R70"));
  game.add_room("rm").instance("obj", 0, 0);
  // The waits take the script's next events at once; with none left they give up.
  const Lines lines = play("20 key_down 71\n30 mouse_down right\n", 8);
  EXPECT_EQ(lines, (Lines{"2 P70", "2 direct 1", "3 R70", "4 waited 71", "5 waited 2", "6 waited 0"}));
}

}  // namespace
