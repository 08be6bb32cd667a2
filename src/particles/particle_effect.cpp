/*
 * Turns an effect number, place, size and colour into ordinary particles. effect_create reads the
 * room and the measured speed; effect_create_in then sees to the two systems and the types, picks
 * the system and hands an RCall to the function for that kind. That function first rewrites its
 * type record for the size and speed factor, then creates particles and colours them. The system
 * and type indices are shared state kept between calls until effect_forget, which has to run when
 * the particle lists are emptied.
 */
#include "particles/particle_effect.h"

#include "library/random_generator.h"
#include "particles/particle_main.h"
#include "script/value.h"
#include "script/variable_builtin.h"
#include "world/room_main.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

// The values are the effect numbers callers pass. Ring to cloud must stay in one run, because
// sized_type counts from kRing, and the total has to match kEffectKinds.
enum : std::int32_t {
  kExplosion = 0,
  kRing,
  kEllipse,
  kFirework,
  kSmoke,
  kSmokeUp,
  kStar,
  kSpark,
  kFlare,
  kCloud,
  kRain,
  kSnow
};
enum : std::int32_t { kShapeLine = 3, kShapeStar = 4, kShapeRing = 6, kShapeFlare = 8, kShapeSpark = 9,
                      kShapeExplosion = 10, kShapeSnow = 13 };

// The table holds 6 explosion types, 9 kinds times 3 sizes, and 2 for the weather: 6 + 27 + 2 =
// 35.
struct REffects {
  std::int32_t below = -1, above = -1;
  // Doubles as the mark that the types have been created.
  std::int32_t first_type = -1;
  std::int32_t types[kEffectTypeCount] = {};
};

REffects& effects() {
  static REffects e;
  return e;
}

// The types in their order: explosion (A and B per size), then three per size for ring,
// ellipse, firework, smoke, rising smoke, star, spark, flare and cloud, then rain and snow.
std::int32_t explosion_type(int size, int second) { return effects().types[size * 2 + second]; }
// Large rising smoke is kind 5, size 2: 6 + (5 - 1) * 3 + 2 = 20. Meant for ring to cloud, whose
// last entry is 32, just before rain.
std::int32_t sized_type(std::int32_t kind, int size) { return effects().types[6 + (kind - kRing) * 3 + size]; }
std::int32_t rain_type() { return effects().types[33]; }
std::int32_t snow_type() { return effects().types[34]; }

// The chosen system's record and what a call configures.
struct RCall {
  RParticleSystem* system;
  double f;  // the speed factor
  double x, y;
  std::int32_t colour;
  double room_width, room_height;
};

// Lives are divided by the factor and speeds multiplied by it, so the reach stays the same: at
// 0.5, 10 steps at speed 6 become 20 steps at speed 3.
std::int32_t life(double steps, double f) { return round_int32(steps / f); }

void set_life(RParticleType& t, double min, double max, double f) {
  t.life_min = life(min, f);
  t.life_max = life(max, f);
}
// The type records live on between calls, so the wiggle is zeroed along with the rest. Fields that
// no setter touches keep their last values.
void set_size(RParticleType& t, double min, double max, double increment) {
  t.size_min = min;
  t.size_max = max;
  t.size_increment = increment;
  t.size_wiggle = 0;
}
void set_speed(RParticleType& t, double min, double max, double increment) {
  t.speed_min = min;
  t.speed_max = max;
  t.speed_increment = increment;
  t.speed_wiggle = 0;
}
void set_direction(RParticleType& t, double min, double max, double wiggle = 0) {
  t.direction_min = min;
  t.direction_max = max;
  t.direction_increment = 0;
  t.direction_wiggle = wiggle;
}
void set_orientation(RParticleType& t, double min, double max, bool relative) {
  t.orientation_min = min;
  t.orientation_max = max;
  t.orientation_increment = 0;
  t.orientation_wiggle = 0;
  t.orientation_relative = relative;
}
void set_alpha(RParticleType& t, double a1, double a2, double a3) {
  t.alpha1 = a1;
  t.alpha2 = a2;
  t.alpha3 = a3;
}
// Puts the middle value halfway: 0.6 to 0 gives 0.6, 0.3, 0.
void set_alpha2(RParticleType& t, double from, double to) { set_alpha(t, from, (from + to) / 2, to); }
// The sprite must be cleared, because drawing prefers an existing sprite to the shape.
void set_shape(RParticleType& t, std::int32_t shape) {
  t.shape = shape;
  t.sprite = -1;
}

