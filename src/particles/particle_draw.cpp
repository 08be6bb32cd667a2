// Drawing a particle system: each particle as a transformed sprite image.
#include <cmath>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_draw.h"
#include "graphics/graphics_draw_image.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_texture.h"
#include "particles/particle_main.h"
#include "particles/particle_shapes.h"

namespace vx {

namespace {

constexpr double kBlendNormal = 0, kBlendAdditive = 1;

// A particle keeps just its type's index. An index past the list gets default values, and a
// destroyed type its reset record, so older particles can still be read.
const RParticleType& type_of(const RParticle& p) {
  static const RParticleType none;
  const auto& types = particle_types();
  return p.type >= 0 && static_cast<std::size_t>(p.type) < types.size() ? types[static_cast<std::size_t>(p.type)]
                                                                          : none;
}

}  // namespace

bool particle_draw_of(const RParticleSystem& system, const RParticle& p, RParticleDraw* out) {
  // Also keeps the division by life below from meeting zero.
  if (p.life < 1) return false;
  const RParticleType& t = type_of(p);
  int images = 1;
  // An existing sprite wins over the shape; without one, the shape is drawn instead.
  if (const CSprite* sprite = sprite_list().get(t.sprite)) {
    out->sprite = t.sprite;
    images = sprite->image_count();
  } else {
    if (t.shape < 0 || t.shape >= kShapeCount) return false;
    out->sprite = -1;
    out->shape = t.shape;
  }
  if (images < 1) return false;
  // Stretched animation spreads the images over the life: 8 images at age 10 of 40 give an offset
  // of 2. Otherwise the image advances with the age and may pass the count.
  if (!t.animate)
    out->image = p.start_image;
  else if (t.stretch)
    out->image = p.start_image + std::floor(static_cast<double>(images) * p.age / p.life);
  else
    out->image = static_cast<double>(p.start_image) + p.age;
  // The angle and size wiggles use different phase factors, 2 and 1, so the two need not swing
  // together.
  out->angle = p.orientation + (t.orientation_relative ? p.direction : 0) +
               particle_wiggle(p, 16, 2) * t.orientation_wiggle;
  const double size = p.size + particle_wiggle(p, 16, 1) * t.size_wiggle;
  out->x = p.x + system.x;
  out->y = p.y + system.y;
  out->xscale = t.xscale * size;
  out->yscale = t.yscale * size;
  out->colour = p.colour;
  out->alpha = p.alpha;
  out->additive = t.additive;
  return true;
}

void draw_particle_system(const RParticleSystem& system) {
  RRenderStates& states = d3d_state().states;
  // Read before the next call changes it, so that the caller's setting can be put back at the end.
  const bool interpolation = states.interpolation;
  texture_set_interpolation(1);
  for_each_particle_drawn(system, [](const RParticleDraw& d) {
    RDrawImage image;
    if (d.sprite >= 0) {
      if (!sprite_draw_image(d.sprite, d.image, 0, &image)) return;
    } else if (!particle_shape_draw_image(d.shape, &image)) {
      return;
    }
    // Switched around single particles, since one system can mix additive and normal types.
    if (d.additive) draw_set_blend_mode(kBlendAdditive);
    image_draw_ext(image, d.x, d.y, d.xscale, d.yscale, d.angle, d.colour, d.alpha);
    if (d.additive) draw_set_blend_mode(kBlendNormal);
  });
  texture_set_interpolation(interpolation ? 1 : 0);
}

}  // namespace vx
