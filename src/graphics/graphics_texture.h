// The texture list: every image the runner draws lives in a numbered texture of
// the device. Uploading 32-bit images, and drawing textured quads (plain,
// transformed, part, general with four corner colours, tiled).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/bitmap32.h"
#include "platform/device3d.h"

namespace vx {

struct RTexture {
  TextureHandle texture = 0;
  int image_width = 0, image_height = 0;
  int texture_width = 0, texture_height = 0;  // as created; at least the image size
  bool exists = false;
};

// A game colour (red in the low byte) with an alpha in 0..1 as a vertex colour.
std::uint32_t vertex_colour(int colour, double alpha);

// The list; freed entries are reused, so numbers stay small.
const std::vector<RTexture>& texture_list();
void texture_list_clear();

// -1 on failure.
int texture_create(int width, int height, bool render_target);
// Uploads image width x height pixels (top row first; bytes blue, green, red,
// alpha), repeating the last column and row into the padding where there is room.
bool texture_fill(int id, const std::uint32_t* pixels);
int texture_create_from_pixels(int width, int height, const std::uint32_t* pixels);
int texture_create_from_bitmap(const TBitmap32& bitmap);
// One byte of alpha per pixel, every pixel white (glyph sheets).
int texture_create_from_alpha(int width, int height, const std::uint8_t* alpha);
void texture_free(int id);
bool texture_valid(int id);
const RTexture* texture_get(int id);
// Image size / texture size; 1.0 for an invalid number.
double texture_width_fraction(int id);
double texture_height_fraction(int id);

// Quads (angles in radians; a positive angle turns counter-clockwise on screen).
void texture_draw(int id, double x, double y);
void texture_draw_transformed(int id, int colour, double alpha, double x, double y, double xscale, double yscale,
                              double angle, double xorigin, double yorigin);
void texture_draw_part(int id, int colour, double alpha, double left, double top, double width, double height,
                       double x, double y, double xscale, double yscale, double angle);
void texture_draw_general(int id, const int colours[4], double alpha, double left, double top, double width,
                          double height, double x, double y, double xscale, double yscale, double angle);
struct RTileArea {
  double left = 0, top = 0, width = 0, height = 0;
};
void texture_draw_tiled(int id, int colour, double alpha, double x, double y, double xscale, double yscale,
                        double xorigin, double yorigin, bool hrepeat, bool vrepeat, const RTileArea& area);

// Built-in functions.
double texture_exists(double id);
double texture_get_width(double id);
double texture_get_height(double id);
void texture_set_interpolation(double linear);
void texture_set_blending(double blend);
void texture_set_repeat(double repeat);
void texture_preload(double id);
void texture_set_priority(double id, double priority);

}  // namespace vx
