// Game colours: red + green x 256 + blue x 65536. Making them from channels or from
// hue, saturation and value, reading the channels back, and mixing two.
#pragma once

#include <cstdint>

namespace vx {

// round(r) + round(g) x 256 + round(b) x 65536, nothing clamped.
double make_color_rgb(double r, double g, double b);
// Hue, saturation and value each in 0..255.
std::int32_t make_color_hsv(double h, double s, double v);
double color_get_red(double c);
double color_get_green(double c);
double color_get_blue(double c);
std::int32_t color_get_hue(double c);
std::int32_t color_get_saturation(double c);
std::int32_t color_get_value(double c);
// Per channel round((1 - amount) x c1 + amount x c2).
std::int32_t merge_color(std::int32_t c1, std::int32_t c2, double amount);

// The game colour of a 32-bit ARGB value, and back with an alpha byte.
std::int32_t argb_to_colour(std::uint32_t argb);

}  // namespace vx
