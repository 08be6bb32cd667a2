// Fonts in a project: one given by family, size, style and range only is rendered into
// its glyph sheet when packed, and the packed font round-trips through unpack unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "game_packer.h"
#include "project_format.h"
#include "project_toml.h"
#include "tools_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::first_difference;
using test::TempFolder;

// Checks that a font described only by its family, size, style and range gets its glyphs when the
// project is read, and that those glyphs then pass unchanged through packing, unpacking and
// packing again. Each project is written to a temporary folder with a single font, whose manifest
// is the part that varies. Manifests that cannot give a font must be refused with a message naming
// the manifest file.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so the searches in the manifest below then
// fail.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small project with one font manifest.
void write_project_with_font(const fs::path& root, const std::string& font_manifest) {
  write(root / "game.toml", "[resources]\nobjects = [\"obj\"]\nrooms = [\"rm\"]\nfonts = [\"fnt_body\"]\n");
  write(root / "objects/obj.toml", "solid = true\n");
  write(root / "rooms/rm.toml", "instances = [{ object = \"obj\", x = 1, y = 2 }]\n");
  write(root / "fonts/fnt_body.toml", font_manifest);
}

TEST(ProjectFont, FamilySizeStyleAndRangeAreRenderedAndRoundTrip) {
  TempFolder folder;
  write_project_with_font(folder.path(),
                          "font_name = \"Arial\"\nsize = 12\nbold = true\nitalic = false\nfirst = 32\nlast = 127\n");
  CGameData project = read_project(folder.path());
  const CFont* font = project.resources.fonts.get(0);
  ASSERT_NE(font, nullptr);
  // The manifest's size and italic are not set here, so the comparison relies on CFont's defaults
  // agreeing with 12 and false.
  CFont expected;
  expected.font_name = "Arial";
  expected.bold = true;
  expected.first = 32;
  expected.last = 127;
  ASSERT_TRUE(build_glyph_sheet(expected));
  EXPECT_EQ(*font, expected);  // the runner's own builder made it
  EXPECT_EQ(font_height(*font), 18);
  EXPECT_GT(font->sheet_width, 0);

  // Packed, unpacked and packed again: the stored glyphs are kept, never rendered anew.
  const CGameData game = test::read_back(pack_game_data(project));
  EXPECT_EQ(*game.resources.fonts.get(0), expected);
  // A second folder keeps the original manifest, which has no sheet, apart from the unpacked one.
  TempFolder unpacked;
  write_project(game, unpacked.path());
  const std::string manifest = read(unpacked / "fonts/fnt_body.toml");
  // The unpacked manifest has to name the sheet picture and list the glyphs, or the next read
  // would have only the family and size to go by.
  EXPECT_NE(manifest.find("sheet = \"fnt_body.png\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("glyphs"), std::string::npos);
  CGameData again = read_project(unpacked.path());
  EXPECT_EQ(first_difference(game, again), "");
  EXPECT_EQ(first_difference(game, test::read_back(pack_game_data(again))), "");
}

// A range is refused when it passes 255 and also when it runs backwards: 90 to 80 lies within the
// limits but gives the same message as 32 to 300. The style is given by the bold and italic keys,
// so a style key is unknown.
TEST(ProjectFont, UnrenderableFontsAreRefused) {
  struct Case {
    const char* manifest;
    const char* expected;
  };
  const Case cases[] = {
      {"font_name = \"Arial\"\nsize = 0\n", "cannot be rendered"},
      {"font_name = \"Arial\"\nfirst = 32\nlast = 300\n", "the character range lies within 0 to 255"},
      {"font_name = \"Arial\"\nfirst = 90\nlast = 80\n", "the character range lies within 0 to 255"},
      {"font_name = \"Arial\"\nsize = 12\nstyle = 3\n", "unknown key \"style\""},
  };
  for (const Case& k : cases) {
    TempFolder folder;
    write_project_with_font(folder.path(), k.manifest);
    const std::string error = test::project_error_of(folder.path());
    // Both texts are searched for anywhere in the message, so its position numbers are left open.
    EXPECT_NE(error.find("fnt_body.toml"), std::string::npos) << error;
    EXPECT_NE(error.find(k.expected), std::string::npos) << k.manifest << " gave " << error;
  }
}

}  // namespace
}  // namespace vx
