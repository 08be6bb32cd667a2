// The built-in functions of the items of a particle system: emitters, attractors,
// destroyers, deflectors and changers. The first argument is the system, the second
// the item's index within it.
#include "particles/function_particles.h"
#include "particles/particle_main.h"
#include "script/function_table.h"

namespace vx {

namespace {

// Argument 0 is rounded and looked up; an index out of range or of a destroyed system gives null,
// which the callers test.
RParticleSystem* system_arg(const RValue* args) { return particle_system(int_argument(args[0])); }

// The existing item of list `List` named by arguments 0 and 1, or null.
template <auto List>
auto* item_arg(const RValue* args) {
  // The system comes first because item indices count within its own list: item 0 of two systems
  // is two different records.
  RParticleSystem* s = system_arg(args);
  using Item = typename std::remove_reference_t<decltype(s->*List)>::value_type;
  // The pointer leads into the list's vector, so it holds good until that list next grows; use it
  // within the call and do not keep it.
  return s ? find_particle_record(s->*List, int_argument(args[1])) : static_cast<Item*>(nullptr);
}

// The five operations every item kind shares.
template <auto List>
VX_BUILTIN(f_item_create) {
  // The result is the lowest free index, so an index can come back: after creating 0, 1 and 2 and
  // destroying 1, the next creation returns 1 again.
  if (RParticleSystem* s = system_arg(args)) result.set_real(add_particle_record(s->*List));
}
// Overwrites the record with a default one, whose exists flag is off, instead of erasing it.
// Erasing would shift the indices that scripts hold for the items behind it.
template <auto List>
VX_BUILTIN(f_item_destroy) {
  if (auto* item = item_arg<List>(args)) *item = {};
}
// The list keeps its length and its entries become free, so the next creation starts again at
// index 0.
template <auto List>
VX_BUILTIN(f_item_destroy_all) {
  if (RParticleSystem* s = system_arg(args))
    for (auto& item : s->*List) item = {};
}
template <auto List>
VX_BUILTIN(f_item_exists) {
  result.set_real(item_arg<List>(args) != nullptr);
}
template <auto List>
VX_BUILTIN(f_item_clear) {
  if (auto* item = item_arg<List>(args)) {
    *item = {};
    // The reset has just switched the flag off; without this line the item would count as
    // destroyed and its index could be given out again.
    item->exists = true;
  }
}

// The last number is the argument count: 1 where the system is enough, 2 where an item index
// follows.
template <auto List>
void register_item(const char* create, const char* destroy, const char* destroy_all, const char* exists,
                   const char* clear) {
  register_function(create, f_item_create<List>, 1);
  register_function(destroy, f_item_destroy<List>, 2);
  register_function(destroy_all, f_item_destroy_all<List>, 1);
  register_function(exists, f_item_exists<List>, 2);
  register_function(clear, f_item_clear<List>, 2);
}

// Arguments 2..5: xmin, xmax, ymin, ymax.
template <class Item>
void set_region(Item& item, const RValue* args) {
  // The bounds are stored unrounded and unsorted. A reversed pair still works for a burst, which
  // interpolates from min to max: 100 and 20 give 100 - 80u.
  item.xmin = args[2].real;
  item.xmax = args[3].real;
  item.ymin = args[4].real;
  item.ymax = args[5].real;
}

constexpr auto kEmitters = &RParticleSystem::emitters;
constexpr auto kAttractors = &RParticleSystem::attractors;
constexpr auto kDestroyers = &RParticleSystem::destroyers;
constexpr auto kDeflectors = &RParticleSystem::deflectors;
constexpr auto kChangers = &RParticleSystem::changers;

VX_BUILTIN(f_part_emitter_region) {
  if (RParticleEmitter* e = item_arg<kEmitters>(args)) {
    set_region(*e, args);
    e->shape = int_argument(args[6]);
    e->distribution = int_argument(args[7]);
  }
}
// Passes the indices on without a lookup of its own, since emitter_burst checks the emitter and
// the type. A negative count is a chance: -4 makes one particle in about a quarter of the calls.
VX_BUILTIN(f_part_emitter_burst) {
  if (RParticleSystem* s = system_arg(args))
    emitter_burst(*s, int_argument(args[1]), int_argument(args[2]), int_argument(args[3]));
}
// Just stores the stream, whose particles come when the system is updated. The type index is
// stored without a lookup.
VX_BUILTIN(f_part_emitter_stream) {
  if (RParticleEmitter* e = item_arg<kEmitters>(args)) {
    e->stream_type = int_argument(args[2]);
    e->stream_number = int_argument(args[3]);
  }
}

VX_BUILTIN(f_part_attractor_position) {
  if (RParticleAttractor* a = item_arg<kAttractors>(args)) {
    a->x = args[2].real;
    a->y = args[3].real;
  }
}
VX_BUILTIN(f_part_attractor_force) {
  if (RParticleAttractor* a = item_arg<kAttractors>(args)) {
    a->force = args[2].real;
    a->distance = args[3].real;
    a->kind = int_argument(args[4]);
    a->additive = flag_argument(args[5]);
  }
}

VX_BUILTIN(f_part_destroyer_region) {
  if (RParticleDestroyer* d = item_arg<kDestroyers>(args)) {
    set_region(*d, args);
    d->shape = int_argument(args[6]);
  }
}

VX_BUILTIN(f_part_deflector_region) {
  if (RParticleDeflector* d = item_arg<kDeflectors>(args)) set_region(*d, args);
}
VX_BUILTIN(f_part_deflector_kind) {
  if (RParticleDeflector* d = item_arg<kDeflectors>(args)) d->kind = int_argument(args[2]);
}
VX_BUILTIN(f_part_deflector_friction) {
  if (RParticleDeflector* d = item_arg<kDeflectors>(args)) d->friction = args[2].real;
}

VX_BUILTIN(f_part_changer_region) {
  if (RParticleChanger* c = item_arg<kChangers>(args)) {
    set_region(*c, args);
    c->shape = int_argument(args[6]);
  }
}
VX_BUILTIN(f_part_changer_kind) {
  if (RParticleChanger* c = item_arg<kChangers>(args)) c->kind = int_argument(args[2]);
}
VX_BUILTIN(f_part_changer_types) {
  if (RParticleChanger* c = item_arg<kChangers>(args)) {
    c->type1 = int_argument(args[2]);
    c->type2 = int_argument(args[3]);
  }
}

}  // namespace

// The count given with a name must cover the highest argument its function reads:
// part_emitter_region reads args[7] and so takes 8. Keep the sequence of the calls, which is part
// of the fixed order of the particle functions.
void register_particle_item_functions() {
  register_item<kEmitters>("part_emitter_create", "part_emitter_destroy", "part_emitter_destroy_all",
                           "part_emitter_exists", "part_emitter_clear");
  register_function("part_emitter_region", f_part_emitter_region, 8);
  register_function("part_emitter_burst", f_part_emitter_burst, 4);
  register_function("part_emitter_stream", f_part_emitter_stream, 4);

  register_item<kAttractors>("part_attractor_create", "part_attractor_destroy", "part_attractor_destroy_all",
                             "part_attractor_exists", "part_attractor_clear");
  register_function("part_attractor_position", f_part_attractor_position, 4);
  register_function("part_attractor_force", f_part_attractor_force, 6);

  register_item<kDestroyers>("part_destroyer_create", "part_destroyer_destroy", "part_destroyer_destroy_all",
                             "part_destroyer_exists", "part_destroyer_clear");
  register_function("part_destroyer_region", f_part_destroyer_region, 7);

  register_item<kDeflectors>("part_deflector_create", "part_deflector_destroy", "part_deflector_destroy_all",
                             "part_deflector_exists", "part_deflector_clear");
  register_function("part_deflector_region", f_part_deflector_region, 6);
  register_function("part_deflector_kind", f_part_deflector_kind, 3);
  register_function("part_deflector_friction", f_part_deflector_friction, 3);

  register_item<kChangers>("part_changer_create", "part_changer_destroy", "part_changer_destroy_all",
                           "part_changer_exists", "part_changer_clear");
  register_function("part_changer_region", f_part_changer_region, 7);
  register_function("part_changer_kind", f_part_changer_kind, 3);
  register_function("part_changer_types", f_part_changer_types, 4);
}

}  // namespace vx
