// The step cycle of the real runner on busy rooms, headless and unpaced, with automatic
// drawing off: 10 000 instances moving with the built-in motion (speed, gravity and an
// Intersect Boundary event that bounces them), and 10 000 instances whose step event
// runs a few lines of code. Each game is played twice, for a short and a long number of
// steps; the difference of the runner's processor time gives steps per second without
// the start-up. Then a light game paced at room_speed 30 is played for a few seconds;
// it writes its clock (current_time) every step (the pacing waits, so processor time
// says nothing there): its steps per second of that clock and its own fps are printed.
//
//   bench_world [instances]      (default 10000)
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_builder.h"
#include "world/object_main.h"

extern char** environ;

using namespace vx;
namespace fs = std::filesystem;

namespace {

constexpr int kEndStep = 2, kOtherBoundary = 1;

struct RRun {
  bool ok = false;
  double cpu_seconds = 0;   // user + system of the runner and its threads
  double wall_seconds = 0;
  std::string err;
};

// Plays `game` headless for `steps` steps; stderr goes to a file beside the game.
RRun play(const fs::path& game, long steps, bool unpaced) {
  std::vector<std::string> args{VEXLOR_RUNNER_PATH, "--headless", "--max-steps", std::to_string(steps)};
  if (unpaced) args.push_back("--unpaced");
  args.push_back(game.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path err = game.parent_path() / "stderr.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  RRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(err, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

// A controller that turns drawing off and makes the instances at random places.
void add_controller(GameBuilder& b, int instances, const std::string& object) {
  b.add_object("obj_ctrl").event(kEventCreate).code(
      "set_automatic_draw(false); random_set_seed(2026);"
      "repeat (" + std::to_string(instances) + ") instance_create(random(room_width), random(room_height), " + object + ");");
}

void build_motion_game(GameBuilder& b, int instances) {
  b.add_sprite("spr_ball", 8, 8);
  b.add_object("obj_ball")
      .sprite("spr_ball")
      .event(kEventCreate).code("speed = 1 + random(4); direction = random(360); gravity = 0.2;")
      .event(kEventOther, kOtherBoundary).code(
          "if (bbox_left < 0) hspeed = abs(hspeed); if (bbox_right > room_width) hspeed = -abs(hspeed);"
          "if (bbox_top < 0) vspeed = abs(vspeed); if (bbox_bottom > room_height) vspeed = -abs(vspeed);");
  add_controller(b, instances, "obj_ball");
  b.add_room("rm").size(800, 600).instance("obj_ctrl", 0, 0);
}

void build_code_game(GameBuilder& b, int instances) {
  b.add_object("obj_thing")
      .event(kEventCreate).code("dx = random(4) - 2; dy = random(4) - 2; moved = 0;")
      .event(kEventStep, 0).code(
          "x += dx; y += dy;"
          "if (x < 0 || x > room_width) dx = -dx;"
          "if (y < 0 || y > room_height) dy = -dy;"
          "moved += 1;");
  add_controller(b, instances, "obj_thing");
  b.add_room("rm").size(800, 600).instance("obj_ctrl", 0, 0);
}

// Each step writes its number, the game's clock in milliseconds and fps, from the end
// step: "step N T F".
void build_paced_game(GameBuilder& b) {
  b.data().debug_mode = true;
  b.add_object("obj_clock")
      .event(kEventCreate).code("n = 0;")
      .event(kEventStep, kEndStep).code(
          "n += 1; show_debug_message(\"step \" + string(n) + \" \" + string(current_time) + \" \" + string(fps));");
  b.add_room("rm").speed(30).instance("obj_clock", 0, 0);
}

struct RStepLine {
  long step = 0;
  double time_ms = 0;
  int fps = 0;
};

// The "step N T F" lines the paced game wrote.
std::vector<RStepLine> step_lines(const std::string& err) {
  std::vector<RStepLine> lines;
  for (std::size_t at = err.find("step "); at != std::string::npos; at = err.find("step ", at + 1)) {
    RStepLine line;
    if (std::sscanf(err.c_str() + at, "step %ld %lf %d", &line.step, &line.time_ms, &line.fps) == 3) lines.push_back(line);
  }
  return lines;
}

// Steps per second of the unpaced game, from the processor time of a short and a long
// run (the better of two tries each); 0 after a failure.
double unpaced_steps_per_second(const fs::path& game, long short_steps, long long_steps) {
  double best_short = 1e30, best_long = 1e30;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const RRun a = play(game, short_steps, true), b = play(game, long_steps, true);
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "the game failed:\n%s%s", a.err.c_str(), b.err.c_str());
      return 0;
    }
    best_short = std::min(best_short, a.cpu_seconds);
    best_long = std::min(best_long, b.cpu_seconds);
  }
  std::printf("  %ld steps: %.3f s of processor time, %ld steps: %.3f s\n", short_steps, best_short, long_steps,
              best_long);
  return static_cast<double>(long_steps - short_steps) / std::max(best_long - best_short, 1e-6);
}

}  // namespace