// part_particles_create_color: the new particles take the colour.
void create_coloured(const RCall& c, double x, double y, std::int32_t type, std::int32_t number,
                     std::int32_t colour) {
  // New particles are appended, so those from the old count on are the ones just made. If the type
  // is missing, nothing is appended and the loop does not run.
  const std::int32_t first = c.system->particle_count;
  create_particles(*c.system, x, y, type, number);
  for (std::int32_t k = first; k < c.system->particle_count; ++k)
    c.system->particles[static_cast<std::size_t>(k)].colour = colour;
}

RParticleType* type_record(std::int32_t index) { return particle_type(index); }

// Columns of kA: size, growth, speed, speed change, shortest and longest life; of kB: size,
// growth, life. A row is one effect size.
void explosion(const RCall& c, int size) {
  static constexpr double kA[3][6] = {{0.1, 0.05, 2, -0.1, 10, 15}, {0.3, 0.1, 4, -0.18, 12, 17},
                                      {0.4, 0.2, 7, -0.2, 15, 20}};
  static constexpr double kB[3][3] = {{0.1, 0.1, 15}, {0.3, 0.2, 17}, {0.4, 0.4, 20}};
  const std::int32_t a = explosion_type(size, 0), b = explosion_type(size, 1);
  if (RParticleType* t = type_record(a)) {
    const double* v = kA[size];
    set_shape(*t, kShapeExplosion);
    set_size(*t, v[0], v[0], v[1] * c.f);
    set_speed(*t, v[2] * c.f, v[2] * c.f, v[3] * c.f);
    set_direction(*t, 0, 360);
    set_orientation(*t, 0, 360, false);
    set_alpha2(*t, 0.6, 0);
    set_life(*t, v[4], v[5], c.f);
  }
  if (RParticleType* t = type_record(b)) {
    const double* v = kB[size];
    set_shape(*t, kShapeExplosion);
    set_size(*t, v[0], v[0], v[1] * c.f);
    set_orientation(*t, 0, 360, false);
    set_alpha2(*t, 0.8, 0);
    set_life(*t, v[2], v[2], c.f);
  }
  // Twenty particles fly out in the chosen colour; the single one of the second type is black,
  // whatever colour was asked for.
  create_coloured(c, c.x, c.y, a, 20, c.colour);
  create_coloured(c, c.x, c.y, b, 1, 0);
}

void ring(const RCall& c, std::int32_t kind, int size) {
  static constexpr double kIncrement[2][3] = {{0.15, 0.25, 0.4}, {0.2, 0.35, 0.6}};
  static constexpr double kLife[3][2] = {{10, 12}, {13, 15}, {18, 20}};
  const std::int32_t type = sized_type(kind, size);
  if (RParticleType* t = type_record(type)) {
    set_shape(*t, kShapeRing);
    set_alpha2(*t, 1, 0);
    // The comparison picks row 0 for a ring and 1 for an ellipse. Growth times life does not
    // depend on the factor: a medium ring has 0.25 * 13 at factor 1 and 0.125 * 26 at 0.5.
    set_size(*t, 0, 0, kIncrement[kind == kEllipse][size] * c.f);
    set_life(*t, kLife[size][0], kLife[size][1], c.f);
    if (kind == kEllipse) {
      t->xscale = 1;
      t->yscale = 0.5;
    }
  }
  create_coloured(c, c.x, c.y, type, 1, c.colour);
}

