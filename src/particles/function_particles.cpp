/*
 * Exposes particle types, systems, particles and effects to scripts as built-in functions. Nearly
 * all of them take an index as their first argument, turn it into a pointer through type_arg or
 * system_arg, and do nothing when that gives null. Type functions only store values in the type,
 * with shared helpers for ranges, colours and alphas. Creating, updating and drawing are handed on
 * to the particle engine. register_particle_functions ties each script name to its function and
 * argument count, and has to run before scripts can use them.
 */
#include "particles/function_particles.h"

#include "particles/particle_effect.h"
#include "particles/particle_main.h"
#include "script/function_table.h"

namespace vx {

namespace {

// Both lookups read args[0], so a function using them must keep its index as the first argument.
// Null stands for an index that names nothing.
RParticleType* type_arg(const RValue* args) { return particle_type(int_argument(args[0])); }
RParticleSystem* system_arg(const RValue* args) { return particle_system(int_argument(args[0])); }

// --- types ---

VX_BUILTIN(f_part_type_create) { result.set_real(particle_type_create()); }
VX_BUILTIN(f_part_type_destroy) { particle_type_destroy(int_argument(args[0])); }
VX_BUILTIN(f_part_type_exists) { result.set_real(type_arg(args) != nullptr); }
VX_BUILTIN(f_part_type_clear) {
  if (RParticleType* t = type_arg(args)) {
    *t = RParticleType{};
    // The assignment above replaces every field, this flag included, so it is set again to keep
    // the index in use.
    t->exists = true;
  }
}

VX_BUILTIN(f_part_type_shape) {
  if (RParticleType* t = type_arg(args)) {
    t->shape = int_argument(args[1]);
    // Choosing a shape drops a sprite set before. The reverse does not hold: f_part_type_sprite
    // leaves the shape as it is.
    t->sprite = -1;
  }
}

VX_BUILTIN(f_part_type_sprite) {
  if (RParticleType* t = type_arg(args)) {
    t->sprite = int_argument(args[1]);
    t->animate = flag_argument(args[2]);
    t->stretch = flag_argument(args[3]);
    t->random_start = flag_argument(args[4]);
  }
}

// Four doubles of a type from arguments 1..4: minimum, maximum, increment, wiggle.
void set_range(const RValue* args, double RParticleType::*min, double RParticleType::*max,
               double RParticleType::*increment, double RParticleType::*wiggle) {
  // The member pointers pick the four fields to write, so size, speed, direction and orientation
  // share this body. Minimum and maximum are stored as given, without being put in order.
  if (RParticleType* t = type_arg(args)) {
    t->*min = args[1].real;
    t->*max = args[2].real;
    t->*increment = args[3].real;
    t->*wiggle = args[4].real;
  }
}

VX_BUILTIN(f_part_type_size) {
  set_range(args, &RParticleType::size_min, &RParticleType::size_max, &RParticleType::size_increment,
            &RParticleType::size_wiggle);
}
VX_BUILTIN(f_part_type_speed) {
  set_range(args, &RParticleType::speed_min, &RParticleType::speed_max, &RParticleType::speed_increment,
            &RParticleType::speed_wiggle);
}
VX_BUILTIN(f_part_type_direction) {
  set_range(args, &RParticleType::direction_min, &RParticleType::direction_max, &RParticleType::direction_increment,
            &RParticleType::direction_wiggle);
}
VX_BUILTIN(f_part_type_orientation) {
  set_range(args, &RParticleType::orientation_min, &RParticleType::orientation_max,
            &RParticleType::orientation_increment, &RParticleType::orientation_wiggle);
  // set_range does not hand back the type, so it is looked up a second time for the sixth
  // argument.
  if (RParticleType* t = type_arg(args)) t->orientation_relative = flag_argument(args[5]);
}

VX_BUILTIN(f_part_type_scale) {
  if (RParticleType* t = type_arg(args)) {
    t->xscale = args[1].real;
    t->yscale = args[2].real;
  }
}

VX_BUILTIN(f_part_type_life) {
  if (RParticleType* t = type_arg(args)) {
    t->life_min = int_argument(args[1]);
    t->life_max = int_argument(args[2]);
  }
}

VX_BUILTIN(f_part_type_step) {
  if (RParticleType* t = type_arg(args)) {
    // The number comes before the type here, and the type is a plain type index stored without
    // checking that it exists. The action version instead takes slot numbers, with the slot first.
    t->step_number = int_argument(args[1]);
    t->step_type = int_argument(args[2]);
  }
}

VX_BUILTIN(f_part_type_death) {
  if (RParticleType* t = type_arg(args)) {
    // Same argument order as for the step particles: number first, then type index.
    t->death_number = int_argument(args[1]);
    t->death_type = int_argument(args[2]);
  }
}

VX_BUILTIN(f_part_type_gravity) {
  if (RParticleType* t = type_arg(args)) {
    t->gravity_amount = args[1].real;
    t->gravity_direction = args[2].real;
  }
}

// Sets the colour mode and its first `count` parameters from arguments 1.., the rest
// keeping their values.
void set_colours(const RValue* args, std::int32_t mode, int count) {
  if (RParticleType* t = type_arg(args)) {
    t->colour_mode = mode;
    // Argument 0 is the type, so colour k comes from argument k + 1. With a count of 6, arguments
    // 1 to 6 fill colour[0] to colour[5], which is why those functions are registered with 7
    // arguments.
    for (int k = 0; k < count; ++k) t->colour[k] = args[1 + k].real;
  }
}

VX_BUILTIN(f_part_type_color_mix) { set_colours(args, kColourMix, 2); }
VX_BUILTIN(f_part_type_color_rgb) { set_colours(args, kColourRgb, 6); }
VX_BUILTIN(f_part_type_color_hsv) { set_colours(args, kColourHsv, 6); }
VX_BUILTIN(f_part_type_color1) { set_colours(args, kColourOne, 1); }
VX_BUILTIN(f_part_type_color2) { set_colours(args, kColourTwo, 2); }
VX_BUILTIN(f_part_type_color3) { set_colours(args, kColourThree, 3); }

// All three alphas are written each time, so a call with fewer values leaves nothing behind from
// an earlier three-value call.
void set_alphas(const RValue* args, double a1, double a2, double a3) {
  if (RParticleType* t = type_arg(args)) {
    t->alpha1 = a1;
    t->alpha2 = a2;
    t->alpha3 = a3;
  }
}

// One value fills all three places, giving a constant alpha.
VX_BUILTIN(f_part_type_alpha1) { set_alphas(args, args[1].real, args[1].real, args[1].real); }
VX_BUILTIN(f_part_type_alpha2) {
  // The middle value is the average, so the steps are even: 1 and 0.5 give 0.75 in between.
  set_alphas(args, args[1].real, (args[1].real + args[2].real) / 2, args[2].real);
}
VX_BUILTIN(f_part_type_alpha3) { set_alphas(args, args[1].real, args[2].real, args[3].real); }

VX_BUILTIN(f_part_type_blend) {
  if (RParticleType* t = type_arg(args)) t->additive = flag_argument(args[1]);
}

// --- systems ---

VX_BUILTIN(f_part_system_create) { result.set_real(particle_system_create()); }
VX_BUILTIN(f_part_system_destroy) { particle_system_destroy(int_argument(args[0])); }
VX_BUILTIN(f_part_system_exists) { result.set_real(system_arg(args) != nullptr); }
VX_BUILTIN(f_part_system_clear) {
  if (RParticleSystem* s = system_arg(args)) particle_system_clear(*s);
}
VX_BUILTIN(f_part_system_draw_order) {
  if (RParticleSystem* s = system_arg(args)) s->old_to_new = flag_argument(args[1]);
}
VX_BUILTIN(f_part_system_depth) {
  if (RParticleSystem* s = system_arg(args)) s->depth = args[1].real;
}
VX_BUILTIN(f_part_system_position) {
  if (RParticleSystem* s = system_arg(args)) {
    s->x = args[1].real;
    s->y = args[2].real;
  }
}
VX_BUILTIN(f_part_system_automatic_update) {
  // The flag is only stored here; f_part_system_update runs an update on request without looking
  // at it.
  if (RParticleSystem* s = system_arg(args)) s->automatic_update = flag_argument(args[1]);
}
VX_BUILTIN(f_part_system_automatic_draw) {
  if (RParticleSystem* s = system_arg(args)) s->automatic_draw = flag_argument(args[1]);
}
VX_BUILTIN(f_part_system_update) {
  if (RParticleSystem* s = system_arg(args)) update_particle_system(*s);
}
VX_BUILTIN(f_part_system_drawit) {
  // Draws at once, whatever automatic_draw says.
  if (RParticleSystem* s = system_arg(args)) draw_particle_system(*s);
}

// --- particles ---

VX_BUILTIN(f_part_particles_create) {
  if (RParticleSystem* s = system_arg(args))
    create_particles(*s, args[1].real, args[2].real, int_argument(args[3]), int_argument(args[4]));
}
VX_BUILTIN(f_part_particles_create_color) {
  RParticleSystem* s = system_arg(args);
  if (!s) return;
  // The count before creation marks where the new particles begin, because they are added behind
  // the existing ones.
  const std::int32_t first = s->particle_count;
  // The number is argument 5 here, not 4 as in f_part_particles_create, since the colour takes its
  // place.
  create_particles(*s, args[1].real, args[2].real, int_argument(args[3]), int_argument(args[5]));
  const std::int32_t colour = int_argument(args[4]);
  // Replaces the colour that creation gave. With 10 particles before and 5 added, indices 10 to 14
  // are changed; the bound is the actual count, so the loop stays right if fewer were created than
  // asked for.
  for (std::int32_t k = first; k < s->particle_count; ++k) s->particles[static_cast<std::size_t>(k)].colour = colour;
}
VX_BUILTIN(f_part_particles_clear) {
  // Only the count is reset; the particle storage, the emitters and the settings of the system are
  // left alone. Loops over particles must therefore go by particle_count, not by the size of the
  // storage.
  if (RParticleSystem* s = system_arg(args)) s->particle_count = 0;
}
VX_BUILTIN(f_part_particles_count) {
  // For a system that does not exist, the result is left as it was on entry.
  if (const RParticleSystem* s = system_arg(args)) result.set_real(s->particle_count);
}

// --- effects ---

template <bool Above>
VX_BUILTIN(f_effect_create) {
  // The template parameter fixes the layer at compile time, so one body serves both
  // effect_create_below and effect_create_above.
  effect_create(Above, int_argument(args[0]), args[1].real, args[2].real, int_argument(args[3]),
                int_argument(args[4]));
}
VX_BUILTIN(f_effect_clear) { effect_clear(); }

}  // namespace

// Each count includes the leading index and must cover the highest argument the function reads:
// f_part_type_orientation reads args[5] and so is registered with 6. Change the two together.
void register_particle_functions() {
  register_function("part_type_create", f_part_type_create, 0);
  register_function("part_type_destroy", f_part_type_destroy, 1);
  register_function("part_type_exists", f_part_type_exists, 1);
  register_function("part_type_clear", f_part_type_clear, 1);
  register_function("part_type_shape", f_part_type_shape, 2);
  register_function("part_type_sprite", f_part_type_sprite, 5);
  register_function("part_type_size", f_part_type_size, 5);
  register_function("part_type_scale", f_part_type_scale, 3);
  register_function("part_type_life", f_part_type_life, 3);
  register_function("part_type_step", f_part_type_step, 3);
  register_function("part_type_death", f_part_type_death, 3);
  register_function("part_type_speed", f_part_type_speed, 5);
  register_function("part_type_direction", f_part_type_direction, 5);
  register_function("part_type_orientation", f_part_type_orientation, 6);
  register_function("part_type_gravity", f_part_type_gravity, 3);
  register_function("part_type_color_mix", f_part_type_color_mix, 3);
  register_function("part_type_color_rgb", f_part_type_color_rgb, 7);
  register_function("part_type_color_hsv", f_part_type_color_hsv, 7);
  register_function("part_type_color1", f_part_type_color1, 2);
  register_function("part_type_color2", f_part_type_color2, 3);
  register_function("part_type_color3", f_part_type_color3, 4);
  // A second name for the three-colour function, with the same arguments.
  register_function("part_type_color", f_part_type_color3, 4);
  register_function("part_type_alpha1", f_part_type_alpha1, 2);
  register_function("part_type_alpha2", f_part_type_alpha2, 3);
  register_function("part_type_alpha3", f_part_type_alpha3, 4);
  // Likewise, part_type_alpha is the three-value form under a shorter name.
  register_function("part_type_alpha", f_part_type_alpha3, 4);
  register_function("part_type_blend", f_part_type_blend, 2);

  register_function("part_system_create", f_part_system_create, 0);
  register_function("part_system_destroy", f_part_system_destroy, 1);
  register_function("part_system_exists", f_part_system_exists, 1);
  register_function("part_system_clear", f_part_system_clear, 1);
  register_function("part_system_draw_order", f_part_system_draw_order, 2);
  register_function("part_system_depth", f_part_system_depth, 2);
  register_function("part_system_position", f_part_system_position, 3);
  register_function("part_system_automatic_update", f_part_system_automatic_update, 2);
  register_function("part_system_automatic_draw", f_part_system_automatic_draw, 2);
  register_function("part_system_update", f_part_system_update, 1);
  register_function("part_system_drawit", f_part_system_drawit, 1);

  register_function("part_particles_create", f_part_particles_create, 5);
  register_function("part_particles_create_color", f_part_particles_create_color, 6);
  register_function("part_particles_clear", f_part_particles_clear, 1);
  register_function("part_particles_count", f_part_particles_count, 1);

  register_particle_item_functions();

  // The two names differ only in the template argument: false puts the effect below, true above.
  register_function("effect_create_below", f_effect_create<false>, 5);
  register_function("effect_create_above", f_effect_create<true>, 5);
  register_function("effect_clear", f_effect_clear, 0);
}

}  // namespace vx
