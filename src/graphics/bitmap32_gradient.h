// Gradient images for backgrounds, drawn with a small rasteriser that gives the
// pixels of the platform canvas: one-pixel lines without their end point, and filled
// rectangles and ellipses covering their box without its right column and bottom row.
#pragma once

#include <cstdint>

#include "graphics/bitmap32.h"

namespace vx {

// Per channel round((1 - amount) x channel1 + amount x channel2) of two game colours.
std::int32_t gradient_merge(std::int32_t colour1, std::int32_t colour2, double amount);

void canvas_line(TBitmap32& canvas, int x0, int y0, int x1, int y1, std::uint32_t pixel);
void canvas_fill_rect(TBitmap32& canvas, int left, int top, int right, int bottom, std::uint32_t pixel);
void canvas_fill_ellipse(TBitmap32& canvas, int left, int top, int right, int bottom, std::uint32_t pixel);

// Kinds 0 horizontal, 1 vertical, 2 rectangle, 3 ellipse, 4 double horizontal,
// 5 double vertical, 6 diagonal, 7 other diagonal, 8 to 11 corners (top-left,
// top-right, bottom-left, bottom-right); any other kind gives the plain colour 1.
TBitmap32 make_gradient(int w, int h, std::int32_t colour1, std::int32_t colour2, int kind);

}  // namespace vx
