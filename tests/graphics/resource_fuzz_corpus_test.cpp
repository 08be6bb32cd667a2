// The seed files of the sprite and background fuzzers: each must still be read as it
// was meant to be. VEXLOR_WRITE_FUZZ_CORPUS=1 (re)writes them. The first byte of a
// seed chooses the form: 0 the game file's record, 1 the inside of the tool's file, 2
// the whole file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/background_class.h"
#include "graphics/sprite_class.h"
#include "support/scratch_dir.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// The dot wraps on each axis separately: 5 lands at (5 % 4, 5 % 3) = (1, 2), and 1 at (1, 1).
TBitmap32 small_image(std::uint32_t colour, int dot) {
  TBitmap32 image(4, 3);
  for (auto& p : image.pixels) p = 0xFF202020;  // opaque: the file readers fill transparent pixels
  image.at(dot % 4, dot % 3) = colour;
  return image;
}

// The images differ in colour and dot position, so a reader that swaps or repeats them fails the
// comparison. Masks are built last because they are derived from the images.
CSprite seed_sprite() {
  CSprite sprite;
  sprite.images = {small_image(0xFFFF0000, 1), small_image(0xFF00FF00, 5)};
  sprite.xorigin = 2;
  sprite.yorigin = 1;
  sprite.build_masks(true, RMaskSettings{});
  return sprite;
}

CBackground seed_background() {
  CBackground background;
  background.image = small_image(0xFF0000FF, 2);
  return background;
}

// The seeds of one fuzzer: its three forms.
struct Seeds {
  // Only two of the three forms are kept here; seeds_of unpacks the third, the inside, from the
  // file bytes.
  Bytes record, file;
};

Bytes with_form(std::uint8_t form, const Bytes& rest) {
  Bytes out{form};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// A file that cannot be opened gives empty bytes rather than an error, which seeds_of reports as a
// missing seed.
Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes (when asked) and reads back the seeds; returns them without their form byte.
std::vector<Bytes> seeds_of(const char* fuzzer, const Seeds& made) {
  const fs::path dir = fs::path(VEXLOR_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / fuzzer;
  const auto block = read_resource_data(made.file);
  EXPECT_TRUE(block);
  // The view points into the block, so the block must stay alive until the bytes are copied into
  // the seeds below. If unpacking failed, the test is already marked as failed and goes on with an
  // empty inside.
  const std::string_view inside = block ? block->view() : std::string_view();
  const std::pair<const char*, Bytes> seeds[] = {
      {"record", with_form(0, made.record)},
      {"file_inside", with_form(1, Bytes(inside.begin(), inside.end()))},
      {"file", with_form(2, made.file)},
  };
  std::vector<Bytes> out;
  for (const auto& [name, bytes] : seeds) {
    const fs::path path = dir / name;
    // Only the presence of the variable is tested, not its value.
    if (std::getenv("VEXLOR_WRITE_FUZZ_CORPUS")) {
      fs::create_directories(dir);
      // The temporary stream is closed at the end of this statement, so the read below sees the
      // complete file.
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    }
    // The result comes from the stored file, not from the bytes just made. Without rewriting, the
    // tests thus check that today's readers still accept the older seeds.
    const Bytes stored = read_bytes(path);
    EXPECT_FALSE(stored.empty()) << "missing seed " << path;
    EXPECT_LT(stored.size(), 4096u) << "seeds stay small";
    // A missing seed still takes its place as an empty entry, so the callers' indexes 0, 1 and 2
    // keep their meaning.
    out.push_back(stored.empty() ? Bytes() : Bytes(stored.begin() + 1, stored.end()));
  }
  return out;
}

TEST(ResourceFuzzCorpus, SpriteSeedsAreReadInEachForm) {
  vx::testing::ScratchDir dir{"vx_sprite_seed"};
  const CSprite sprite = seed_sprite();
  CWriteStream record;
  write_sprite_record(record, sprite);
  // Must succeed before seeds_of is called, since its argument reads this file back.
  ASSERT_TRUE(write_sprite_file((dir / "seed.vxrspr").string(), sprite, true, RMaskSettings{}));
  const std::vector<Bytes> seeds = seeds_of("sprite_data", {record.data(), read_bytes(dir / "seed.vxrspr")});
  ASSERT_EQ(seeds.size(), 3u);
  CStream in(seeds[0]);
  CSprite from_record, from_inside, from_file;
  ASSERT_TRUE(read_sprite_record(in, from_record));
  // The record is compared as a whole sprite, the two file forms below by their images alone.
  EXPECT_TRUE(from_record == sprite);
  // The stored inside lacks the outer file form, so resource_file_bytes supplies it before the
  // file reader gets the data.
  ASSERT_TRUE(read_sprite_file_data(resource_file_bytes(seeds[1]), from_inside));
  ASSERT_TRUE(read_sprite_file_data(seeds[2], from_file));
  EXPECT_EQ(from_file.images, sprite.images);
  EXPECT_EQ(from_inside.images, sprite.images);
}

TEST(ResourceFuzzCorpus, BackgroundSeedsAreReadInEachForm) {
  vx::testing::ScratchDir dir{"vx_background_seed"};
  const CBackground background = seed_background();
  CWriteStream record;
  write_background_record(record, background);
  ASSERT_TRUE(write_background_file((dir / "seed.vxrbck").string(), background));
  // Index 0 is the record, 1 the inside and 2 the whole file, each already without its form byte.
  const std::vector<Bytes> seeds = seeds_of("background_data", {record.data(), read_bytes(dir / "seed.vxrbck")});
  ASSERT_EQ(seeds.size(), 3u);
  CStream in(seeds[0]);
  CBackground from_record, from_inside, from_file;
  ASSERT_TRUE(read_background_record(in, from_record));
  EXPECT_EQ(from_record.image, background.image);
  ASSERT_TRUE(read_background_file_data(resource_file_bytes(seeds[1]), from_inside));
  ASSERT_TRUE(read_background_file_data(seeds[2], from_file));
  EXPECT_EQ(from_inside.image, background.image);
  EXPECT_EQ(from_file.image, background.image);
}

}  // namespace
