// vexlor-pack: builds a game from a project folder, or a project folder from a game.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "game_packer.h"
#include "project_format.h"
#include "project_toml.h"

namespace {

namespace fs = std::filesystem;

// Goes to stdout for --help, but to stderr behind the message of a usage error.
constexpr const char* kUsage =
    "Usage:\n"
    "  vexlor-pack [--runner RUNNER] PROJECT OUT   build the game OUT: a copy of the runner with the\n"
    "                                              game data appended (default runner: the\n"
    "                                              vexlor-runner next to vexlor-pack)\n"
    "  vexlor-pack --data PROJECT OUT              write the bare game data to OUT\n"
    "  vexlor-pack unpack GAME DIR                 write the project of GAME (a game or bare game\n"
    "                                              data) into the folder DIR\n"
    "  vexlor-pack --help                          show this text\n"
    "PROJECT is a folder holding game.toml.\n";

// Follows the Linux link to the running program, so the runner beside the real binary is found
// even when the tool is started through PATH or a symlink. If the link can't be read, the current
// folder is used instead of throwing.
fs::path default_runner() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (error ? fs::path(".") : self.parent_path()) / "vexlor-runner";
}

int usage_error(const std::string& message) {
  std::fprintf(stderr, "vexlor-pack: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

// Exit status is 0 for success, 1 for an exception from the work itself and 2 for wrong arguments.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("nothing to do");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    // Taken as the command in first place only; a project folder called unpack can still be given
    // as ./unpack.
    if (args[0] == "unpack") {
      if (args.size() != 3) return usage_error("unpack takes a game and a folder");
      vx::write_project(vx::read_game_file(args[1]), args[2]);
      return 0;
    }
    bool data_only = false;
    fs::path runner = default_runner();
    std::vector<std::string> operands;
    // Options may stand before, between or after the two operands, and a repeated --runner
    // replaces the earlier one.
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--data") {
        data_only = true;
      } else if (args[i] == "--runner") {
        // Steps over the value as well, so it is not taken for an operand; it is accepted even if
        // it begins with two dashes.
        if (++i == args.size()) return usage_error("--runner needs a file");
        runner = args[i];
      } else if (args[i].starts_with("--")) {
        return usage_error("unknown option " + args[i]);
      } else {
        operands.push_back(args[i]);
      }
    }
    if (operands.size() != 2) return usage_error("give a project folder and an output file");
    vx::CGameData game = vx::read_project(operands[0]);
    // The project is read and packed completely before the output is opened, so a mistake in the
    // project leaves an existing OUT untouched.
    const vx::Bytes data = vx::pack_game_data(game);
    if (data_only) vx::write_bytes_file(operands[1], data);
    else vx::write_game_executable(operands[1], runner, data);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexlor-pack: %s\n", e.what());
    return 1;
  }
}
