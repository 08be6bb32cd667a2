// The run's private temporary directory: created at program start under a base
// folder (the first line of "tempdir.txt" beside the runner, else $TMPDIR, else
// /tmp), named "vxr_ttt_" + a random number, and removed with its contents when the
// program ends. It holds the D3DX8 library file, included files exported there,
// extension package files and temporary sound files.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace vx {

class CTempDirectory {
 public:
  // Tries the base, then /tmp, then the current directory. When all fail, shows
  // "Failed to create temp dir. ..." and keeps the last name tried, which then names
  // no directory. `runner_folder` is where "tempdir.txt" is looked for.
  bool create(const std::string& runner_folder);
  // Empties the directory recursively and removes it; nothing outside it is touched.
  void remove();

  // The path, without a trailing separator; empty before create().
  const std::string& path() const { return path_; }
  // A name in the directory that no file has yet: path + "/a" + number + extension.
  std::string temp_file_name(std::string_view extension);

  // The first base to try: "tempdir.txt"'s first line, else $TMPDIR, else /tmp.
  static std::string base_folder(const std::string& runner_folder);
  // The names are picked from a generator seeded from the clock at the first
  // pick, unless seeded here first.
  void seed(std::uint32_t value) {
    random_.seed(value);
    seeded_ = true;
  }
  // Makes base/vxr_ttt_N (with missing parents of base), re-picking N while the
  // name is taken. Returns the path, or empty when the base is not usable.
  std::string make_in(const std::string& base);

 private:
  std::string path_;
  std::mt19937 random_;
  bool seeded_ = false;
};

// The one temporary directory of the program.
CTempDirectory& temp_directory();

}  // namespace vx
