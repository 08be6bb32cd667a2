// Plays a game with the real runner, headless, and gives back what a player would see:
// the exit status, stdout and stderr (every message box is also written there). The
// run's temporary directory and registry store live in a scratch folder of the test.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace vx::testing {

struct RGameRun {
  int exit_status = -1;  // -1 when the process did not exit normally (a crash)
  std::string out;
  std::string err;
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, without their line ends (a debug-mode game writes one line to
// stderr per show_debug_message).
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Starts program with args; its stdout and stderr go to files in `work`, whose tmp and
// home folders (made here) are its $TMPDIR and $HOME. With enter_work, `work` is also
// its current directory (where a game writes its files). `env` adds or replaces
// environment variables (name, value).
inline pid_t start_process(const std::string& program, std::vector<std::string> args,
                           const std::filesystem::path& work, bool enter_work,
                           const std::vector<std::pair<std::string, std::string>>& env = {}) {
  namespace fs = std::filesystem;
  fs::create_directories(work / "tmp");
  fs::create_directories(work / "home");
  const fs::path out = work / "stdout.txt", err = work / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (enter_work && chdir(work.c_str()) != 0) _exit(126);
    setenv("TMPDIR", (work / "tmp").c_str(), 1);
    setenv("HOME", (work / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Whether a started process has ended (without waiting for it).
inline bool process_running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Waits for a started process and collects what it wrote to `work`.
inline RGameRun finish_process(pid_t pid, const std::filesystem::path& work) {
  int status = 0;
  waitpid(pid, &status, 0);
  RGameRun result;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.out = read_text(work / "stdout.txt");
  result.err = read_text(work / "stderr.txt");
  return result;
}

// Runs program with args to its end (see start_process).
inline RGameRun run_process(const std::string& program, std::vector<std::string> args,
                            const std::filesystem::path& work, bool enter_work) {
  return finish_process(start_process(program, std::move(args), work, enter_work), work);
}

// Plays `game` headless with the extra arguments, in the folder `work`.
inline RGameRun run_game(const std::filesystem::path& game, const std::filesystem::path& work,
                         std::vector<std::string> args = {}) {
  args.insert(args.begin(), "--headless");
  args.push_back(game.string());
  return run_process(VEXLOR_RUNNER_PATH, std::move(args), work, true);
}

}  // namespace vx::testing
