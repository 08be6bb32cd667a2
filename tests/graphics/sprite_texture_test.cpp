// Textures of sprites and backgrounds on a headless device: one per image, rebuilt
// after changes with the old ones freed, never shared by copies.
#include <gtest/gtest.h>

#include "base/message_box.h"
#include "graphics/background_class.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_texture.h"
#include "graphics/sprite_class.h"
#include "platform/window_system.h"

using namespace vx;

namespace {

// Runs the texture life cycle of sprites and backgrounds on one device that the whole suite
// shares. Images or bitmaps are changed, textures are built from them, and the ids are then looked
// up in the global texture store. A freed id may be handed out again, so a check that an old
// texture is gone has to allow for a newer owner of the same id.
class SpriteTextures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (d3d_device()) return;  // another suite of this program already made one
    platform_select_drivers(true);
    set_message_boxes_headless(true);
    std::string error;
    ASSERT_TRUE(graphics_open_window(&error)) << error;
    ASSERT_TRUE(graphics_prepare(RGraphicsSetup{}));
  }
  void SetUp() override { ASSERT_NE(d3d_device(), nullptr); }
};

CSprite sprite_of_sizes(std::initializer_list<std::pair<int, int>> sizes) {
  CSprite s;
  for (auto [w, h] : sizes) s.images.emplace_back(w, h);
  return s;
}

}  // namespace

TEST_F(SpriteTextures, OnePerImageRebuiltAndFreed) {
  CSprite s = sprite_of_sizes({{5, 3}, {5, 3}});
  s.images[1].width = 0;  // an empty image gets no texture
  s.images[1].height = 0;
  // Size and pixels are emptied together so that the image stays consistent.
  s.images[1].pixels.clear();
  s.build_textures();
  ASSERT_EQ(s.textures.size(), 2u);
  ASSERT_TRUE(texture_valid(s.textures[0]));
  EXPECT_EQ(texture_get(s.textures[0])->image_width, 5);
  EXPECT_EQ(texture_get(s.textures[0])->image_height, 3);
  EXPECT_EQ(s.textures[1], -1);

  const int old = s.textures[0];
  s.images.emplace_back(2, 2);
  s.build_textures();
  EXPECT_EQ(s.textures.size(), 3u);
  EXPECT_TRUE(texture_valid(s.textures[2]));
  EXPECT_TRUE(texture_valid(s.textures[0]));
  // The old id may be valid only if one of the new textures has taken it over.
  EXPECT_FALSE(texture_valid(old) && old != s.textures[0] && old != s.textures[2]);  // the old one was freed

  const CSprite copy = s;
  EXPECT_EQ(copy.textures, (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(copy, s);  // everything else is copied

  CSpriteList list("__newsprite");
  // The copy starts with -1 in each slot, so the list builds and frees textures of its own and
  // leaves those of s alone.
  list.add(std::make_unique<CSprite>(s));
  build_sprite_textures(list);
  EXPECT_TRUE(texture_valid(list.get(0)->textures[0]));
  free_sprite_textures(list);
  EXPECT_EQ(list.get(0)->textures, (std::vector<int>{-1, -1, -1}));

  // Freeing resets the slots to -1, so the ids are saved first to be looked up afterwards.
  const std::vector<int> ids = s.textures;
  s.free_textures();
  for (int id : ids) EXPECT_FALSE(texture_valid(id));
  EXPECT_EQ(s.textures, (std::vector<int>{-1, -1, -1}));
}

TEST_F(SpriteTextures, BackgroundChangesRebuildTheTexture) {
  CBackground b;
  b.create_colour(4, 2, 0x0000ff);
  ASSERT_TRUE(texture_valid(b.texture));
  EXPECT_EQ(texture_get(b.texture)->image_width, 4);
  b.create_gradient(7, 3, 0, 0xffffff, 1);
  ASSERT_TRUE(texture_valid(b.texture));
  EXPECT_EQ(texture_get(b.texture)->image_width, 7);

  CBackground other;
  // copy_from gives the target its own texture at once, while copy construction below leaves it at
  // -1.
  other.copy_from(b);
  EXPECT_TRUE(texture_valid(other.texture));
  EXPECT_NE(other.texture, b.texture);
  const CBackground plain_copy = b;
  EXPECT_EQ(plain_copy.texture, -1);

  TBitmap32 capture(3, 3);  // no alpha anywhere: becomes opaque
  other.set_bitmap(capture, false, false);
  EXPECT_EQ(pixel_alpha(other.image.at(1, 1)), 255u);
  EXPECT_EQ(texture_get(other.texture)->image_width, 3);

  const int id = b.texture;
  b.clear();
  EXPECT_TRUE(b.image.empty());
  EXPECT_EQ(b.texture, -1);
  // As above, the id counts as freed unless the other background now holds it.
  EXPECT_FALSE(texture_valid(id) && id != other.texture);
  other.free_texture();
}
