// The window, the display, the screen, textures and surfaces.
#include "base/game_settings.h"
#include "graphics/function_graphics.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_display.h"
#include "graphics/graphics_surface.h"
#include "graphics/graphics_sync.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "script/function_table.h"

namespace vx {

namespace {

// Reads the numeric member of argument i whatever kind of value the script passed, so a handler
// that cares about the kind has to test it first, as f_window_set_caption does. Any conversion to
// the target's parameter types happens in the call itself.
#define A(i) args[i].real
// The text of argument i, for the caption and for the strings given to the save functions.
#define S(i) args[i].str.str()
// A handler of the same name that returns the C++ function's value, or calls it.
#define GET0(name) \
  VX_BUILTIN(f_##name) { result.set_real(name()); }
// Token pasting builds the handler's name: GET1(texture_exists) defines f_texture_exists, which
// hands the script the value of texture_exists(A(0)). The C++ function and the script function
// must therefore share one name.
#define GET1(name) \
  VX_BUILTIN(f_##name) { result.set_real(name(A(0))); }
// Leaves result untouched, so a value returned by the C++ function would be dropped; use GET1
// where the script needs it.
#define SET1(name) \
  VX_BUILTIN(f_##name) { name(A(0)); }
// Two arguments, passed on in script order, again with no result set.
#define SET2(name) \
  VX_BUILTIN(f_##name) { name(A(0), A(1)); }

// The handlers from here on are local to this source file, so scripts can reach one only through
// its entry in register_display_functions.
GET0(display_get_width)
GET0(display_get_height)
GET0(display_get_colordepth)
GET0(display_get_frequency)
VX_BUILTIN(f_display_set_size) { result.set_real(display_set_size(A(0), A(1))); }
// A setter built with GET1, because the script receives what the call returns; the same goes for
// the frequency setter below and for surface_set_target.
GET1(display_set_colordepth)
GET1(display_set_frequency)
VX_BUILTIN(f_display_set_all) { result.set_real(display_set_all(A(0), A(1), A(2), A(3))); }
// Takes the same four arguments as display_set_all, in the same order, so a script can pass one
// set of values to both.
VX_BUILTIN(f_display_test_all) { result.set_real(display_test_all(A(0), A(1), A(2), A(3))); }
// No macro covers a call with neither arguments nor a result, so such handlers are written out.
VX_BUILTIN(f_display_reset) { display_reset(); }
GET0(display_mouse_get_x)
GET0(display_mouse_get_y)
SET2(display_mouse_set)

SET1(window_set_visible)
GET0(window_get_visible)
SET1(window_set_fullscreen)
GET0(window_get_fullscreen)
SET1(window_set_showborder)
GET0(window_get_showborder)
SET1(window_set_showicons)
GET0(window_get_showicons)
SET1(window_set_stayontop)
GET0(window_get_stayontop)
SET1(window_set_sizeable)
GET0(window_get_sizeable)
VX_BUILTIN(f_window_set_caption) {
  // A caption that is not a string is ignored and the current one stays.
  if (args[0].is_string()) window_set_caption(S(0));
}
VX_BUILTIN(f_window_get_caption) { result.set_string(RString(window_get_caption())); }
// The setting stores what window_set_cursor returns, not the script's argument, so it follows the
// cursor the call reports. Using SET1 here would leave game_settings.show_cursor stale.
VX_BUILTIN(f_window_set_cursor) { game_settings.show_cursor = window_set_cursor(A(0)); }
GET0(window_get_cursor)
SET1(window_set_color)
GET0(window_get_color)
SET2(window_set_position)
SET2(window_set_size)
VX_BUILTIN(f_window_set_rectangle) { window_set_rectangle(A(0), A(1), A(2), A(3)); }
VX_BUILTIN(f_window_center) { window_center(); }
VX_BUILTIN(f_window_default) { window_default(); }
GET0(window_get_x)
GET0(window_get_y)
GET0(window_get_width)
GET0(window_get_height)
VX_BUILTIN(f_window_set_region_size) { window_set_region_size(A(0), A(1), A(2)); }
GET0(window_get_region_width)
GET0(window_get_region_height)
SET2(window_set_region_scale)
GET0(window_get_region_scale)
GET0(window_mouse_get_x)
GET0(window_mouse_get_y)
SET2(window_mouse_set)
GET1(window_view_mouse_get_x)
GET1(window_view_mouse_get_y)
VX_BUILTIN(f_window_view_mouse_set) { window_view_mouse_set(A(0), A(1), A(2)); }
GET0(window_views_mouse_get_x)
GET0(window_views_mouse_get_y)
SET2(window_views_mouse_set)

SET1(set_synchronization)
VX_BUILTIN(f_screen_redraw) { screen_redraw(); }
VX_BUILTIN(f_screen_refresh) { screen_refresh(); }
VX_BUILTIN(f_screen_wait_vsync) { screen_wait_vsync(); }
VX_BUILTIN(f_screen_save) { screen_save(S(0)); }
// The string comes first, so the four numbers start at index 1; in surface_save_part a number
// comes before the string and the rest start at index 2.
VX_BUILTIN(f_screen_save_part) { screen_save_part(S(0), A(1), A(2), A(3), A(4)); }
// Two arguments together with a result fit none of the macros, hence the written form, as for
// surface_create.
VX_BUILTIN(f_draw_getpixel) { result.set_real(draw_getpixel(A(0), A(1))); }

// In the texture group the queries use GET1 and return a value, while the setters and the preload
// use SET1 or SET2 and return none.
GET1(texture_exists)
GET1(texture_get_width)
GET1(texture_get_height)
SET1(texture_set_interpolation)
SET1(texture_set_blending)
SET1(texture_set_repeat)
SET1(texture_preload)
SET2(texture_set_priority)

VX_BUILTIN(f_surface_create) { result.set_real(surface_create(A(0), A(1))); }
SET1(surface_free)
GET1(surface_exists)
GET1(surface_get_width)
GET1(surface_get_height)
GET1(surface_get_texture)
GET1(surface_set_target)
VX_BUILTIN(f_surface_reset_target) { surface_reset_target(); }
VX_BUILTIN(f_draw_surface) { draw_surface(A(0), A(1), A(2)); }
// The drawing handlers forward their arguments unchanged and in order. As they are all plain
// numbers, two swapped indices would still compile, so check a change here against the declaration
// of the function called.
VX_BUILTIN(f_draw_surface_ext) { draw_surface_ext(A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7)); }
VX_BUILTIN(f_draw_surface_stretched) { draw_surface_stretched(A(0), A(1), A(2), A(3), A(4)); }
VX_BUILTIN(f_draw_surface_stretched_ext) {
  draw_surface_stretched_ext(A(0), A(1), A(2), A(3), A(4), A(5), A(6));
}
VX_BUILTIN(f_draw_surface_part) { draw_surface_part(A(0), A(1), A(2), A(3), A(4), A(5), A(6)); }
VX_BUILTIN(f_draw_surface_part_ext) {
  draw_surface_part_ext(A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), A(10));
}
VX_BUILTIN(f_draw_surface_general) {
  // The longest list here: indices 0 to 14, which the registration below matches with a count of
  // 15.
  draw_surface_general(A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), A(8), A(9), A(10), A(11), A(12), A(13),
                       A(14));
}
VX_BUILTIN(f_draw_surface_tiled) { draw_surface_tiled(A(0), A(1), A(2)); }
VX_BUILTIN(f_draw_surface_tiled_ext) { draw_surface_tiled_ext(A(0), A(1), A(2), A(3), A(4), A(5), A(6)); }
// The string is argument 1 here, not argument 0 as in screen_save.
VX_BUILTIN(f_surface_save) { surface_save(A(0), S(1)); }
VX_BUILTIN(f_surface_save_part) { surface_save_part(A(0), S(1), A(2), A(3), A(4), A(5)); }
VX_BUILTIN(f_surface_getpixel) { result.set_real(surface_getpixel(A(0), A(1), A(2))); }
VX_BUILTIN(f_surface_copy) { surface_copy(A(0), A(1), A(2), A(3)); }
VX_BUILTIN(f_surface_copy_part) { surface_copy_part(A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7)); }

#undef A
#undef S
#undef GET0
#undef GET1
#undef SET1
#undef SET2

}  // namespace

// Enters each handler under its script name, group by group in the order of the definitions above.
// A new function needs a handler there and a line here, whose last number is one more than the
// highest argument index the handler reads. Handler and count are not tied together by the
// compiler, so they have to be changed as a pair.
void register_display_functions() {
  // The quoted name is the one scripts use; a misspelling in it still compiles.
  register_function("display_get_width", f_display_get_width, 0);
  register_function("display_get_height", f_display_get_height, 0);
  register_function("display_get_colordepth", f_display_get_colordepth, 0);
  register_function("display_get_frequency", f_display_get_frequency, 0);
  register_function("display_set_size", f_display_set_size, 2);
  register_function("display_set_colordepth", f_display_set_colordepth, 1);
  register_function("display_set_frequency", f_display_set_frequency, 1);
  register_function("display_set_all", f_display_set_all, 4);
  register_function("display_test_all", f_display_test_all, 4);
  register_function("display_reset", f_display_reset, 0);
  register_function("display_mouse_get_x", f_display_mouse_get_x, 0);
  register_function("display_mouse_get_y", f_display_mouse_get_y, 0);
  register_function("display_mouse_set", f_display_mouse_set, 2);

  register_function("window_set_visible", f_window_set_visible, 1);
  register_function("window_get_visible", f_window_get_visible, 0);
  register_function("window_set_fullscreen", f_window_set_fullscreen, 1);
  register_function("window_get_fullscreen", f_window_get_fullscreen, 0);
  register_function("window_set_showborder", f_window_set_showborder, 1);
  register_function("window_get_showborder", f_window_get_showborder, 0);
  register_function("window_set_showicons", f_window_set_showicons, 1);
  register_function("window_get_showicons", f_window_get_showicons, 0);
  register_function("window_set_stayontop", f_window_set_stayontop, 1);
  register_function("window_get_stayontop", f_window_get_stayontop, 0);
  register_function("window_set_sizeable", f_window_set_sizeable, 1);
  register_function("window_get_sizeable", f_window_get_sizeable, 0);
  // The count of 1 covers args[0], which the handler inspects before it uses the text.
  register_function("window_set_caption", f_window_set_caption, 1);
  register_function("window_get_caption", f_window_get_caption, 0);
  register_function("window_set_cursor", f_window_set_cursor, 1);
  register_function("window_get_cursor", f_window_get_cursor, 0);
  register_function("window_set_color", f_window_set_color, 1);
  register_function("window_get_color", f_window_get_color, 0);
  register_function("window_set_position", f_window_set_position, 2);
  register_function("window_set_size", f_window_set_size, 2);
  register_function("window_set_rectangle", f_window_set_rectangle, 4);
  register_function("window_center", f_window_center, 0);
  register_function("window_default", f_window_default, 0);
  register_function("window_get_x", f_window_get_x, 0);
  register_function("window_get_y", f_window_get_y, 0);
  register_function("window_get_width", f_window_get_width, 0);
  register_function("window_get_height", f_window_get_height, 0);
  register_function("window_set_region_size", f_window_set_region_size, 3);
  register_function("window_get_region_width", f_window_get_region_width, 0);
  register_function("window_get_region_height", f_window_get_region_height, 0);
  register_function("window_set_region_scale", f_window_set_region_scale, 2);
  register_function("window_get_region_scale", f_window_get_region_scale, 0);
  register_function("window_mouse_get_x", f_window_mouse_get_x, 0);
  register_function("window_mouse_get_y", f_window_mouse_get_y, 0);
  register_function("window_mouse_set", f_window_mouse_set, 2);
  register_function("window_view_mouse_get_x", f_window_view_mouse_get_x, 1);
  register_function("window_view_mouse_get_y", f_window_view_mouse_get_y, 1);
  register_function("window_view_mouse_set", f_window_view_mouse_set, 3);
  register_function("window_views_mouse_get_x", f_window_views_mouse_get_x, 0);
  register_function("window_views_mouse_get_y", f_window_views_mouse_get_y, 0);
  register_function("window_views_mouse_set", f_window_views_mouse_set, 2);

  register_function("set_synchronization", f_set_synchronization, 1);
  register_function("screen_redraw", f_screen_redraw, 0);
  register_function("screen_refresh", f_screen_refresh, 0);
  register_function("screen_wait_vsync", f_screen_wait_vsync, 0);
  register_function("screen_save", f_screen_save, 1);
  // Five arguments: the string at index 0 and numbers at 1 to 4.
  register_function("screen_save_part", f_screen_save_part, 5);
  register_function("draw_getpixel", f_draw_getpixel, 2);

  register_function("texture_exists", f_texture_exists, 1);
  register_function("texture_get_width", f_texture_get_width, 1);
  register_function("texture_get_height", f_texture_get_height, 1);
  register_function("texture_set_interpolation", f_texture_set_interpolation, 1);
  register_function("texture_set_blending", f_texture_set_blending, 1);
  register_function("texture_set_repeat", f_texture_set_repeat, 1);
  register_function("texture_preload", f_texture_preload, 1);
  register_function("texture_set_priority", f_texture_set_priority, 2);

  register_function("surface_create", f_surface_create, 2);
  register_function("surface_free", f_surface_free, 1);
  register_function("surface_exists", f_surface_exists, 1);
  register_function("surface_get_width", f_surface_get_width, 1);
  register_function("surface_get_height", f_surface_get_height, 1);
  register_function("surface_get_texture", f_surface_get_texture, 1);
  // Registered with one argument and giving a result, while surface_reset_target takes none and
  // gives none.
  register_function("surface_set_target", f_surface_set_target, 1);
  register_function("surface_reset_target", f_surface_reset_target, 0);
  register_function("draw_surface", f_draw_surface, 3);
  register_function("draw_surface_ext", f_draw_surface_ext, 8);
  register_function("draw_surface_stretched", f_draw_surface_stretched, 5);
  register_function("draw_surface_stretched_ext", f_draw_surface_stretched_ext, 7);
  register_function("draw_surface_part", f_draw_surface_part, 7);
  // Four more than draw_surface_part, matching the indices 7 to 10 that only the extended handler
  // reads.
  register_function("draw_surface_part_ext", f_draw_surface_part_ext, 11);
  register_function("draw_surface_general", f_draw_surface_general, 15);
  register_function("draw_surface_tiled", f_draw_surface_tiled, 3);
  register_function("draw_surface_tiled_ext", f_draw_surface_tiled_ext, 7);
  register_function("surface_save", f_surface_save, 2);
  // Six arguments: a number, the string at index 1, then four numbers.
  register_function("surface_save_part", f_surface_save_part, 6);
  register_function("surface_getpixel", f_surface_getpixel, 3);
  register_function("surface_copy", f_surface_copy, 4);
  // Twice the count of surface_copy, since the handler reads indices 0 to 7.
  register_function("surface_copy_part", f_surface_copy_part, 8);
}

}  // namespace vx
