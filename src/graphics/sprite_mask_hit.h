// The per-pixel mask tests beneath the collision and position tests. Each takes the
// mask chosen by the caller and the instance's transform; only the room pixels inside
// the instance's bounding box (and the other shape) are visited.
#pragma once

#include "graphics/sprite_mask.h"

namespace vx {

// Where an instance puts its mask: position rounded to integers, scales, angle in
// degrees (counter-clockwise on screen), the sprite's origin and the instance's
// bounding box in room pixels (inclusive).
struct RMaskTransform {
  int x = 0;
  int y = 0;
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
  int xorigin = 0;
  int yorigin = 0;
  int bbox_left = 0;
  int bbox_top = 0;
  int bbox_right = -1;
  int bbox_bottom = -1;
};

// Some room pixel in both boxes hits both masks.
bool mask_overlap(const TMask& a, const RMaskTransform& ta, const TMask& b, const RMaskTransform& tb);
// The point hits the mask (the caller has checked that it lies in the box).
bool mask_point(const TMask& mask, const RMaskTransform& t, int px, int py);
// Some pixel of the rectangle (x1 <= x2, y1 <= y2, inclusive) inside the box hits the mask.
bool mask_rectangle(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2);
// As the rectangle, counting only pixels of the ellipse inscribed in it.
bool mask_ellipse(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2);
// Some point of the segment, walked along its longer axis, hits the mask.
bool mask_line(const TMask& mask, const RMaskTransform& t, int x1, int y1, int x2, int y2);

}  // namespace vx