void firework(const RCall& c, int size) {
  static constexpr double kSpeed[3] = {3, 6, 8}, kGravity[3] = {0.1, 0.15, 0.17};
  static constexpr double kLife[3][2] = {{15, 25}, {20, 30}, {30, 40}};
  static constexpr std::int32_t kCount[3] = {75, 150, 250};
  const std::int32_t type = sized_type(kFirework, 0);  // one type for every size
  if (RParticleType* t = type_record(type)) {
    set_shape(*t, kShapeFlare);
    set_size(*t, 0.1, 0.2, 0);
    set_direction(*t, 0, 360);
    set_alpha2(*t, 1, 0.4);
    set_speed(*t, 0.5 * c.f, kSpeed[size] * c.f, 0);
    set_life(*t, kLife[size][0], kLife[size][1], c.f);
    t->gravity_amount = kGravity[size] * c.f;
    t->gravity_direction = 270;
  }
  create_coloured(c, c.x, c.y, type, kCount[size], c.colour);
}

void smoke(const RCall& c, std::int32_t kind, int size) {
  static constexpr double kSize[3][2] = {{0.2, 0.4}, {0.4, 0.7}, {0.4, 1}};
  static constexpr double kLife[3] = {25, 30, 50};
  static constexpr std::int32_t kCount[3] = {6, 11, 16}, kSpread[3] = {5, 15, 30};
  static constexpr double kRising[3][2] = {{3, 4}, {5, 6}, {6, 7}};
  const std::int32_t type = sized_type(kind, size);
  if (RParticleType* t = type_record(type)) {
    set_shape(*t, kShapeExplosion);
    set_size(*t, kSize[size][0], kSize[size][1], -0.01 * c.f);
    set_alpha2(*t, 0.4, 0);
    set_life(*t, kLife[size], kLife[size], c.f);
    if (kind == kSmokeUp) {
      set_direction(*t, 90, 90);
      set_speed(*t, kRising[size][0] * c.f, kRising[size][1] * c.f, 0);
    }
  }
  const std::int32_t d = kSpread[size];
  for (std::int32_t k = 0; k < kCount[size]; ++k) {
    // Whole offsets from -d to d - 1, so -5 to 4 for small smoke. Both draws use the shared
    // generator, and swapping them would change the places.
    const double px = c.x - d + random_below(2 * d);
    const double py = c.y - d + random_below(2 * d);
    create_coloured(c, px, py, type, 1, c.colour);
  }
}

void star(const RCall& c, std::int32_t kind, int size) {
  static constexpr double kSize[3] = {0.4, 0.75, 1.2}, kIncrement[3] = {-0.02, -0.03, -0.04};
  static constexpr double kLife[3] = {20, 25, 30};
  const std::int32_t type = sized_type(kind, size);
  if (RParticleType* t = type_record(type)) {
    set_shape(*t, kind == kStar ? kShapeStar : kind == kSpark ? kShapeSpark : kShapeFlare);
    set_orientation(*t, 0, 360, false);
    const double max = kind == kStar && size == 0 ? 0.3 : kSize[size];
    set_size(*t, kSize[size], max, kIncrement[size] * c.f);
    set_life(*t, kLife[size], kLife[size], c.f);
  }
  create_coloured(c, c.x, c.y, type, 1, c.colour);
}

void cloud(const RCall& c, int size) {
  static constexpr double kSize[3] = {2, 4, 8};
  const std::int32_t type = sized_type(kCloud, size);
  if (RParticleType* t = type_record(type)) {
    set_shape(*t, kShapeExplosion);
    t->xscale = 1;
    t->yscale = 0.5;
    // Fades in from nothing to 0.3 and out again, so a cloud neither pops up nor cuts off.
    set_alpha(*t, 0, 0.3, 0);
    set_life(*t, 100, 100, c.f);
    set_size(*t, kSize[size], kSize[size], 0);
  }
  create_coloured(c, c.x, c.y, type, 1, c.colour);
}

