// Function_Action: the particle actions and the effect action. They keep one particle system of their own and
// two tables of 16 slots, one of particle types and one of emitters of that system.
#include <array>

#include "library/function_action.h"
#include "particles/particle_effect.h"
#include "particles/particle_main.h"
#include "script/function_table.h"

namespace vx {

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::size_t kSlots = 16;

// The arrays have no initialisers of their own, so the constructor must fill them: an empty slot
// is recognised only by comparing it with kNone.
struct RActionParticles {
  std::int32_t system = kNone;
  std::array<std::int32_t, kSlots> types;
  std::array<std::int32_t, kSlots> emitters;
  RActionParticles() {
    types.fill(kNone);
    emitters.fill(kNone);
  }
};

// Built on the first call and kept until the program ends, so the slots carry over from one action
// to the next.
RActionParticles& state() {
  static RActionParticles s;
  return s;
}

// The action system, created when there is none. A system that the game destroyed
// through its index counts as none: its index may already name another system.
RParticleSystem& action_system() {
  RActionParticles& s = state();
  if (!particle_system(s.system)) s.system = particle_system_create();
  // Looked up again because creating a system yields its index, not the object.
  return *particle_system(s.system);
}

// A slot number 0..15 from an argument; -1 outside.
int slot_of(const RValue& value) {
  const std::int32_t slot = int_argument(value);
  // Slot 15 is the last one accepted; 16 and -3 both give -1, which callers must test before
  // indexing a table.
  return slot >= 0 && static_cast<std::size_t>(slot) < kSlots ? slot : -1;
}

// The type in a slot of the table (none for an empty slot or a slot outside the table).
std::int32_t type_in(const RValue& value) {
  const int slot = slot_of(value);
  return slot < 0 ? kNone : state().types[static_cast<std::size_t>(slot)];
}

// The type of a type action's slot, created into an empty slot first; null outside the table.
RParticleType* slot_type(const RValue& value) {
  // Called only for its side effect: the action system comes into being even when the slot turns
  // out to be outside the table.
  action_system();
  const int slot = slot_of(value);
  if (slot < 0) return nullptr;
  // A reference, so that the index of a newly created type is stored in the table and later
  // actions on the same slot find it.
  std::int32_t& type = state().types[static_cast<std::size_t>(slot)];
  if (type == kNone) type = particle_type_create();
  return particle_type(type);
}

VX_BUILTIN(f_action_partsyst_create) {
  RParticleSystem& system = action_system();
  particle_system_clear(system);
  // Set after the clear, so the requested depth stands whatever the clear does to the system.
  system.depth = args[0].real;
  // This empties the slots without destroying the types they named; the next type action on a slot
  // creates a new one.
  state().types.fill(kNone);
  state().emitters.fill(kNone);
}

VX_BUILTIN(f_action_partsyst_destroy) {
  RActionParticles& s = state();
  // The index may still be kNone, or the game may have destroyed the system itself, so it is
  // checked before use.
  if (particle_system(s.system)) particle_system_destroy(s.system);
  s.system = kNone;
}

VX_BUILTIN(f_action_partsyst_clear) {
  // Drops the particles by resetting the count alone. Unlike most actions here it does not create
  // a system when there is none.
  if (RParticleSystem* system = particle_system(state().system)) system->particle_count = 0;
}

VX_BUILTIN(f_action_parttype_create) {
  // A slot already in use keeps its type, so fields not set here, such as life, speed and colour,
  // hold their earlier values.
  if (RParticleType* t = slot_type(args[0])) {
    t->shape = int_argument(args[1]);
    t->sprite = int_argument(args[2]);
    t->animate = true;
    t->stretch = false;
    t->random_start = false;
    t->size_min = args[3].real;
    t->size_max = args[4].real;
    t->size_increment = args[5].real;
    t->size_wiggle = 0;
  }
}

VX_BUILTIN(f_action_parttype_create_old) {
  if (RParticleType* t = slot_type(args[0])) {
    t->shape = int_argument(args[1]);
    // This form takes no sprite argument, so a sprite set earlier on the slot is removed; the two
    // colours take the places of the sprite and the size increment.
    t->sprite = -1;
    t->size_min = args[2].real;
    t->size_max = args[3].real;
    t->size_increment = 0;
    t->size_wiggle = 0;
    t->colour_mode = kColourTwo;
    t->colour[0] = args[4].real;
    t->colour[1] = args[5].real;
  }
}

VX_BUILTIN(f_action_parttype_color) {
  if (RParticleType* t = slot_type(args[0])) {
    // Any value other than 0 selects kColourTwo.
    t->colour_mode = int_argument(args[1]) == 0 ? kColourMix : kColourTwo;
    t->colour[0] = args[2].real;
    t->colour[1] = args[3].real;
    t->alpha1 = args[4].real;
    // The middle alpha is the average of the two ends, so the three values are evenly spaced: 1
    // and 0 give 0.5 between them.
    t->alpha2 = (args[4].real + args[5].real) / 2;
    t->alpha3 = args[5].real;
  }
}

VX_BUILTIN(f_action_parttype_life) {
  if (RParticleType* t = slot_type(args[0])) {
    t->life_min = int_argument(args[1]);
    t->life_max = int_argument(args[2]);
  }
}

VX_BUILTIN(f_action_parttype_speed) {
  if (RParticleType* t = slot_type(args[0])) {
    t->speed_min = args[1].real;
    t->speed_max = args[2].real;
    // The argument is an amount of slowing, hence the sign change: 0.5 is stored as an increment
    // of -0.5.
    t->speed_increment = -args[5].real;
    t->speed_wiggle = 0;
    t->direction_min = args[3].real;
    t->direction_max = args[4].real;
    t->direction_increment = 0;
    t->direction_wiggle = 0;
  }
}

VX_BUILTIN(f_action_parttype_gravity) {
  if (RParticleType* t = slot_type(args[0])) {
    t->gravity_amount = args[1].real;
    t->gravity_direction = args[2].real;
  }
}

VX_BUILTIN(f_action_parttype_secondary) {
  if (RParticleType* t = slot_type(args[0])) {
    t->step_number = int_argument(args[2]);
    // The argument is a slot number, resolved to a type index at once. An empty slot gives kNone,
    // and filling that slot later does not change this type; call the action again to link them.
    t->step_type = type_in(args[1]);
    t->death_number = int_argument(args[4]);
    t->death_type = type_in(args[3]);
  }
}

VX_BUILTIN(f_action_partemit_create) {
  RParticleSystem& system = action_system();
  const int slot = slot_of(args[0]);
  if (slot < 0) return;
  std::int32_t& emitter = state().emitters[static_cast<std::size_t>(slot)];
  // An occupied slot keeps its emitter. Only its region, shape and distribution are replaced
  // below, so a stream set on it earlier stays.
  if (emitter == kNone) emitter = add_particle_record(system.emitters);
  if (RParticleEmitter* e = find_particle_record(system.emitters, emitter)) {
    e->xmin = args[2].real;
    e->xmax = args[3].real;
    e->ymin = args[4].real;
    e->ymax = args[5].real;
    e->shape = int_argument(args[1]);
    e->distribution = kDistributionLinear;
  }
}

VX_BUILTIN(f_action_partemit_destroy) {
  RParticleSystem& system = action_system();
  const int slot = slot_of(args[0]);
  if (slot < 0) return;
  std::int32_t& emitter = state().emitters[static_cast<std::size_t>(slot)];
  if (emitter == kNone) return;
  // The record is overwritten with a default value rather than erased, so the other emitters of
  // the system keep their indices.
  if (RParticleEmitter* e = find_particle_record(system.emitters, emitter)) *e = {};
  emitter = kNone;
}

// The emitter of the slot in argument 0, or none after the error.
std::int32_t emitter_in(const RValue& value) {
  const int slot = slot_of(value);
  const std::int32_t emitter = slot < 0 ? kNone : state().emitters[static_cast<std::size_t>(slot)];
  // A slot outside the table and an empty one are reported alike, and callers still have to test
  // for kNone.
  if (emitter == kNone) report_error("The particle emitter must first be created.", false);
  return emitter;
}

VX_BUILTIN(f_action_partemit_burst) {
  RParticleSystem& system = action_system();
  const std::int32_t emitter = emitter_in(args[0]);
  if (emitter != kNone)
    emitter_burst(system, emitter, type_in(args[1]), int_argument(args[2]));
}

VX_BUILTIN(f_action_partemit_stream) {
  RParticleSystem& system = action_system();
  const std::int32_t emitter = emitter_in(args[0]);
  if (emitter == kNone) return;
  if (RParticleEmitter* e = find_particle_record(system.emitters, emitter)) {
    // Only records the type and number in the emitter; nothing is emitted by this call.
    e->stream_type = type_in(args[1]);
    e->stream_number = int_argument(args[2]);
  }
}

// Below the instances when `where` is under 0.5, else above them.
VX_BUILTIN(f_action_effect) {
  // The last argument decides the layer but is passed first: 0 gives false and 0.5 already gives
  // true.
  effect_create(args[5].real >= 0.5, int_argument(args[0]), args[1].real, args[2].real,
                int_argument(args[3]), int_argument(args[4]));
}

}  // namespace

