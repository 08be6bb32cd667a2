// Loading a large game: about 100 MB of game data, mostly sprite and background images.
// Each measured part runs in a fresh process of its own, so its peak memory is its own:
//   - the runner's load (LoadGame: the whole file read, the body unscrambled, every
//     section and record read, every image inflated),
//   - a plain zlib inflate of the images' compressed blocks, read from a side file, each
//     into one reused buffer of the known size: the least any loader has to do.
// Prints the time, throughput and peak memory of both, and the two targets. The
// throughput is taken on CPU time, which other work on the machine does not inflate.
//
//   bench_load [--megabytes N] [--keep DIR]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/byte_stream.h"
#include "base/temp_directory.h"
#include "game_builder.h"
#include "runner/runner_shell.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

constexpr int kSide = 1024;  // every image is kSide x kSide

// A picture that compresses roughly as photographs and painted art do: smooth gradients
// with a few bits of noise in every channel.
TBitmap32 noisy_image(std::mt19937& random) {
  TBitmap32 image(kSide, kSide);
  std::uniform_int_distribution<int> noise(0, 15);
  const int tint = static_cast<int>(random() % 128);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      image.at(x, y) = make_pixel((x / 8 + tint + noise(random)) & 0xff, (y / 8 + noise(random)) & 0xff,
                                  ((x + y) / 16 + noise(random)) & 0xff, 255);
  return image;
}

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Generated {
  std::uint64_t file_bytes = 0;
  std::uint64_t image_bytes = 0;  // the inflated pixels of every image
  std::uint64_t block_bytes = 0;  // the side file of compressed blocks
};

// Builds the game into dir/game.vxr and the same pictures' compressed blocks into
// dir/blocks.bin (each: inflated size, compressed size, block), until the game data is about `megabytes` large.
Generated generate(const fs::path& dir, int megabytes) {
  GameBuilder builder;
  builder.add_object("obj_nothing");
  builder.add_room("rm_start");
  std::mt19937 random(12345);
  Bytes blocks;
  Generated g;
  std::uint64_t compressed = 0;
  for (int i = 0; compressed < static_cast<std::uint64_t>(megabytes) << 20; ++i) {
    TBitmap32 image = noisy_image(random);
    const Bytes raw(reinterpret_cast<const std::uint8_t*>(image.pixels.data()),
                    reinterpret_cast<const std::uint8_t*>(image.pixels.data() + image.pixels.size()));
    const Bytes block = deflate_bytes(raw);
    put_u32(blocks, static_cast<std::uint32_t>(raw.size()));
    put_u32(blocks, static_cast<std::uint32_t>(block.size()));
    blocks.insert(blocks.end(), block.begin(), block.end());
    compressed += block.size();
    g.image_bytes += raw.size();
    if (i % 4 == 3) {
      const int index = builder.add_background("bck_" + std::to_string(i), kSide, kSide);
      builder.resources().backgrounds.get(index)->image = std::move(image);
    } else {
      const int index = builder.add_sprite("spr_" + std::to_string(i), 1, 1);
      CSprite& sprite = *builder.resources().sprites.get(index);
      sprite.images = {std::move(image)};
      sprite.textures.assign(1, -1);
      sprite.build_masks(false, RMaskSettings{});
    }
  }
  const Bytes data = builder.build();
  write_file(dir / "game.vxr", data);
  write_file(dir / "blocks.bin", blocks);
  g.file_bytes = data.size();
  g.block_bytes = blocks.size();
  return g;
}

struct Measured {
  double seconds = 0;      // wall time of the work, as the child reports it
  double cpu_seconds = 0;  // user + system time of the whole child (steady on a busy machine)
  long peak_kib = 0;
  bool ok = false;
};

// Runs this program again with `mode` on `dir` (a fresh process, so its peak memory is
// its own work's alone); its wall time, as it reports it, and its peak resident memory.
Measured in_child(const char* mode, const fs::path& dir) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execl("/proc/self/exe", "bench_load", mode, dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int wait_status = 0;
  rusage usage{};
  wait4(pid, &wait_status, 0, &usage);
  Measured m;
  m.peak_kib = usage.ru_maxrss;
  m.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  m.ok = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0 && std::sscanf(output.c_str(), "%lf", &m.seconds) == 1;
  return m;
}

// The child's side: does the work and prints its wall time in seconds.
template <class Work>
int timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  if (!work()) return 1;
  std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}