void weather(const RCall& c, std::int32_t kind, int size) {
  const double w = c.room_width, h = c.room_height;
  const bool rain = kind == kRain;
  const std::int32_t type = rain ? rain_type() : snow_type();
  if (RParticleType* t = type_record(type)) {
    if (rain) {
      set_shape(*t, kShapeLine);
      set_size(*t, 0.2, 0.3, 0);
      set_orientation(*t, 0, 0, true);
      set_speed(*t, 7 * c.f, 7 * c.f, 0);
      set_direction(*t, 260, 260);
      set_alpha(*t, 0.4, 0.4, 0.4);
    } else {
      set_shape(*t, kShapeSnow);
      set_size(*t, 0.1, 0.25, 0);
      set_orientation(*t, 0, 360, false);
      set_speed(*t, 2.5 * c.f, 3 * c.f, 0);
      set_direction(*t, 240, 300, 20);
      set_alpha(*t, 0.6, 0.6, 0.6);
    }
    // Long enough to cross the room's height: at 480 high and factor 1, rain lives 96 steps at
    // speed 7, which is 672 pixels, and snow 240 steps at 2.5 or more, at least 600. The surplus
    // covers their slanted paths.
    const std::int32_t steps = round_int32(h * (rain ? 0.2 : 0.5) / c.f);
    t->life_min = t->life_max = steps;
  }
  static constexpr std::int32_t kRainCount[3] = {2, 5, 9}, kSnowCount[3] = {1, 3, 7};
  const std::int32_t count = rain ? kRainCount[size] : kSnowCount[size];
  for (std::int32_t k = 0; k < count; ++k) {
    // Rain at 260 degrees drifts left, so its start reaches a fifth beyond the right edge. Snow
    // can drift both ways and starts 60 further left: from -60 to 708 in a room 640 wide.
    const double px = random_fraction() * 1.2 * w - (rain ? 0 : 60);
    const double py = random_below(20);
    create_coloured(c, px, py, type, 1, c.colour);
  }
}

// Makes a missing effect system anew at its depth.
void ensure_system(std::int32_t& index, double depth) {
  if (particle_system(index)) return;
  index = particle_system_create();
  // Looked up after the creation, since adding to the list may move its records.
  particle_system(index)->depth = depth;
}

}  // namespace

double effect_speed_factor(double room_speed, double fps) {
  if (room_speed <= 30 || fps <= 30) return 1;
  // The room speed is used while the game keeps up within a factor of 1.2: 60 with 58 measured
  // gives 30 / 60 = 0.5. When it lags, the measured speed counts: 40 gives 30 / 40 = 0.75.
  return room_speed / fps < 1.2 ? 30 / room_speed : 30 / fps;
}

void effect_create(bool above, std::int32_t kind, double x, double y, std::int32_t size, std::int32_t colour) {
  REffectPlace place;
  if (const CRoomState* room = current_room()) {
    place.factor = effect_speed_factor(room->room.speed, variable_state().fps);
    place.room_width = room->room.width;
    place.room_height = room->room.height;
  }
  effect_create_in(place, above, kind, x, y, size, colour);
}

void effect_create_in(const REffectPlace& place, bool above, std::int32_t kind, double x, double y,
                      std::int32_t size, std::int32_t colour) {
  REffects& e = effects();
  ensure_system(e.below, kEffectBelowDepth);
  ensure_system(e.above, kEffectAboveDepth);
  if (e.first_type < 0) {
    for (std::int32_t& t : e.types) t = particle_type_create();
    e.first_type = e.types[0];
  }
  // Tested after the setup, so an unknown kind still creates the systems and types.
  if (kind < 0 || kind >= kEffectKinds) return;
  // The system pointer is taken once both systems exist, because making the second could move the
  // first.
  const RCall c{particle_system(above ? e.above : e.below), place.factor, x, y, colour, place.room_width,
                place.room_height};
  const int s = size == 0 ? 0 : size == 2 ? 2 : 1;
  switch (kind) {
    case kExplosion: explosion(c, s); break;
    case kRing:
    case kEllipse: ring(c, kind, s); break;
    case kFirework: firework(c, s); break;
    case kSmoke:
    case kSmokeUp: smoke(c, kind, s); break;
    case kStar:
    case kSpark:
    case kFlare: star(c, kind, s); break;
    case kCloud: cloud(c, s); break;
    default: weather(c, kind, s); break;
  }
}

// Zeroing the count is enough, as drawing and appending go by the count and not by the vector's
// size.
void effect_clear() {
  for (std::int32_t index : {effects().below, effects().above})
    if (RParticleSystem* s = particle_system(index)) s->particle_count = 0;
}

std::int32_t effect_system(bool above) { return above ? effects().above : effects().below; }

// Indices kept after the lists are emptied would name whatever records are created next.
void effect_forget() { effects() = REffects{}; }

}  // namespace vx
