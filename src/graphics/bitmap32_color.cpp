/*
 * Packs and unpacks game colours as plain numbers, with red in the lowest byte, green in the next
 * and blue in the third. The channel readers round their argument and divide it down; to_hsv
 * builds on them, and the hue, saturation and value readers rescale its result to 0..255. Nothing
 * is stored between calls, so the functions can be used in any order.
 */
#include "graphics/bitmap32_color.h"

#include <algorithm>
#include <cmath>

#include "script/value.h"

namespace vx {

namespace {

// Integer division and remainder truncate toward zero, as the channel rules expect.
std::int64_t rounded(double c) { return round_int64(c); }

struct Hsv {
  double hue = 0, saturation = 0, value = 0;  // hue in degrees, the others in 0..1
};

Hsv to_hsv(double c) {
  const double r = color_get_red(c) / 255, g = color_get_green(c) / 255, b = color_get_blue(c) / 255;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  Hsv out;
  out.value = max;
  out.saturation = max == 0 ? 0 : delta / max;
  // A grey has delta 0, so it keeps hue 0 and never reaches the divisions by delta.
  if (out.saturation != 0) {
    if (r == max)
      out.hue = (g - b) * 60 / delta;
    else if (g == max)
      out.hue = (b - r) * 60 / delta + 120;
    else
      out.hue = (r - g) * 60 / delta + 240;
    // Only the red branch can go below 0: red 255, green 0, blue 128 gives about -30, which
    // becomes 330.
    if (out.hue < 0) out.hue += 360;
  }
  return out;
}

// Truncates instead of rounding, so 0.999 gives 254 and only a full 1.0 reaches 255.
std::int32_t channel_byte(double channel) { return static_cast<std::int32_t>(std::trunc(channel * 255)); }

}  // namespace

double make_color_rgb(double r, double g, double b) {
  // A channel above 255 carries into the next one: a red of 256 reads back as red 0 and adds 1 to
  // green.
  return static_cast<double>(rounded(r) + rounded(g) * 256 + rounded(b) * 65536);
}

std::int32_t make_color_hsv(double h, double s, double v) {
  double hue = h * 360 / 255;
  // An input hue of 255 scales to the full circle, which is the same red as 0.
  if (hue == 360) hue = 0;
  const double sat = s / 255, val = v / 255;
  double red = val, green = val, blue = val;
  if (sat != 0) {
    const double sector = std::trunc(hue / 60);
    const double f = hue / 60 - sector;
    const double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    // With h = 85 and s = v = 255, hue is 120, sector 2 and f 0, so p and t are 0 and the result
    // is pure green, 65280.
    switch (static_cast<int>(sector)) {
      case 0: red = val; green = t; blue = p; break;
      case 1: red = q; green = val; blue = p; break;
      case 2: red = p; green = val; blue = t; break;
      case 3: red = p; green = q; blue = val; break;
      case 4: red = t; green = p; blue = val; break;
      default: red = val; green = p; blue = q; break;
    }
  }
  return channel_byte(red) + channel_byte(green) * 256 + channel_byte(blue) * 65536;
}

double color_get_red(double c) { return static_cast<double>(rounded(c) % 256); }
double color_get_green(double c) { return static_cast<double>((rounded(c) / 256) % 256); }
double color_get_blue(double c) { return static_cast<double>((rounded(c) / 65536) % 256); }

std::int32_t color_get_hue(double c) { return static_cast<std::int32_t>(std::trunc(to_hsv(c).hue * 255 / 360)); }
std::int32_t color_get_saturation(double c) { return channel_byte(to_hsv(c).saturation); }
std::int32_t color_get_value(double c) { return channel_byte(to_hsv(c).value); }

std::int32_t merge_color(std::int32_t c1, std::int32_t c2, double amount) {
  std::int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double a = (c1 >> shift) & 255, b = (c2 >> shift) & 255;
    // The mask keeps an out-of-range mix inside its own byte by wrapping: amount 2 between 0 and
    // 200 gives 400, stored as 144.
    out |= (static_cast<std::int32_t>(round_int64((1 - amount) * a + amount * b)) & 255) << shift;
  }
  return out;
}

// Swaps red and blue and drops alpha: 0xFF112233 becomes 0x332211.
std::int32_t argb_to_colour(std::uint32_t argb) {
  return static_cast<std::int32_t>(((argb >> 16) & 255) | (argb & 0xFF00) | (argb & 255) << 16);
}

}  // namespace vx
