// The instance variables: fields of the instance the access addresses.
#include <cstdint>

#include "graphics/graphics_lists.h"
#include "graphics/sprite_class.h"
#include "script/variable_builtin.h"
#include "world/instance_class.h"
#include "world/variable_builtin_world.h"

namespace vx {

namespace {

using I = CInstance;

// Reads a field of whatever numeric type as a real; a 32-bit integer fits a double exactly. Like
// the other functions here it uses the instance without testing it, so the caller must supply one.
template <auto Field>
bool get_field(I* i, std::int32_t, RValue& out) {
  out.set_real(static_cast<double>(i->*Field));
  return true;
}

// The parameter's type admits double members only, so registering an integer field with it fails
// to compile. The value is stored as it is, with no check and no other effect on the instance.
template <double I::*Field>
bool set_real(I* i, std::int32_t, const RValue& v) {
  i->*Field = v.real;
  return true;
}

// The counterpart for integer fields: the value is rounded before it is stored.
template <std::int32_t I::*Field>
bool set_rounded(I* i, std::int32_t, const RValue& v) {
  i->*Field = int_argument(v);
  return true;
}

template <bool I::*Field>
bool get_flag(I* i, std::int32_t, RValue& out) {
  out.set_real(i->*Field ? 1 : 0);
  return true;
}

// Stores by the flag rule, so a script reads back 1 or 0 and not the number it assigned.
template <bool I::*Field>
bool set_flag(I* i, std::int32_t, const RValue& v) {
  i->*Field = flag(v);
  return true;
}

// A getter of the instance that gives a real (direction and speed).
template <double (I::*Getter)() const>
bool get_through(I* i, std::int32_t, RValue& out) {
  // The value is asked from the instance at every read instead of being taken from a field.
  out.set_real((i->*Getter)());
  return true;
}

// A setter of the instance that takes a real (the motion, scale and path setters).
template <void (I::*Setter)(double)>
bool set_through(I* i, std::int32_t, const RValue& v) {
  (i->*Setter)(v.real);
  return true;
}

// Rounds first and then lets the instance's own setter do the change, for the fields where a bare
// store is not used.
template <void (I::*Setter)(std::int32_t)>
bool set_rounded_through(I* i, std::int32_t, const RValue& v) {
  (i->*Setter)(int_argument(v));
  return true;
}

// Goes through set_position with the other coordinate unchanged, so assigning x or y takes the
// same route as any move made with that method.
bool set_x(I* i, std::int32_t, const RValue& v) {
  i->set_position(v.real, i->y);
  return true;
}
bool set_y(I* i, std::int32_t, const RValue& v) {
  i->set_position(i->x, v.real);
  return true;
}

bool get_alarm(I* i, std::int32_t index, RValue& out) {
  // An index outside the alarms is redirected to alarm 0 for reading and writing alike, so such a
  // write changes alarm 0.
  out.set_real(i->get_alarm(array_index(index, kAlarmCount)));
  return true;
}
bool set_alarm(I* i, std::int32_t index, const RValue& v) {
  i->set_alarm(array_index(index, kAlarmCount), int_argument(v));
  return true;
}

bool get_image_single(I* i, std::int32_t, RValue& out) {
  // While the image is animating no single frame is fixed, which reads as -1; with speed 0 the
  // current index is given.
  out.set_real(i->image_speed != 0 ? -1 : i->image_index);
  return true;
}
bool set_image_single(I* i, std::int32_t, const RValue& v) {
  // Assigning 3 shows frame 3, stops the animation and reads back as 3. Assigning -1 leaves the
  // frame where it is and restarts the animation at speed 1, whatever the speed was before, and
  // reads back as -1.
  if (v.real >= 0) {
    i->image_index = v.real;
    i->image_speed = 0;
  } else {
    i->image_speed = 1;
  }
  return true;
}

bool get_image_number(I* i, std::int32_t, RValue& out) {
  out.set_real(i->image_count());
  return true;
}

// A measure of the instance's sprite times a scale; 0 without a sprite.
template <int Measure>
bool get_sprite_measure(I* i, std::int32_t, RValue& out) {
  // Looked up at every read, so a change of sprite_index shows at once.
  const CSprite* s = sprite_list().get(i->sprite_index);
  if (!s) {
    out.set_real(0);
    return true;
  }
  // The template number picks the measure: 0 width, 1 height, 2 and 3 the origin. The scale keeps
  // its sign, so a sprite 32 wide with an xscale of -1 gives -32.
  switch (Measure) {
    case 0: out.set_real(s->width() * i->image_xscale); break;
    case 1: out.set_real(s->height() * i->image_yscale); break;
    case 2: out.set_real(s->xorigin * i->image_xscale); break;
    default: out.set_real(s->yorigin * i->image_yscale); break;
  }
  return true;
}

bool get_image_blend(I* i, std::int32_t, RValue& out) {
  // The field is signed; reading it as unsigned keeps the result from being negative, so a stored
  // -1 reads as 4294967295.
  out.set_real(static_cast<std::uint32_t>(i->image_blend));
  return true;
}

}  // namespace

// A null setter goes with false as the last argument and a real one with true; keep them matched
// when adding a name.
void register_instance_variables() {
  register_variable("x", get_field<&I::x>, set_x, true);
  register_variable("y", get_field<&I::y>, set_y, true);
  register_variable("xprevious", get_field<&I::xprevious>, set_real<&I::xprevious>, true);
  register_variable("yprevious", get_field<&I::yprevious>, set_real<&I::yprevious>, true);
  register_variable("xstart", get_field<&I::xstart>, set_real<&I::xstart>, true);
  register_variable("ystart", get_field<&I::ystart>, set_real<&I::ystart>, true);
  // Reads take the field directly, but writes use the motion setter, so the instance can act on
  // the change; a bare set_real here would bypass it.
  register_variable("hspeed", get_field<&I::hspeed>, set_through<&I::set_hspeed>, true);
  register_variable("vspeed", get_field<&I::vspeed>, set_through<&I::set_vspeed>, true);
  register_variable("direction", get_through<&I::get_direction>, set_through<&I::set_direction>, true);
  register_variable("speed", get_through<&I::get_speed>, set_through<&I::set_speed>, true);
  register_variable("friction", get_field<&I::friction>, set_real<&I::friction>, true);
  register_variable("gravity", get_field<&I::gravity>, set_real<&I::gravity>, true);
  register_variable("gravity_direction", get_field<&I::gravity_direction>, set_real<&I::gravity_direction>, true);
  register_variable("object_index", get_field<&I::object_index>, nullptr, false);
  register_variable("id", get_field<&I::id>, nullptr, false);
  register_variable("alarm", get_alarm, set_alarm, true);
  register_variable("solid", get_flag<&I::solid>, set_flag<&I::solid>, true);
  register_variable("visible", get_flag<&I::visible>, set_flag<&I::visible>, true);
  register_variable("persistent", get_flag<&I::persistent>, set_flag<&I::persistent>, true);
  register_variable("depth", get_field<&I::depth>, set_real<&I::depth>, true);
  // The box is given as stored; reading it recomputes nothing.
  register_variable("bbox_left", get_field<&I::bbox_left>, nullptr, false);
  register_variable("bbox_right", get_field<&I::bbox_right>, nullptr, false);
  register_variable("bbox_top", get_field<&I::bbox_top>, nullptr, false);
  register_variable("bbox_bottom", get_field<&I::bbox_bottom>, nullptr, false);
  register_variable("sprite_index", get_field<&I::sprite_index>, set_rounded_through<&I::set_sprite_index>, true);
  register_variable("image_index", get_field<&I::image_index>, set_real<&I::image_index>, true);
  register_variable("image_single", get_image_single, set_image_single, true);
  register_variable("image_number", get_image_number, nullptr, false);
  register_variable("sprite_width", get_sprite_measure<0>, nullptr, false);
  register_variable("sprite_height", get_sprite_measure<1>, nullptr, false);
  register_variable("sprite_xoffset", get_sprite_measure<2>, nullptr, false);
  register_variable("sprite_yoffset", get_sprite_measure<3>, nullptr, false);
  register_variable("image_xscale", get_field<&I::image_xscale>, set_through<&I::set_image_xscale>, true);
  register_variable("image_yscale", get_field<&I::image_yscale>, set_through<&I::set_image_yscale>, true);
  register_variable("image_angle", get_field<&I::image_angle>, set_through<&I::set_image_angle>, true);
  register_variable("image_alpha", get_field<&I::image_alpha>, set_real<&I::image_alpha>, true);
  register_variable("image_blend", get_image_blend, set_rounded<&I::image_blend>, true);
  register_variable("image_speed", get_field<&I::image_speed>, set_real<&I::image_speed>, true);
  register_variable("mask_index", get_field<&I::mask_index>, set_rounded_through<&I::set_mask_index>, true);
  // Scripts can read the path but not assign it here, although its position, speed and scale can
  // be assigned.
  register_variable("path_index", get_field<&I::path_index>, nullptr, false);
  register_variable("path_position", get_field<&I::path_position>, set_through<&I::set_path_position>, true);
  register_variable("path_positionprevious", get_field<&I::path_positionprevious>,
                    set_through<&I::set_path_positionprevious>, true);
  register_variable("path_speed", get_field<&I::path_speed>, set_real<&I::path_speed>, true);
  register_variable("path_scale", get_field<&I::path_scale>, set_real<&I::path_scale>, true);
  register_variable("path_orientation", get_field<&I::path_orientation>, set_real<&I::path_orientation>, true);
  register_variable("path_endaction", get_field<&I::path_endaction>, set_rounded<&I::path_endaction>, true);
  // The time line variables are plain stores: assigning a position or an index performs no moment
  // by itself.
  register_variable("timeline_index", get_field<&I::timeline_index>, set_rounded<&I::timeline_index>, true);
  register_variable("timeline_position", get_field<&I::timeline_position>, set_real<&I::timeline_position>, true);
  register_variable("timeline_speed", get_field<&I::timeline_speed>, set_real<&I::timeline_speed>, true);
  register_variable("timeline_running", get_flag<&I::timeline_running>, set_flag<&I::timeline_running>, true);
  register_variable("timeline_loop", get_flag<&I::timeline_loop>, set_flag<&I::timeline_loop>, true);
}

}  // namespace vx
