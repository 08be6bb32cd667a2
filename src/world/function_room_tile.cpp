// Tiles of the current room: adding, deleting, finding, reading and changing them
// one by one or by depth layer. Tile ids are the tiles' id field.
#include <algorithm>
#include <vector>

#include "graphics/function_graphics.h"
#include "graphics/graphics_lists.h"
#include "script/function_table.h"
#include "world/room_main.h"

namespace vx {

namespace {

// Null when there is no current room. Otherwise the pointer reaches into the room state itself, so
// changes through it take effect at once.
std::vector<RTile>* tiles() {
  CRoomState* state = current_room();
  return state ? &state->room.tiles : nullptr;
}

// The tile with that id, or null after "Tile does not exist.".
RTile* tile(double id) {
  // The script's real is rounded once, then the list is searched from the front.
  const std::int32_t wanted = round_int32(id);
  if (std::vector<RTile>* list = tiles())
    for (RTile& t : *list)
      if (t.id == wanted) return &t;
  // A missing room and an unknown id both end here with the same error. Callers test for null and
  // then leave result as it was.
  report_error("Tile does not exist.", false);
  return nullptr;
}

// Reports the error itself, so a caller just stops when it gets false.
bool background_exists(double background) {
  if (background_list().exists(round_int32(background))) return true;
  report_error("Background does not exist.", false);
  return false;
}

// The point lies in the tile's unscaled rectangle, right and bottom edges excluded
// (or included).
bool contains(const RTile& t, double px, double py, bool inclusive) {
  // With x = 32 and width = 16, a px of 48 is inside only when inclusive. Without it the tile
  // covers 32 up to just below 48, so two tiles side by side never both claim their shared edge.
  if (inclusive) return t.x <= px && px <= t.x + t.width && t.y <= py && py <= t.y + t.height;
  return t.x <= px && px < t.x + t.width && t.y <= py && py < t.y + t.height;
}

// A true answer from the predicate drops the tile. The remaining tiles keep their order but may
// move in memory, so no RTile pointer may be used after this call.
template <class Keep>
void remove_tiles(Keep remove) {
  if (std::vector<RTile>* list = tiles()) std::erase_if(*list, remove);
}

VX_BUILTIN(f_tile_add) {
  // Set first, so that an unknown background or a missing room answers -1.
  result.set_real(-1);
  if (!background_exists(args[0].real)) return;
  std::vector<RTile>* list = tiles();
  if (!list) return;
  // Visibility, scale, blend and alpha are not arguments and keep the values a fresh RTile starts
  // with.
  RTile t;
  t.background = int_argument(args[0]);
  t.left = int_argument(args[1]);
  t.top = int_argument(args[2]);
  t.width = int_argument(args[3]);
  t.height = int_argument(args[4]);
  t.x = args[5].real;
  t.y = args[6].real;
  t.depth = args[7].real;
  // The counter goes up before it is used, and the id must be set before push_back because the
  // list stores a copy.
  t.id = ++last_tile_id;
  list->push_back(t);
  result.set_real(t.id);
}

// An unknown id reports the error and removes nothing.
VX_BUILTIN(f_tile_delete) {
  if (const RTile* t = tile(args[0].real)) {
    // The id is copied because t points into the list, and erasing shifts other tiles over that
    // place while the predicate is still running.
    const std::int32_t id = t->id;
    remove_tiles([id](const RTile& x) { return x.id == id; });
  }
}

// Searches by itself instead of calling tile(), since an unknown id is a normal answer here and
// must not raise an error.
VX_BUILTIN(f_tile_exists) {
  const std::int32_t wanted = int_argument(args[0]);
  if (const std::vector<RTile>* list = tiles())
    result.set_real(std::any_of(list->begin(), list->end(), [wanted](const RTile& t) { return t.id == wanted; }));
}

// Field readers: 0 after the error.
#define TILE_GET(name, field) \
  VX_BUILTIN(f_tile_get_##name) { \
    if (const RTile* t = tile(args[0].real)) result.set_real(t->field); \
  }
// Each line makes one handler. All fields go out through set_real, so whole numbers and the
// visible flag reach the script as reals too.
TILE_GET(x, x)
TILE_GET(y, y)
TILE_GET(left, left)
TILE_GET(top, top)
TILE_GET(width, width)
TILE_GET(height, height)
TILE_GET(depth, depth)
TILE_GET(visible, visible)
TILE_GET(xscale, xscale)
TILE_GET(yscale, yscale)
TILE_GET(blend, blend)
TILE_GET(alpha, alpha)
TILE_GET(background, background)
#undef TILE_GET

VX_BUILTIN(f_tile_set_position) {
  if (RTile* t = tile(args[0].real)) {
    t->x = args[1].real;
    t->y = args[2].real;
  }
}
// Width and height are also the area that contains() tests, so a new region changes which points
// hit the tile.
VX_BUILTIN(f_tile_set_region) {
  if (RTile* t = tile(args[0].real)) {
    t->left = int_argument(args[1]);
    t->top = int_argument(args[2]);
    t->width = int_argument(args[3]);
    t->height = int_argument(args[4]);
  }
}
// The tile is looked up first, so a bad tile id gives one error and the background is not checked.
// An unknown background leaves the old one in place.
VX_BUILTIN(f_tile_set_background) {
  RTile* t = tile(args[0].real);
  if (t && background_exists(args[1].real)) t->background = int_argument(args[1]);
}
VX_BUILTIN(f_tile_set_visible) {
  if (RTile* t = tile(args[0].real)) t->visible = args[1].truth();
}
// Only the field changes. The tile keeps its place in the list, which is the order the find
// functions go by.
VX_BUILTIN(f_tile_set_depth) {
  if (RTile* t = tile(args[0].real)) t->depth = args[1].real;
}
VX_BUILTIN(f_tile_set_scale) {
  if (RTile* t = tile(args[0].real)) {
    t->xscale = args[1].real;
    t->yscale = args[2].real;
  }
}
VX_BUILTIN(f_tile_set_blend) {
  if (RTile* t = tile(args[0].real)) t->blend = int_argument(args[1]);
}
VX_BUILTIN(f_tile_set_alpha) {
  if (RTile* t = tile(args[0].real)) t->alpha = args[1].real;
}

// The first tile in list order that contains the point and passes `accept`; -1 when none.
template <class Accept>
double find_tile(double px, double py, Accept accept) {
  // When tiles overlap, the earliest in the list wins, whatever its depth.
  if (const std::vector<RTile>* list = tiles())
    for (const RTile& t : *list)
      if (contains(t, px, py, false) && accept(t)) return t.id;
  return -1;
}

VX_BUILTIN(f_tile_find) {
  // Depth 0 counts as background here: a tile at 0 is found only when the flag is false.
  const bool foreground = args[2].truth();
  result.set_real(find_tile(args[0].real, args[1].real,
                            [foreground](const RTile& t) { return foreground ? t.depth < 0 : t.depth >= 0; }));
}
VX_BUILTIN(f_tile_delete_at) {
  const double px = args[0].real, py = args[1].real;
  const bool foreground = args[2].truth();
  // This test is wider than the one in tile_find. The right and bottom edges count, and a tile at
  // depth 0 goes with either flag. Every match is removed, not just the first.
  remove_tiles([=](const RTile& t) {
    return contains(t, px, py, true) && (foreground ? t.depth <= 0 : t.depth >= 0);
  });
}

// Every tile of exactly that depth.
template <class Change>
void each_of_layer(double depth, Change change) {
  // Depths are compared exactly, so 10.5 does not match 10. The change must not add or remove
  // tiles, because the loop is still walking the list.
  if (std::vector<RTile>* list = tiles())
    for (RTile& t : *list)
      if (t.depth == depth) change(t);
}

VX_BUILTIN(f_tile_layer_hide) { each_of_layer(args[0].real, [](RTile& t) { t.visible = false; }); }
VX_BUILTIN(f_tile_layer_show) { each_of_layer(args[0].real, [](RTile& t) { t.visible = true; }); }
VX_BUILTIN(f_tile_layer_delete) {
  const double depth = args[0].real;
  remove_tiles([depth](const RTile& t) { return t.depth == depth; });
}
// The shift is relative: a tile at x = 100 with dx = -8 ends at 92.
VX_BUILTIN(f_tile_layer_shift) {
  const double dx = args[1].real, dy = args[2].real;
  each_of_layer(args[0].real, [dx, dy](RTile& t) {
    t.x += dx;
    t.y += dy;
  });
}
VX_BUILTIN(f_tile_layer_find) {
  const double depth = args[0].real;
  result.set_real(find_tile(args[1].real, args[2].real, [depth](const RTile& t) { return t.depth == depth; }));
}
// Takes every tile of the layer under the point, but with the right and bottom edges excluded,
// unlike tile_delete_at.
VX_BUILTIN(f_tile_layer_delete_at) {
  const double depth = args[0].real, px = args[1].real, py = args[2].real;
  remove_tiles([=](const RTile& t) { return t.depth == depth && contains(t, px, py, false); });
}
// Each tile is visited once, so a moved tile is not handled twice. Tiles already at the new depth
// form one layer with the moved ones, and later layer calls cannot tell them apart.
VX_BUILTIN(f_tile_layer_depth) {
  const double depth = args[1].real;
  each_of_layer(args[0].real, [depth](RTile& t) { t.depth = depth; });
}

}  // namespace

// The counts follow the highest index read: tile_add uses args[0] to args[7], so it is registered
// with 8.
void register_tile_functions() {
  register_function("tile_add", f_tile_add, 8);
  register_function("tile_delete", f_tile_delete, 1);
  register_function("tile_exists", f_tile_exists, 1);
  register_function("tile_get_x", f_tile_get_x, 1);
  register_function("tile_get_y", f_tile_get_y, 1);
  register_function("tile_get_left", f_tile_get_left, 1);
  register_function("tile_get_top", f_tile_get_top, 1);
  register_function("tile_get_width", f_tile_get_width, 1);
  register_function("tile_get_height", f_tile_get_height, 1);
  register_function("tile_get_depth", f_tile_get_depth, 1);
  register_function("tile_get_visible", f_tile_get_visible, 1);
  register_function("tile_get_xscale", f_tile_get_xscale, 1);
  register_function("tile_get_yscale", f_tile_get_yscale, 1);
  register_function("tile_get_blend", f_tile_get_blend, 1);
  register_function("tile_get_alpha", f_tile_get_alpha, 1);
  register_function("tile_get_background", f_tile_get_background, 1);
  register_function("tile_set_position", f_tile_set_position, 3);
  register_function("tile_set_region", f_tile_set_region, 5);
  register_function("tile_set_background", f_tile_set_background, 2);
  register_function("tile_set_visible", f_tile_set_visible, 2);
  register_function("tile_set_depth", f_tile_set_depth, 2);
  register_function("tile_set_scale", f_tile_set_scale, 3);
  register_function("tile_set_blend", f_tile_set_blend, 2);
  register_function("tile_set_alpha", f_tile_set_alpha, 2);
  register_function("tile_find", f_tile_find, 3);
  register_function("tile_delete_at", f_tile_delete_at, 3);
  register_function("tile_layer_hide", f_tile_layer_hide, 1);
  register_function("tile_layer_show", f_tile_layer_show, 1);
  register_function("tile_layer_delete", f_tile_layer_delete, 1);
  register_function("tile_layer_shift", f_tile_layer_shift, 3);
  register_function("tile_layer_find", f_tile_layer_find, 3);
  register_function("tile_layer_delete_at", f_tile_layer_delete_at, 3);
  register_function("tile_layer_depth", f_tile_layer_depth, 2);
}

}  // namespace vx
