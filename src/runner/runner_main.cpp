// Entry point of vexlor-runner: reads the command line and runs the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runner/runner_setup.h"
#include "runner/runner_shell.h"
#include "world/input_script.h"

namespace {

constexpr const char* kUsage =
    "Usage: vexlor-runner [OPTION]... [GAME]\n"
    "Plays the game data appended to this executable or, when GAME is given, the game\n"
    "data inside the file GAME (a game made for another platform, or bare game data).\n"
    "\n"
    "  --headless            no window is shown and no sound is played; every\n"
    "                        message box takes its default answer at once (the text\n"
    "                        is written to stderr, as always)\n"
    "  --max-steps N         end the game after N steps, as game_end does (room end\n"
    "                        and game end events run)\n"
    "  --unpaced             do not wait between steps; fps counts the steps run\n"
    "  --input FILE          deliver the input events of FILE, one a line:\n"
    "                        STEP key_down|key_up CODE, STEP text \"CHARS\",\n"
    "                        STEP mouse_move X Y (window pixels),\n"
    "                        STEP mouse_down|mouse_up left|right|middle,\n"
    "                        STEP wheel up|down, STEP close, STEP focus on|off;\n"
    "                        each before step STEP; # starts a comment\n"
    "  --screenshot STEP:FILE  save the drawn region as a PNG after step STEP (may be\n"
    "                        repeated)\n"
    "  --help                show this help and end\n"
    "  --version             show the version and end\n"
    "\n"
    "Steps are numbered from 0 in --input and --screenshot.\n"
    "\n"
    "The exit status is 0 after a normal end and 1 after a failure message.\n";

// Differs from the 0 and 1 that run_runner returns, so a calling script can tell a rejected
// command line from a game that failed.
constexpr int kUsageError = 2;

// Accepts plain decimal digits only: an empty text, a sign or a space gives nullopt. The limit of
// 18 digits keeps the largest value, 999999999999999999, below the std::int64_t maximum, so the
// loop needs no overflow check.
std::optional<std::int64_t> parse_count(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "120" the value goes 1, 12, 120.
    value = value * 10 + (c - '0');
  }
  return value;
}

// Returns the status so that main can report and leave in one statement.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "vexlor-runner: %s\nTry 'vexlor-runner --help'.\n", what.c_str());
  return kUsageError;
}

}  // namespace

// Arguments are taken left to right, and the first error, --help or --version ends the program at
// once. A repeated --max-steps or --input replaces the earlier one, while screenshots add up.
int main(int argc, char** argv) {
  vx::RRunOptions options;
  bool game_given = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The value of an option that takes one, or nullptr when it is missing.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // After the first "--" every argument counts as a game file, so a name starting with a dash
    // can be given.
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!options_done && arg == "--version") {
      std::printf("vexlor-runner 0.1.0\n");
      return 0;
    } else if (!options_done && arg == "--headless") {
      options.headless = true;
    } else if (!options_done && arg == "--unpaced") {
      options.unpaced = true;
    } else if (!options_done && arg == "--max-steps") {
      // value() moves i on, so the next argument is consumed whatever it looks like: "--max-steps
      // --headless" fails as a bad number.
      const char* text = value();
      options.max_steps = text ? parse_count(text) : std::nullopt;
      if (!options.max_steps) return usage_error("--max-steps needs a number of steps");
    } else if (!options_done && arg == "--input") {
      const char* text = value();
      if (text == nullptr || *text == '\0') return usage_error("--input needs a file");
      options.input_file = text;
    } else if (!options_done && arg == "--screenshot") {
      const char* text = value();
      // The first colon splits the text, so the file name may hold more of them: "12:a:b.png" is
      // step 12 and file "a:b.png".
      const char* colon = text ? std::strchr(text, ':') : nullptr;
      const auto step = colon ? parse_count(std::string_view(text, static_cast<std::size_t>(colon - text)))
                              : std::nullopt;
      // Without a colon there is no step, so the test of step must come first to keep colon[1]
      // from reading through a null pointer.
      if (!step || colon[1] == '\0') return usage_error("--screenshot needs STEP:FILE");
      options.screenshots.push_back({*step, colon + 1});
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to match here and is taken as a game file name.
      return usage_error("unknown option " + std::string(arg));
    } else if (game_given) {
      return usage_error("only one game file can be played");
    } else {
      options.game_file = std::string(arg);
      game_given = true;
    }
  }
  // Read after the loop, so only the last --input file is loaded, and a bad script ends the
  // program before run_runner creates the temporary directory.
  if (!options.input_file.empty()) {
    std::string error;
    if (!vx::load_input_script(options.input_file, error)) return usage_error(error);
  }
  // Must come before run_runner: the shell skips empty hooks silently, so without this no game
  // loop would run.
  vx::install_runner_modules();
  return vx::run_runner(options);
}