int main(int argc, char** argv) {
  const int instances = argc > 1 ? std::atoi(argv[1]) : 10000;
  const fs::path dir = fs::temp_directory_path() / ("vx_bench_world_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Games {
    const char* name;
    void (*build)(GameBuilder&, int);
    long short_steps, long_steps;
  };
  const Games games[] = {{"motion", build_motion_game, 10, 810}, {"code", build_code_game, 10, 410}};
  std::printf("step cycle, %d instances, headless, unpaced, automatic draw off\n", instances);
  double figures[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    GameBuilder b;
    games[k].build(b, instances);
    const fs::path game = dir / games[k].name / "game";
    fs::create_directories(game.parent_path());
    b.write_game(game, VEXLOR_RUNNER_PATH);
    std::printf("%s game:\n", games[k].name);
    figures[k] = unpaced_steps_per_second(game, games[k].short_steps, games[k].long_steps);
  }

  // The paced game: its steps against its own clock, from the step after the first
  // second (when fps is first counted) to the last.
  GameBuilder b;
  build_paced_game(b);
  const fs::path paced = dir / "paced" / "game";
  fs::create_directories(paced.parent_path());
  b.write_game(paced, VEXLOR_RUNNER_PATH);
  constexpr long kFrom = 31, kSteps = 151;  // 4 seconds at 30 steps per second
  const RRun c = play(paced, kSteps, false);
  const std::vector<RStepLine> lines = step_lines(c.err);
  double paced_rate = 0;
  int fps = -1;
  if (c.ok && lines.size() == static_cast<std::size_t>(kSteps)) {
    const RStepLine& first = lines[kFrom - 1];
    const RStepLine& last = lines.back();
    paced_rate = static_cast<double>(last.step - first.step) / std::max((last.time_ms - first.time_ms) / 1000, 1e-6);
    fps = last.fps;
  }
  std::printf("paced game at room_speed 30: steps %ld to %ld in %.3f s of its clock; fps at the end %d\n", kFrom,
              kSteps, lines.size() == static_cast<std::size_t>(kSteps) ? (lines.back().time_ms - lines[kFrom - 1].time_ms) / 1000 : 0.0,
              fps);
  fs::remove_all(dir);

  double loads[3] = {0, 0, 0};
  if (getloadavg(loads, 3) < 1) loads[0] = -1;
  std::printf("load average at the end: %.2f\n", loads[0]);
  std::printf("RESULT world motion, %d instances: %.1f steps/s\n", instances, figures[0]);
  std::printf("RESULT world step code, %d instances: %.1f steps/s\n", instances, figures[1]);
  std::printf("RESULT world paced at room_speed 30: %.2f steps/s; target 30 +/- 1\n", paced_rate);
  std::printf("RESULT world paced fps variable: %d; target 30 +/- 1\n", fps);
  return figures[0] > 0 && figures[1] > 0 && paced_rate > 0 ? 0 : 1;
}