void register_action_effect_function() { register_function("action_effect", f_action_effect, 6); }

// The last number is the argument count. The functions read args without checking its size, so the
// count must cover the highest index used: f_action_parttype_color reads args[5] and is registered
// with 6.
void register_action_particle_functions() {
  register_function("action_partsyst_create", f_action_partsyst_create, 1);
  register_function("action_partsyst_destroy", f_action_partsyst_destroy, 0);
  register_function("action_partsyst_clear", f_action_partsyst_clear, 0);
  register_function("action_parttype_create_old", f_action_parttype_create_old, 6);
  register_function("action_parttype_create", f_action_parttype_create, 6);
  register_function("action_parttype_color", f_action_parttype_color, 6);
  register_function("action_parttype_life", f_action_parttype_life, 3);
  register_function("action_parttype_speed", f_action_parttype_speed, 6);
  register_function("action_parttype_gravity", f_action_parttype_gravity, 3);
  register_function("action_parttype_secondary", f_action_parttype_secondary, 5);
  register_function("action_partemit_create", f_action_partemit_create, 6);
  register_function("action_partemit_destroy", f_action_partemit_destroy, 1);
  register_function("action_partemit_burst", f_action_partemit_burst, 3);
  register_function("action_partemit_stream", f_action_partemit_stream, 3);
}

}  // namespace vx
