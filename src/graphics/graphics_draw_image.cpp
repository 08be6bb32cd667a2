/*
 * Resolves a sprite image or a background to its texture, size and origin, and maps each drawing
 * form to one call of the texture functions. Callers fill an RDrawImage first and go on to an
 * image_draw function only if that succeeded. Degrees become radians on the way. The one piece of
 * state is the room-size hook, which decides the area that the tiled form fills.
 */
#include "graphics/graphics_draw_image.h"

#include <cmath>
#include <numbers>

#include "graphics/graphics_lists.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "script/script_host.h"

namespace vx {

namespace {
// The current room's size, installed by the room module; it leaves the sizes alone
// without a room.
void (*room_area)(int* width, int* height) = nullptr;
}  // namespace

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

bool sprite_draw_image(int sprite, double subimg, double current_image, RDrawImage* out) {
  const CSprite* s = sprite_list().get(sprite);
  // A missing sprite leaves *out untouched.
  if (!s) {
    report_error("Trying to draw non-existing sprite.", false);
    return false;
  }
  // An explicit subimage is rounded as integer arguments are; a negative one asks for
  // the calling instance's current image.
  const double wanted = subimg < 0 ? std::floor(current_image) : std::nearbyint(subimg);
  const int count = s->image_count();
  // Image 0 stands in when the sprite has no images or the wanted number is infinite or not a
  // number, which could not be converted to int.
  int index = 0;
  if (count > 0 && std::isfinite(wanted)) {
    // The remainder is taken before the conversion, so huge numbers still fit an int. It keeps the
    // sign of the dividend: with 4 images, 6 gives 2, while -1 gives -1 and is then raised to 3.
    index = static_cast<int>(std::fmod(wanted, count));
    if (index < 0) index += count;
  }
  // An image without an entry in the texture list gets -1 instead of a read past its end.
  out->texture = index < static_cast<int>(s->textures.size()) ? s->textures[index] : -1;
  out->width = s->width();
  out->height = s->height();
  out->xorigin = s->xorigin;
  out->yorigin = s->yorigin;
  return true;
}

bool background_draw_image(int background, RDrawImage* out) {
  const CBackground* b = background_list().get(background);
  if (!b) {
    report_error("Trying to draw non-existing background.", false);
    return false;
  }
  *out = RDrawImage{b->texture, b->width(), b->height(), 0, 0};
  return true;
}

void set_tile_area_hook(void (*room_size)(int* width, int* height)) { room_area = room_size; }

void tile_area_size(int* width, int* height) {
  *width = window_state().region_width;
  *height = window_state().region_height;
  // The region's size is already stored, so it stands if the hook changes nothing.
  if (room_area) room_area(width, height);
}

void image_draw(const RDrawImage& image, double x, double y) {
  // The origin is subtracted here; the transformed form passes it on instead, because scaling and
  // rotation have to take it into account.
  texture_draw(image.texture, x - image.xorigin, y - image.yorigin);
}

void image_draw_ext(const RDrawImage& image, double x, double y, double xscale, double yscale, double rot,
                    std::int32_t colour, double alpha) {
  texture_draw_transformed(image.texture, colour, alpha, x, y, xscale, yscale, radians(rot), image.xorigin,
                           image.yorigin);
}

void image_draw_stretched_ext(const RDrawImage& image, double x, double y, double w, double h, std::int32_t colour,
                              double alpha) {
  // Written as !(w > 0) so that a NaN size is refused too; the image size is checked because it is
  // a divisor below.
  if (!(w > 0) || !(h > 0) || image.width < 1 || image.height < 1) return;
  // A 32-pixel image stretched to 48 gets a scale of 1.5. The origin is passed as 0, so the
  // sprite's own origin does not shift the result.
  texture_draw_transformed(image.texture, colour, alpha, x, y, w / image.width, h / image.height, 0, 0, 0);
}

void image_draw_part_ext(const RDrawImage& image, double left, double top, double width, double height, double x,
                         double y, double xscale, double yscale, std::int32_t colour, double alpha) {
  // The image's origin plays no part here, nor in the general form.
  texture_draw_part(image.texture, colour, alpha, left, top, width, height, x, y, xscale, yscale, 0);
}

void image_draw_general(const RDrawImage& image, double left, double top, double width, double height, double x,
                        double y, double xscale, double yscale, double rot, const std::int32_t colours[4],
                        double alpha) {
  const int c[4] = {colours[0], colours[1], colours[2], colours[3]};
  texture_draw_general(image.texture, c, alpha, left, top, width, height, x, y, xscale, yscale, radians(rot));
}

void image_draw_tiled_ext(const RDrawImage& image, double x, double y, double xscale, double yscale,
                          std::int32_t colour, double alpha) {
  int width = 0, height = 0;
  tile_area_size(&width, &height);
  // The area starts at (0, 0) and has the size of the room, or of the region without one.
  texture_draw_tiled(image.texture, colour, alpha, x, y, xscale, yscale, image.xorigin, image.yorigin, true, true,
                     RTileArea{0, 0, static_cast<double>(width), static_cast<double>(height)});
}

}  // namespace vx
