// Golden images: a picture the runner drew, compared with a small PNG kept under
// tests/, channel by channel with a small tolerance (red, green and blue; alpha is not
// compared). Drawing uses no multisampling, so every pixel must match, edges included.
//
// VEXLOR_UPDATE_GOLDEN=1 rewrites the stored files instead of comparing. On a
// mismatch the actual picture is written to golden-actual/<name>.png under the test's
// working folder (the build's test folder under ctest), and the failure says where.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "graphics/bitmap32.h"
#include "graphics/image_write.h"
#include "platform/picture_loader.h"

namespace vx::testing {

// Most rasterisers round blending differently by a level or two; 3 leaves a little room.
constexpr int kGoldenTolerance = 3;

// name: the path under tests/ without ".png", e.g. "graphics/golden/room_views".
inline std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(VEXLOR_SOURCE_DIR) / "tests" / (name + ".png");
}

inline ::testing::AssertionResult matches_golden(const std::string& name, TBitmap32 actual,
                                                 int tolerance = kGoldenTolerance) {
  namespace fs = std::filesystem;
  if (actual.empty()) return ::testing::AssertionFailure() << name << ": nothing was drawn or captured";
  actual.make_opaque();
  const fs::path stored = golden_path(name);
  const char* update = std::getenv("VEXLOR_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(stored.parent_path());
    if (!save_png(stored.string(), actual)) return ::testing::AssertionFailure() << "cannot write " << stored;
    return ::testing::AssertionSuccess() << "rewrote " << stored;
  }

  std::ostringstream why;
  const auto expected = load_picture(stored.string());
  if (!expected) {
    why << "no golden image " << stored << " (VEXLOR_UPDATE_GOLDEN=1 writes it)";
  } else if (expected->width != actual.width || expected->height != actual.height) {
    why << "size " << actual.width << "x" << actual.height << ", golden " << expected->width << "x"
        << expected->height;
  } else {
    int differing = 0, worst = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < actual.height; ++y)
      for (int x = 0; x < actual.width; ++x) {
        const std::uint32_t a = actual.at(x, y), b = expected->pixels[static_cast<std::size_t>(y) * actual.width + x];
        int d = 0;
        for (int shift = 0; shift <= 16; shift += 8)
          d = std::max(d, std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)));
        if (d <= tolerance) continue;
        if (differing++ == 0) first_x = x, first_y = y;
        worst = std::max(worst, d);
      }
    if (differing == 0) return ::testing::AssertionSuccess();
    why << differing << " pixels differ by more than " << tolerance << " (at most " << worst << "), the first at "
        << first_x << "," << first_y << " is " << std::hex << (actual.at(first_x, first_y) & 0xFFFFFFu)
        << ", golden "
        << (expected->pixels[static_cast<std::size_t>(first_y) * actual.width + first_x] & 0xFFFFFFu) << std::dec;
  }
  const fs::path written = fs::absolute(fs::path("golden-actual") / (name + ".png"));
  std::error_code ec;
  fs::create_directories(written.parent_path(), ec);
  if (save_png(written.string(), actual)) why << "; the actual image is " << written.string();
  return ::testing::AssertionFailure() << name << ": " << why.str();
}

}  // namespace vx::testing
