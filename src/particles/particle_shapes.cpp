#include "particles/particle_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "graphics/graphics_texture.h"
#include "particles/particle_types.h"

namespace vx {

namespace {

constexpr double kPi = std::numbers::pi;

struct RShapes {
  bool made = false;
  std::array<TBitmap32, kShapeCount> images;
  std::array<int, kShapeCount> textures;
};

RShapes& shapes() {
  static RShapes s = [] {
    RShapes r;
    r.textures.fill(-1);
    return r;
  }();
  return s;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth_edge(double distance_inside) { return clamp01(distance_inside + 0.5); }

// A fixed noise of the pixel grid in 0..1, the same on every run.
double noise(int x, int y, unsigned salt) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Noise smoothed over a coarse grid, for the billowing shapes.
double soft_noise(double x, double y, int cell, unsigned salt) {
  const double gx = x / cell, gy = y / cell;
  const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  const double fx = gx - ix, fy = gy - iy;
  const double a = noise(ix, iy, salt), b = noise(ix + 1, iy, salt);
  const double c = noise(ix, iy + 1, salt), d = noise(ix + 1, iy + 1, salt);
  const double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

// Distance from (x, y) to the segment from the centre along `angle` for `length`.
double distance_to_ray(double x, double y, double angle, double length) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double t = std::clamp(x * ux + y * uy, 0.0, length);
  return std::hypot(x - t * ux, y - t * uy);
}

// The brightness 0..1 of shape `shape` at offset (x, y) from the centre.
double brightness(std::int32_t shape, int px, int py) {
  const double x = px - 32, y = py - 32, r = std::hypot(x, y);
  switch (shape) {
    case 0:  // pixel
      return px == 32 && py == 32 ? 1 : 0;
    case 1:  // disk
      return smooth_edge(30 - r);
    case 2:  // square
      return std::max(std::fabs(x), std::fabs(y)) <= 29 ? 1 : 0;
    case 3:  // line: across, two pixels thick, fading at its ends
      return (py == 31 || py == 32) ? clamp01((31 - std::fabs(x)) / 4) : 0;
    case 4: {  // star: five points
      const double a = std::atan2(y, x) + kPi / 2;
      const double sector = std::fmod(std::fmod(a, 2 * kPi / 5) + 2 * kPi / 5, 2 * kPi / 5) - kPi / 5;
      const double reach = 12 + 18 * (1 - std::fabs(sector) / (kPi / 5));
      return smooth_edge(reach - r);
    }
    case 5:  // circle outline
      return smooth_edge(1.5 - std::fabs(r - 29));
    case 6:  // ring: a soft, thick band
      return std::exp(-std::pow((r - 22) / 5, 2));
    case 7:  // sphere, lit from the upper left
      if (r > 30) return 0;
      return smooth_edge(30 - r) * clamp01(0.25 + 0.75 * std::sqrt(1 - (r / 30) * (r / 30)) -
                                           0.25 * (x + y) / 60);
    case 8:  // flare: a glow with a faint cross
      return clamp01(std::pow(clamp01(1 - r / 31), 2) +
                     0.5 * clamp01(1 - r / 31) * std::max(std::exp(-x * x / 2), std::exp(-y * y / 2)));
    case 9: {  // spark: four thin rays and a bright core
      double rays = 0;
      for (int k = 0; k < 4; ++k)
        rays = std::max(rays, clamp01(1 - distance_to_ray(x, y, k * kPi / 2, 30) / 1.5) * clamp01(1 - r / 31));
      return clamp01(rays + std::pow(clamp01(1 - r / 8), 2));
    }
    case 10:  // explosion: a ragged, billowing ball
      return clamp01((1 - r / 30) * (0.6 + 0.8 * soft_noise(px, py, 8, 10)));
    case 11: {  // cloud: overlapping puffs
      static constexpr double puffs[][3] = {{-14, 4, 13}, {0, -6, 16}, {14, 3, 13}, {-4, 8, 12}, {8, 10, 11}};
      double v = 0;
      for (const auto& p : puffs) v = std::max(v, clamp01((p[2] - std::hypot(x - p[0], y - p[1])) / 6));
      return v * (0.8 + 0.2 * soft_noise(px, py, 6, 11));
    }
    case 12:  // smoke: a faint, uneven haze
      return clamp01(std::pow(clamp01(1 - r / 31), 1.5) * (0.3 + 0.7 * soft_noise(px, py, 10, 12)));
    case 13: {  // snowflake: six arms with side branches
      double v = 0;
      for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3;
        v = std::max(v, clamp01(1.5 - distance_to_ray(x, y, a, 28)));
        for (double at : {12.0, 20.0}) {
          const double bx = x - at * std::cos(a), by = y - at * std::sin(a);
          v = std::max(v, clamp01(1.2 - distance_to_ray(bx, by, a + kPi / 3, 7)));
          v = std::max(v, clamp01(1.2 - distance_to_ray(bx, by, a - kPi / 3, 7)));
        }
      }
      return v;
    }
    default:
      return 0;
  }
}

}  // namespace

void make_particle_shapes() {
  RShapes& s = shapes();
  if (s.made) return;
  for (std::int32_t shape = 0; shape < kShapeCount; ++shape) {
    TBitmap32& image = s.images[static_cast<std::size_t>(shape)];
    image = TBitmap32(kShapeSize, kShapeSize);
    for (int y = 0; y < kShapeSize; ++y)
      for (int x = 0; x < kShapeSize; ++x) {
        const auto alpha = static_cast<std::uint32_t>(std::lround(255 * clamp01(brightness(shape, x, y))));
        image.at(x, y) = make_pixel(255, 255, 255, alpha);
      }
  }
  s.made = true;
}

bool particle_shapes_made() { return shapes().made; }

const TBitmap32& particle_shape_image(std::int32_t shape) {
  static const TBitmap32 none;
  if (shape < 0 || shape >= kShapeCount) return none;
  return shapes().images[static_cast<std::size_t>(shape)];
}

bool particle_shape_draw_image(std::int32_t shape, RDrawImage* out) {
  RShapes& s = shapes();
  if (!s.made || shape < 0 || shape >= kShapeCount) return false;
  int& texture = s.textures[static_cast<std::size_t>(shape)];
  if (!texture_valid(texture)) texture = texture_create_from_bitmap(s.images[static_cast<std::size_t>(shape)]);
  out->texture = texture;
  out->width = kShapeSize;
  out->height = kShapeSize;
  out->xorigin = 32;
  out->yorigin = 32;
  return true;
}

void free_particle_shape_textures() {
  for (int& texture : shapes().textures) {
    if (texture >= 0) texture_free(texture);
    texture = -1;
  }
}

}  // namespace vx
