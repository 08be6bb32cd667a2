// Preparation of loaded images (transparent background, smoothed edges, colour fill of
// transparent pixels) and the alpha transfer between images.
#pragma once

#include "graphics/bitmap32.h"

namespace vx {

// The bottom-left pixel's colour becomes transparent (colour kept, alpha 0).
void remove_background(TBitmap32& image);
// Pixels next to transparent ones lose 32 of alpha, in place, row by row.
void smooth_edges(TBitmap32& image);
// Transparent pixels take the colour of an opaque neighbour (left, right, above, below)
// so that linear filtering does not blend in a foreign colour at the edges.
void fill_transparent_colours(TBitmap32& image);
// The three steps as the loaders apply them: the fill whenever the background is removed.
void prepare_image(TBitmap32& image, bool remove_back, bool smooth);
// alpha = alpha x (red + green + blue) div 765 of the source pixel, over the common area.
void set_alpha_from(TBitmap32& image, const TBitmap32& source);

}  // namespace vx
