/*
 * Draws two-colour gradients into a new image with a few software shapes. make_gradient fills the
 * image with the first colour, then walks the steps of the chosen kind, mixing a colour with
 * gradient_merge and painting a line, rectangle or ellipse in it. Later shapes paint over earlier
 * ones, so nested kinds must run from the largest shape to the smallest. The shape routines skip
 * whatever lies off the canvas, and the gradient loops rely on that by passing coordinates beyond
 * its edges.
 */
#include "graphics/bitmap32_gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx {

std::int32_t gradient_merge(std::int32_t colour1, std::int32_t colour2, double amount) {
  std::int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (colour1 >> shift) & 0xff, b = (colour2 >> shift) & 0xff;
    const auto channel = static_cast<std::int32_t>(std::nearbyint((1 - amount) * a + amount * b));
    // Clamping after rounding stops an amount outside 0..1 from spilling into the neighbouring
    // channel.
    out |= std::clamp(channel, 0, 255) << shift;
  }
  return out;
}

// Bresenham's line for every direction: dy is held negative so that one error term serves both
// axes, and a single pass may step along both. Equal start and end points draw nothing.
void canvas_line(TBitmap32& canvas, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {  // the end point is not drawn
    // Points outside are skipped but the walk goes on, because a line that starts above the
    // canvas, as in kind 6, can still enter it.
    if (x0 >= 0 && y0 >= 0 && x0 < canvas.width && y0 < canvas.height) canvas.at(x0, y0) = pixel;
    // Taken once before either update, so that both tests judge the same error.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void canvas_fill_rect(TBitmap32& canvas, int left, int top, int right, int bottom, std::uint32_t pixel) {
  const int x0 = std::max(left, 0), x1 = std::min(right, canvas.width);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, canvas.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) canvas.at(x, y) = pixel;
}

void canvas_fill_ellipse(TBitmap32& canvas, int left, int top, int right, int bottom, std::uint32_t pixel) {
  const double cx = (left + right) / 2.0, rx = (right - left) / 2.0;
  const double cy = (top + bottom) / 2.0, ry = (bottom - top) / 2.0;
  // An empty or inverted box has no positive radius; leaving here also avoids dividing by zero
  // below.
  if (!(rx > 0 && ry > 0)) return;
  const int x0 = std::max(left, 0), x1 = std::min(right, canvas.width);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, canvas.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Tests the pixel's centre. In a 4 by 4 box the corner pixel gives 0.5625 + 0.5625 = 1.125
      // and stays out, while its neighbour gives 0.625 and is painted.
      const double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
      if (ex * ex + ey * ey <= 1) canvas.at(x, y) = pixel;
    }
}

TBitmap32 make_gradient(int w, int h, std::int32_t colour1, std::int32_t colour2, int kind) {
  TBitmap32 canvas;
  canvas.fill(w, h, colour1);
  if (canvas.empty()) return canvas;
  const auto m = [&](double t) { return colour_to_pixel(gradient_merge(colour1, colour2, t)); };
  // A step count of 0 (an image one pixel wide or high) draws its one shape in colour 1.
  const auto fraction = [](int i, int k) { return k > 0 ? static_cast<double>(i) / k : 0.0; };
  switch (kind) {
    case 0:
      // The line ends at row h, which is not drawn, so rows 0 to h - 1 are covered. The fraction
      // stops short of 1: with w = 100 the last column gets 0.99.
      for (int x = 0; x < w; ++x) canvas_line(canvas, x, 0, x, h, m(fraction(x, w)));
      break;
    case 1:
      for (int y = 0; y < h; ++y) canvas_line(canvas, 0, y, w, y, m(fraction(y, h)));
      break;
    case 2:
    case 3: {
      // Each step moves the box in by one pixel on all sides. For a 4 by 4 image k is 2: step 1
      // paints 1..3 with the half mix, and step 2 has an empty box.
      const int k = std::min(w, h) / 2;
      for (int i = 0; i <= k; ++i) {
        if (kind == 2)
          canvas_fill_rect(canvas, i, i, w - i, h - i, m(fraction(i, k)));
        else
          canvas_fill_ellipse(canvas, i, i, w - i, h - i, m(fraction(i, k)));
      }
      break;
    }
    case 4: {
      const int k = w / 2;
      for (int i = 0; i <= k; ++i) {
        canvas_line(canvas, i, 0, i, h, m(fraction(i, k)));
        // At i = 0 this mirrored line lies on column w, outside the canvas, and paints nothing.
        canvas_line(canvas, w - i, 0, w - i, h, m(fraction(i, k)));
      }
      break;
    }
    case 5: {
      const int k = h / 2;
      for (int i = 0; i <= k; ++i) {
        canvas_line(canvas, 0, i, w, i, m(fraction(i, k)));
        canvas_line(canvas, 0, h - i, w, h - i, m(fraction(i, k)));
      }
      break;
    }
    case 6:
      // Step 0 draws the main diagonal in colour 1; later steps shift one line down and one up,
      // towards colour 2 at the bottom-left and top-right corners.
      for (int i = 0; i <= h; ++i) {
        canvas_line(canvas, 0, i, w, i + h, m(fraction(i, h)));
        canvas_line(canvas, 0, -i, w, h - i, m(fraction(i, h)));
      }
      break;
    case 7:
      // The same scheme mirrored: it starts on the diagonal from bottom left to top right and
      // moves out to the other two corners.
      for (int i = 0; i <= h; ++i) {
        canvas_line(canvas, 0, i + h, w, i, m(fraction(i, h)));
        canvas_line(canvas, 0, h - i, w, -i, m(fraction(i, h)));
      }
      break;
    case 8:
    case 9:
    case 10:
    case 11: {
      const int k = std::min(w, h);
      const int cx = (kind == 9 || kind == 11) ? w : 0;
      const int cy = (kind == 10 || kind == 11) ? h : 0;
      // The discs shrink around the corner (cx, cy). The colours are passed in swapped order, so
      // the largest disc has fraction 1 and gets colour 1, which joins the fill outside it without
      // a visible edge.
      for (int r = k; r >= 1; --r)
        canvas_fill_ellipse(canvas, cx - r, cy - r, cx + r, cy + r,
                            colour_to_pixel(gradient_merge(colour2, colour1, fraction(r, k))));
      break;
    }
    default:
      break;
  }
  return canvas;
}

}  // namespace vx
