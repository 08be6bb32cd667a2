// The 14 built-in particle shapes: white 64 x 64 images whose alpha is the brightness
// of a drawn greyscale mask, with their origin at (32, 32). Made once per run, when the
// first particle system is created; their textures are made when first drawn.
#pragma once

#include <cstdint>

#include "graphics/bitmap32.h"
#include "graphics/graphics_draw_image.h"

namespace vx {

constexpr int kShapeSize = 64;

void make_particle_shapes();
bool particle_shapes_made();
// The image of shape 0..13 (empty before the shapes are made or for another shape).
const TBitmap32& particle_shape_image(std::int32_t shape);
// The shape's image for drawing; false for a shape outside 0..13 or before they are made.
bool particle_shape_draw_image(std::int32_t shape, RDrawImage* out);
void free_particle_shape_textures();

}  // namespace vx
