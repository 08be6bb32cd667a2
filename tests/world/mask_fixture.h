// The instance fixture with sprites whose masks are drawn as rows of text ('#' set,
// anything else clear), so collision tests can place precise shapes.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "instance_fixture.h"

namespace vx::test {

inline TMask mask_of(const std::vector<std::string>& rows) {
  TMask mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  mask.left = mask.width, mask.top = mask.height, mask.right = -1, mask.bottom = -1;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') continue;
      mask.set(x, y, true);
      mask.left = std::min(mask.left, x), mask.right = std::max(mask.right, x);
      mask.top = std::min(mask.top, y), mask.bottom = std::max(mask.bottom, y);
    }
  return mask;
}

class MaskTest : public InstanceTest {
 protected:
  // A one-image sprite whose mask (and bounding box) is drawn by the rows.
  std::int32_t add_mask_sprite(const std::vector<std::string>& rows, int xorigin = 0, int yorigin = 0) {
    auto sprite = std::make_unique<CSprite>();
    sprite->masks.push_back(mask_of(rows));
    sprite->images.emplace_back(sprite->masks[0].width, sprite->masks[0].height);
    sprite->xorigin = xorigin;
    sprite->yorigin = yorigin;
    sprite->compute_bbox();
    return game_data().resources.sprites.add(std::move(sprite));
  }
  // A full square of size x size pixels.
  std::int32_t add_square_sprite(int size, int xorigin = 0, int yorigin = 0) {
    return add_mask_sprite(std::vector<std::string>(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '#')),
                           xorigin, yorigin);
  }
  CInstance& place(std::int32_t object, double x, double y) { return create_instance_quietly(object, x, y); }
  // An instance of a new object with this sprite.
  CInstance& place_sprite(std::int32_t sprite, double x, double y) { return place(add_object(sprite), x, y); }
};

}  // namespace vx::test
