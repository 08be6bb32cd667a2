// Ready-made effects (explosion, ring, ellipse, firework, smoke, rising smoke, star,
// spark, flare, cloud, rain, snow) in three sizes and any colour: plain particles of a
// fixed set of types, configured anew on every call, in one system far behind
// everything and one far in front.
#pragma once

#include <cstdint>

namespace vx {

enum : std::int32_t { kEffectKinds = 12, kEffectTypeCount = 35 };
constexpr double kEffectBelowDepth = 100000, kEffectAboveDepth = -100000;

// Creates the effect in the system below (above = false) or above; makes the systems
// and types first when needed. `size` 0 small, 2 large, anything else medium. Takes the
// speed factor and the room's size from the current room and the measured speed.
void effect_create(bool above, std::int32_t kind, double x, double y, std::int32_t size, std::int32_t colour);
// The same with a given speed factor and room size.
struct REffectPlace {
  double factor = 1;
  double room_width = 0, room_height = 0;
};
void effect_create_in(const REffectPlace& place, bool above, std::int32_t kind, double x, double y,
                      std::int32_t size, std::int32_t colour);
// Removes every particle of both effect systems (nothing for a system not made yet).
void effect_clear();

// The speed factor: effects keep their duration and reach above 30 steps per second.
double effect_speed_factor(double room_speed, double fps);

// The two systems (-1 until made).
std::int32_t effect_system(bool above);
// Forgets the systems and types (when every particle type and system is forgotten).
void effect_forget();

}  // namespace vx
