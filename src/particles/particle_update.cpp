// One update of a particle system, phase by phase.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/bitmap32_color.h"
#include "particles/particle_main.h"
#include "script/value.h"

namespace vx {

namespace {

constexpr double kRadians = std::numbers::pi / 180;

// The particle's type record: a destroyed type's record keeps its defaults, so its
// particles go on moving with them.
const RParticleType& type_of(const RParticle& p) {
  static const RParticleType none;
  const auto& types = particle_types();
  // An index outside the table gets the default record too, so callers always have a type to read.
  return p.type >= 0 && static_cast<std::size_t>(p.type) < types.size() ? types[static_cast<std::size_t>(p.type)]
                                                                          : none;
}

// Removes the dead particles, keeping the order of the rest.
void compact(RParticleSystem& s) {
  std::int32_t kept = 0;
  for (std::int32_t k = 0; k < s.particle_count; ++k)
    if (s.particles[static_cast<std::size_t>(k)].alive) {
      // The survivors move down over the gaps, so alive entries at 0, 2 and 3 end at 0, 1 and 2.
      // Slots past the new count hold leftovers.
      if (kept != k) s.particles[static_cast<std::size_t>(kept)] = s.particles[static_cast<std::size_t>(k)];
      ++kept;
    }
  s.particle_count = kept;
}

void spawn(RParticleSystem& s, double x, double y, std::int32_t type, std::int32_t number) {
  if (number == 0) return;
  create_particles(s, x, y, type, particle_count_of(number));
}

// Only particles present at the start grow older; those spawned during the loop lie beyond that
// count and first age in the next update. With a life of 3, a particle survives two updates and
// dies in the third.
void age_particles(RParticleSystem& s) {
  const std::int32_t present = s.particle_count;
  for (std::int32_t k = 0; k < present; ++k) {
    // Spawning may grow the array: the particle is read anew after each spawn.
    RParticle& p = s.particles[static_cast<std::size_t>(k)];
    const RParticleType& t = type_of(p);
    const double x = p.x, y = p.y;
    if (++p.age >= p.life) {
      // The mark must come before the spawn, which may reallocate the array and leave this
      // reference dangling.
      p.alive = false;
      spawn(s, x, y, t.death_type, t.death_number);
    } else {
      spawn(s, x, y, t.step_type, t.step_number);
    }
  }
  // The dead keep their slots until the loop is over, so that the index still points at the right
  // particle.
  compact(s);
}

// Direction in [0, 360) of a velocity with the y axis pointing down.
double direction_of(double vx, double vy) {
  // Straight down gives 270, straight up 90, and no motion at all 0.
  if (vx == 0) return vy > 0 ? 270 : vy == 0 ? 0 : 90;
  // Negating vy turns screen coordinates into anticlockwise angles: a velocity of (1, 1) gives
  // -45, then 315.
  double d = std::atan2(-vy, vx) / kRadians;
  if (d < 0) d += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
  if (d >= 360) d -= 360;
  return d;
}

void move_particles(RParticleSystem& s) {
  // One live attractor is enough to send every particle through the vector path below.
  bool attractors = false;
  for (const RParticleAttractor& a : s.attractors) attractors |= a.exists;
  // The gravity of the last type seen: particles of one type usually follow one another.
  const RParticleType* gravity_type = nullptr;
  double gravity_x = 0, gravity_y = 0;
  for (std::int32_t k = 0; k < s.particle_count; ++k) {
    RParticle& p = s.particles[static_cast<std::size_t>(k)];
    const RParticleType& t = type_of(p);
    if (&t != gravity_type) {
      gravity_type = &t;
      gravity_x = t.gravity_amount * std::cos(t.gravity_direction * kRadians);
      // The sign follows the downward y axis: a gravity direction of 270 gives a positive y, so
      // particles fall.
      gravity_y = -t.gravity_amount * std::sin(t.gravity_direction * kRadians);
    }
    // Deflectors mirror the step around this position, so it must be saved before the particle
    // moves.
    p.previous_x = p.x;
    p.previous_y = p.y;
    p.speed += t.speed_increment;
    if (p.speed < 0) p.speed = 0;
    p.direction += t.direction_increment;
    p.orientation += t.orientation_increment;
    double shift_x = 0, shift_y = 0;  // non-additive attractors move this step only
    // Without gravity or attractors the speed and direction stay as they are, and the direction
    // may run outside 0..360. Otherwise both are rebuilt from the velocity vector.
    if (t.gravity_amount != 0 || attractors) {
      double vx = p.speed * std::cos(p.direction * kRadians), vy = -p.speed * std::sin(p.direction * kRadians);
      vx += gravity_x;
      vy += gravity_y;
      for (const RParticleAttractor& a : s.attractors) {
        if (!a.exists) continue;
        const double dx = a.x - p.x, dy = a.y - p.y, d = std::hypot(dx, dy);
        // A particle exactly on the attractor has no direction to be pulled in, and dividing by d
        // would fail.
        if (!(d <= a.distance) || d == 0 || a.force == 0 || a.distance == 0) continue;
        double fx = a.force * dx / d, fy = a.force * dy / d;
        if (a.kind == kForceLinear || a.kind == kForceQuadratic) {
          // The pull fades to nothing at the rim. With a distance of 100 and a particle 25 away,
          // the factor is 0.75 for linear and 0.5625 for quadratic; a constant force stays whole
          // up to the rim.
          double f = (a.distance - d) / a.distance;
          if (a.kind == kForceQuadratic) f *= f;
          fx *= f;
          fy *= f;
        }
        // An additive pull enters the stored speed and direction, so it builds up from step to
        // step.
        if (a.additive) {
          vx += fx;
          vy += fy;
        } else {
          shift_x += fx;
          shift_y += fy;
        }
      }
      p.direction = direction_of(vx, vy);
      p.speed = std::hypot(vx, vy);
    }
    // The wiggles bend only this step's movement; they are not written back to the particle.
    const double speed = p.speed + particle_wiggle(p, 20, 4) * t.speed_wiggle;
    const double direction = (p.direction + particle_wiggle(p, 24, 3) * t.direction_wiggle) * kRadians;
    p.x += speed * std::cos(direction) + shift_x;
    p.y += -speed * std::sin(direction) + shift_y;
  }
}

bool inside_box(const RParticle& p, double xmin, double xmax, double ymin, double ymax) {
  return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
}

// Inside a non-empty region and within its shape (a rectangle for any other shape).
bool inside_shape(const RParticle& p, double xmin, double xmax, double ymin, double ymax, std::int32_t shape) {
  if (!inside_box(p, xmin, xmax, ymin, ymax)) return false;
  // The offset from the centre is scaled to -1..1: x = 175 in 100..200 gives 0.5. Callers have
  // already ruled out empty regions, so the width is not zero. The point (0.8, 0.5) lies inside
  // the ellipse (0.89) but outside the diamond (1.3).
  const double nx = 2 * (p.x - (xmin + xmax) / 2) / (xmax - xmin);
  const double ny = 2 * (p.y - (ymin + ymax) / 2) / (ymax - ymin);
  if (shape == kRegionEllipse) return nx * nx + ny * ny <= 1;
  if (shape == kRegionDiamond) return std::fabs(nx) + std::fabs(ny) <= 1;
  return true;
}

void deflect_particles(RParticleSystem& s) {
  for (const RParticleDeflector& d : s.deflectors) {
    if (!d.exists || !(d.xmin < d.xmax) || !(d.ymin < d.ymax)) continue;
    for (std::int32_t k = 0; k < s.particle_count; ++k) {
      RParticle& p = s.particles[static_cast<std::size_t>(k)];
      if (!inside_box(p, d.xmin, d.xmax, d.ymin, d.ymax)) continue;
      if (d.kind == kDeflectHorizontal) {
        // Mirrors left and right: 30 becomes 150, while 270 becomes -90 and then 270 again.
        p.direction = 180 - p.direction;
        if (p.direction < 0) p.direction += 360;
        p.x = p.previous_x - (p.x - p.previous_x);
      } else {
        p.direction = 360 - p.direction;
        // The step is taken the other way from where it began: from 50 to 54 becomes 46. A later
        // deflector tests this new position.
        p.y = p.previous_y - (p.y - p.previous_y);
      }
      p.speed -= d.friction;
      if (p.speed < 0) p.speed = 0;
    }
  }
}

// Changers run in list order, so a particle changed by one can be changed again by a later one
// that looks for its new type.
void change_particles(RParticleSystem& s) {
  for (const RParticleChanger& c : s.changers) {
    if (!c.exists || !(c.xmin < c.xmax) || !(c.ymin < c.ymax)) continue;
    // Without the new type there is nothing to change into; the particle stays as it is.
    const RParticleType* target = particle_type(c.type2);
    if (!target) continue;
    for (std::int32_t k = 0; k < s.particle_count; ++k) {
      RParticle& p = s.particles[static_cast<std::size_t>(k)];
      if (p.type != c.type1 || !inside_shape(p, c.xmin, c.xmax, c.ymin, c.ymax, c.shape)) continue;
      const RParticle fresh = make_particle(*target, c.type2, p.x, p.y);
      if (c.kind == kChangeAll) {
        // The whole record is replaced, age and life included; the partial kinds below keep both.
        p = fresh;
        continue;
      }
      if (c.kind == kChangeShape) {
        p.orientation = fresh.orientation;
        p.colour = fresh.colour;
        p.alpha = fresh.alpha;
        p.size = fresh.size;
        p.start_image = fresh.start_image;
      } else if (c.kind == kChangeMotion) {
        p.speed = fresh.speed;
        p.direction = fresh.direction;
      }
      p.type = c.type2;
    }
  }
}

// Removal happens once, after all destroyers have marked their particles. Unlike a death by age,
// it spawns nothing.
void destroy_particles(RParticleSystem& s) {
  bool any = false;
  for (const RParticleDestroyer& d : s.destroyers) {
    if (!d.exists || !(d.xmin < d.xmax) || !(d.ymin < d.ymax)) continue;
    for (std::int32_t k = 0; k < s.particle_count; ++k) {
      RParticle& p = s.particles[static_cast<std::size_t>(k)];
      if (p.alive && inside_shape(p, d.xmin, d.xmax, d.ymin, d.ymax, d.shape)) p.alive = false, any = true;
    }
  }
  if (any) compact(s);
}

void change_looks(RParticleSystem& s) {
  for (std::int32_t k = 0; k < s.particle_count; ++k) {
    RParticle& p = s.particles[static_cast<std::size_t>(k)];
    const RParticleType& t = type_of(p);
    p.size += t.size_increment;
    if (p.size < 0) p.size = 0;
    // A particle spawned this step may have a life below 1: it counts as at its end.
    const double part = p.life < 1 ? 1 : static_cast<double>(p.age) / p.life;
    if (t.colour_mode == kColourTwo) {
      p.colour = merge_color(round_int32(t.colour[0]), round_int32(t.colour[1]), std::min(part, 1.0));
    } else if (t.colour_mode == kColourThree) {
      // The life is split in two halves: at a quarter of it f is 0.5, midway between the first two
      // colours; at three quarters f - 1 is 0.5, midway between the last two.
      const double f = std::min(2 * part, 2.0);
      p.colour = f < 1 ? merge_color(round_int32(t.colour[0]), round_int32(t.colour[1]), f)
                       : merge_color(round_int32(t.colour[1]), round_int32(t.colour[2]), f - 1);
    }
    const double f = p.life < 1 ? 1 : 2.0 * p.age / p.life;
    // Alpha blends over the same halves, whatever the colour mode: at age 75 of 100, f is 1.5 and
    // alpha is the mean of alpha2 and alpha3.
    p.alpha = f >= 1 ? (2 - f) * t.alpha2 + (f - 1) * t.alpha3 : (1 - f) * t.alpha1 + f * t.alpha2;
  }
}

void stream_emitters(RParticleSystem& s) {
  // A burst never adds emitters, so the list stays as it is during the loop.
  for (std::size_t i = 0; i < s.emitters.size(); ++i) {
    const RParticleEmitter& e = s.emitters[i];
    if (e.exists && e.stream_number != 0)
      emitter_burst(s, static_cast<std::int32_t>(i), e.stream_type, e.stream_number);
  }
}

}  // namespace

// The order matters. Particles spawned by ageing still move in this update, while streamed ones
// wait for the next. Deflectors need the previous positions that moving records, and destroyers
// test the places particles hold after bouncing.
void update_particle_system(RParticleSystem& s) {
  age_particles(s);
  move_particles(s);
  if (!s.deflectors.empty()) deflect_particles(s);
  if (!s.changers.empty()) change_particles(s);
  if (!s.destroyers.empty()) destroy_particles(s);
  change_looks(s);
  stream_emitters(s);
}

}  // namespace vx
