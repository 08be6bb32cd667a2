// Sprites and backgrounds drawn in all their forms: plain, transformed, stretched,
// part, general and tiled. Each form is one textured quad (or a grid of them) of
// the texture functions; the current drawing colour and alpha are not used.
#pragma once

#include <cstdint>

namespace vx {

// What the forms need of an image: its texture, size and origin.
struct RDrawImage {
  int texture = -1;
  int width = 0, height = 0;
  double xorigin = 0, yorigin = 0;
};

// Image `subimg` of the sprite (a negative subimg means floor(current_image); taken
// modulo the image count); false after "Trying to draw non-existing sprite.".
bool sprite_draw_image(int sprite, double subimg, double current_image, RDrawImage* out);
// False after "Trying to draw non-existing background.".
bool background_draw_image(int background, RDrawImage* out);

// The room's area, where the tiled forms tile (the region before a room exists): the
// room module installs the room's size.
void tile_area_size(int* width, int* height);
void set_tile_area_hook(void (*room_size)(int* width, int* height));

// Angles in degrees; colours are game colours.
void image_draw(const RDrawImage& image, double x, double y);
void image_draw_ext(const RDrawImage& image, double x, double y, double xscale, double yscale, double rot,
                    std::int32_t colour, double alpha);
void image_draw_stretched_ext(const RDrawImage& image, double x, double y, double w, double h, std::int32_t colour,
                              double alpha);
void image_draw_part_ext(const RDrawImage& image, double left, double top, double width, double height, double x,
                         double y, double xscale, double yscale, std::int32_t colour, double alpha);
void image_draw_general(const RDrawImage& image, double left, double top, double width, double height, double x,
                        double y, double xscale, double yscale, double rot, const std::int32_t colours[4],
                        double alpha);
void image_draw_tiled_ext(const RDrawImage& image, double x, double y, double xscale, double yscale,
                          std::int32_t colour, double alpha);

}  // namespace vx
