// Surfaces: textures that games draw into as render targets, read back, copy and
// save. They live in device memory, so a device reset drops them all.
#pragma once

#include <optional>
#include <string>

#include "graphics/bitmap32.h"

namespace vx {

// Frees every surface (device reset and release); drawing goes to the back buffer.
void surface_drop_all();
bool surface_valid(int id);
// The current target's surface number, -1 for the back buffer.
int surface_current_target();
// The surface's (x, y, w, h), cut to it, as a 32-bit image.
std::optional<TBitmap32> surface_read_part(int id, int x, int y, int w, int h);


// Built-in functions.
double surface_create(double w, double h);
void surface_free(double id);
double surface_exists(double id);
double surface_get_width(double id);
double surface_get_height(double id);
double surface_get_texture(double id);
double surface_set_target(double id);
void surface_reset_target();
void draw_surface(double id, double x, double y);
void draw_surface_ext(double id, double x, double y, double xscale, double yscale, double rot, double color,
                      double alpha);
void draw_surface_stretched(double id, double x, double y, double w, double h);
void draw_surface_stretched_ext(double id, double x, double y, double w, double h, double color, double alpha);
void draw_surface_part(double id, double left, double top, double width, double height, double x, double y);
void draw_surface_part_ext(double id, double left, double top, double width, double height, double x, double y,
                           double xscale, double yscale, double color, double alpha);
void draw_surface_general(double id, double left, double top, double width, double height, double x, double y,
                          double xscale, double yscale, double rot, double c1, double c2, double c3, double c4,
                          double alpha);
void draw_surface_tiled(double id, double x, double y);
void draw_surface_tiled_ext(double id, double x, double y, double xscale, double yscale, double color, double alpha);
void surface_save(double id, const std::string& fname);
void surface_save_part(double id, const std::string& fname, double x, double y, double w, double h);
double surface_getpixel(double id, double x, double y);
void surface_copy(double destination, double x, double y, double source);
void surface_copy_part(double destination, double x, double y, double source, double xs, double ys, double ws,
                       double hs);

}  // namespace vx
