// Games played headless by the real runner whose error form is answered by the input
// script: Ignore lets the game go on, Abort (also the answer when the script has no
// events left) ends it after the step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_builder.h"
#include "support/game_process.h"
#include "windows/error_form_view.h"
#include "windows/form_modal.h"
#include "world/object_main.h"

using namespace vx;
using vx::testing::ScratchDir;

namespace {

constexpr int kBeginStep = 1;

// "mouse_move X Y" over the middle of a button of the form in a 640 x 480 window at
// scale 1 (the room's size), then a click, from script step `step` on.
std::string click(EErrorFormButton button, int step) {
  TErrorForm form;
  const CErrorFormView view(form);
  const RModalPlacement place = place_modal_form(view.width(), view.height(), 640, 480, 1, 4096, 4096);
  const RFormBox b = view.button_box(button);
  const std::string s = std::to_string(step);
  return s + " mouse_move " + std::to_string(place.left + b.left + b.width / 2) + " " +
         std::to_string(place.top + b.top + b.height / 2) + "\n" + s + " mouse_down left\n" +
         std::to_string(step + 1) + " mouse_up left\n";
}

TEST(ErrorFormGame, IgnoreGoesOnAndAbortEndsTheGameAfterTheStep) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Ignore clicked", click(EErrorFormButton::Ignore, 50), {"0", "1", "2 after 1", "3", "4"}},
      {"Alt+I", "50 key_down 18\n50 key_down 73\n", {"0", "1", "2 after 1", "3", "4"}},
      {"Abort clicked", click(EErrorFormButton::Abort, 50), {"0", "1", "2 after 1"}},
      {"no answer in the script", "", {"0", "1", "2 after 1"}},
      // Events up to the step of the error are the game's; the form takes those of later steps.
      {"Ignore after earlier input", "1 key_down 65\n2 key_up 65\n" + click(EErrorFormButton::Ignore, 3),
       {"0", "1", "2 after 1", "3", "4"}},
  };
  for (const Case& c : cases) {
    GameBuilder game;
    game.data().debug_mode = true;  // show_debug_message writes to stderr
    ObjectBuilder o = game.add_object("obj");
    o.event(kEventCreate).code("global.t = -1;");
    o.event(kEventStep, kBeginStep).code("global.t += 1;");
    o.event(kEventStep).code(
        "if (global.t == 2) { show_error('Something went wrong.', false);"
        " show_debug_message('2 after ' + string(error_occurred)); }"
        " else show_debug_message(string(global.t));");
    game.add_room("rm").instance("obj", 0, 0);
    ScratchDir dir{"vx_error_form"};
    game.write_game(dir / "game", VEXLOR_RUNNER_PATH);
    std::ofstream(dir / "input.txt") << c.script;
    const vx::testing::RGameRun run = vx::testing::run_game(
        dir / "game", dir.path(), {"--unpaced", "--max-steps", "5", "--input", (dir / "input.txt").string()});
    EXPECT_EQ(run.exit_status, 0) << c.what << "\n" << run.err;
    // The form's text also goes to stderr.
    EXPECT_NE(run.err.find("for object obj:\n\nSomething went wrong."),
              std::string::npos)
        << c.what << "\n" << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.err);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])))) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

}  // namespace