bool load_game(const fs::path& dir) {
  if (!temp_directory().create(dir.string())) return false;
  RRunOptions options;
  options.headless = true;
  options.game_file = (dir / "game.vxr").string();
  const bool ok = LoadGame(options);
  temp_directory().remove();
  return ok;
}

// zlib alone: each block inflated into one reused buffer of the known size.
bool inflate_all(const fs::path& blocks_file) {
  const Bytes blocks = read_file(blocks_file);
  Bytes pixels;
  std::size_t at = 0;
  std::uint64_t total = 0;
  auto u32 = [&](std::size_t p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(blocks[p + i]) << (8 * i);
    return v;
  };
  while (at + 8 <= blocks.size()) {
    const std::uint32_t raw_size = u32(at), size = u32(at + 4);
    at += 8;
    if (size > blocks.size() - at) return false;
    if (pixels.size() < raw_size) pixels.resize(raw_size);
    uLongf produced = raw_size;
    if (uncompress(pixels.data(), &produced, blocks.data() + at, size) != Z_OK || produced != raw_size) return false;
    total += produced;
    at += size;
  }
  return total > 0;
}

double mib(std::uint64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure-load") return timed([&] { return load_game(argv[2]); });
  if (argc == 3 && std::string(argv[1]) == "--measure-inflate")
    return timed([&] { return inflate_all(fs::path(argv[2]) / "blocks.bin"); });
  int megabytes = 100;
  std::string keep;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--megabytes" && i + 1 < argc) megabytes = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
    else {
      std::fprintf(stderr, "usage: bench_load [--megabytes N] [--keep DIR]\n");
      return 2;
    }
  }
  const fs::path dir = keep.empty() ? fs::temp_directory_path() / ("vexlor_bench_load_" + std::to_string(getpid())) : fs::path(keep);
  fs::create_directories(dir);
  std::printf("generating a game of about %d MB in %s ...\n", megabytes, dir.c_str());
  std::fflush(stdout);
  const Generated g = generate(dir, megabytes);
  std::printf("game data %.1f MiB, compressed picture blocks %.1f MiB, inflated pictures %.1f MiB\n", mib(g.file_bytes),
              mib(g.block_bytes), mib(g.image_bytes));
  std::fflush(stdout);

  const Measured inflate = in_child("--measure-inflate", dir);
  const Measured load = in_child("--measure-load", dir);
  if (keep.empty()) fs::remove_all(dir);
  if (!inflate.ok || !load.ok) {
    std::fprintf(stderr, "bench_load: %s failed\n", !load.ok ? "the game's load" : "the plain inflate");
    return 1;
  }

  // Throughput by CPU time: the wall time of a run on a shared machine includes waiting.
  const double load_rate = mib(g.file_bytes) / load.cpu_seconds, inflate_rate = mib(g.block_bytes) / inflate.cpu_seconds;
  std::printf("%-14s %9s %9s %12s %12s\n", "", "wall s", "cpu s", "MiB/s (cpu)", "peak MiB");
  std::printf("%-14s %9.3f %9.3f %12.1f %12.1f\n", "runner load", load.seconds, load.cpu_seconds, load_rate,
              load.peak_kib / 1024.0);
  std::printf("%-14s %9.3f %9.3f %12.1f %12.1f\n", "plain inflate", inflate.seconds, inflate.cpu_seconds, inflate_rate,
              inflate.peak_kib / 1024.0);
  const double ratio = load_rate / inflate_rate;
  const double memory_limit = 3 * mib(g.file_bytes) + mib(g.image_bytes);
  std::printf("throughput: %.0f %% of the plain inflate (target at least 50 %%): %s\n", 100 * ratio,
              ratio >= 0.5 ? "met" : "MISSED");
  std::printf("peak memory: %.1f MiB, limit 3 x file + inflated pictures = %.1f MiB: %s\n", load.peak_kib / 1024.0,
              memory_limit, load.peak_kib / 1024.0 < memory_limit ? "met" : "MISSED");
  std::printf("RESULT load throughput: %.1f MiB/s; %.0f %% of a plain inflate (target 50 %%)\n", load_rate, 100 * ratio);
  std::printf("RESULT load peak memory: %.1f MiB; limit %.1f MiB\n", load.peak_kib / 1024.0, memory_limit);
  return 0;
}
