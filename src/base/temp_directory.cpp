#include "base/temp_directory.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/message_box.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFallbackBase = "/tmp";
// Enough picks to find a free name among 100000 unless nearly all are taken.
constexpr int kMaxPicks = 1000;

std::string join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool taken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// True when `dir` is `root` or lies below it (compared by whole path components,
// so "/tmp/vxr_ttt_1" does not contain "/tmp/vxr_ttt_12").
bool lies_inside(const std::string& dir, const std::string& root) {
  if (root.empty() || dir.compare(0, root.size(), root) != 0) return false;
  return dir.size() == root.size() || dir[root.size()] == '/';
}

// Files are deleted only while emptying a directory inside the temporary
// directory; links are removed, never followed.
void empty_and_remove(const std::string& dir, const std::string& root) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entry_ec;
    const std::string entry = it->path().string();
    if (fs::is_directory(it->symlink_status(entry_ec))) {
      empty_and_remove(entry, root);
    } else if (lies_inside(dir, root)) {
      fs::remove(entry, entry_ec);
    }
  }
  fs::remove(dir, ec);  // fails, harmlessly, when something was left inside
}

}  // namespace

std::string CTempDirectory::base_folder(const std::string& runner_folder) {
  std::ifstream config(join(runner_folder, "tempdir.txt"), std::ios::binary);
  if (config) {
    std::string line;
    std::getline(config, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] != '\0') return tmpdir;
  return kFallbackBase;
}

std::string CTempDirectory::make_in(const std::string& base) {
  if (!seeded_) {
    random_.seed(static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    seeded_ = true;
  }
  std::error_code ec;
  if (!base.empty()) fs::create_directories(base, ec);
  std::uniform_int_distribution<int> pick(0, 99999);
  for (int tries = 0; tries < kMaxPicks; ++tries) {
    const std::string candidate = join(base, "vxr_ttt_" + std::to_string(pick(random_)));
    path_ = candidate;
    if (taken(candidate)) continue;
    // create_directory reports false when another run made the same name first.
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec && !taken(candidate)) return {};
  }
  return {};
}

bool CTempDirectory::create(const std::string& runner_folder) {
  std::error_code ec;
  const std::string bases[] = {base_folder(runner_folder), kFallbackBase, fs::current_path(ec).string()};
  for (const std::string& base : bases) {
    std::string made = make_in(base);
    if (!made.empty()) {
      path_ = std::move(made);
      return true;
    }
  }
  show_message("Failed to create temp dir. This can cause serious problems with sounds, etc.");
  return false;
}

void CTempDirectory::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(path_, ec))) empty_and_remove(path_, path_);
}

std::string CTempDirectory::temp_file_name(std::string_view extension) {
  std::uniform_int_distribution<int> pick(0, 99999);
  std::string name;
  do {
    name = join(path_, "a" + std::to_string(pick(random_)) + std::string(extension));
  } while (taken(name));
  return name;
}

CTempDirectory& temp_directory() {
  static CTempDirectory directory;
  return directory;
}

}  // namespace vx
