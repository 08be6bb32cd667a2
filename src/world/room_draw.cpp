/*
 * Draws one frame of the current room and keeps its views, the window caption and the drawing
 * region in step with it. draw_frame first moves the views and sorts instances and tiles, because
 * draw_by_depth merges lists it takes to be sorted already. It then runs draw_room once per
 * visible view, or once for the whole room when views are off, after setting the viewport, the
 * projection and the rectangle used for culling. The current view number and the drawing depth are
 * shared state that changes during the frame and is set back to 0 at its end.
 */
#include "world/room_draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_draw.h"
#include "graphics/graphics_draw_image.h"
#include "graphics/graphics_lists.h"
#include "graphics/graphics_surface.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "script/variable_builtin.h"
#include "world/event_main.h"
#include "world/instance_list.h"
#include "world/object_main.h"
#include "world/room_main.h"
#include "world/step_hooks.h"
#include "world/variable_builtin_world.h"

namespace vx {

std::int32_t cursor_frame = 0;

namespace {

// Follow targets from this number up are looked up as instance ids, smaller ones as object
// indices.
constexpr std::int32_t kFirstInstanceId = 100000;
// Depths of the fixed stages. Room contents are capped at kMaxDepth, so a tile of depth 15000 is
// recorded at 11000, still below the 12000 of the background layers.
constexpr double kLayerDepth = 12000, kMaxDepth = 11000, kForegroundDepth = -12000, kCursorDepth = -13000;
constexpr std::int32_t kWhite = 16777215;

// The part of the room in view, in room coordinates: tiles are culled against it and tiled layers
// are laid over it.
struct RVisible {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// A null pointer counts as inactive, so the result of a failed lookup can be passed straight in.
bool active(const CInstance* i) { return i && !i->marked && !i->deactivated; }

// The instance a view follows: the first active one of an object (its descendants
// included), or the active one with that id.
const CInstance* followed(const CInstanceList& instances, std::int32_t target) {
  if (target >= kFirstInstanceId) {
    const CInstance* i = const_cast<CInstanceList&>(instances).find(target);
    return active(i) ? i : nullptr;
  }
  if (!object_exists(target)) return nullptr;
  // Inactive members are passed over, so when the followed instance is deactivated the view turns
  // to the next active one of the family.
  for (std::int32_t k = 0, n = instances.family_count(target); k < n; ++k)
    if (const CInstance* i = instances.family_at(target, k); active(i)) return i;
  return nullptr;
}

// One axis of following: the border, the room, then the speed limit.
std::int32_t follow_axis(std::int32_t v, std::int32_t size, std::int32_t border, std::int32_t speed,
                         std::int32_t position, std::int32_t room_size) {
  // The speed limit below is measured from where the view stood before this call.
  const std::int32_t previous = v;
  // A border of half the view or more leaves no free middle, so the view centres on the position.
  // Otherwise it moves just far enough: with v 0, size 640, border 32 and position 700, 640 is
  // less than 732 and v becomes 92.
  if (2 * border >= size)
    v = position - size / 2;
  else if (position - border < v)
    v = position - border;
  else if (v + size < position + border)
    v = position + border - size;
  if (v < 0) v = 0;
  // This test comes after the one for 0, so a view larger than the room ends with a negative v:
  // size 640 in a room of 500 gives -140.
  if (v + size > room_size) v = room_size - size;
  // A negative speed means no limit and 0 holds the view still. Coming last, the limit wins over
  // the border and the room: with speed 10 the move from 0 to 92 stops at 10.
  if (speed >= 0) v = std::clamp(v, previous - speed, previous + speed);
  return v;
}

void set_drawing_depth(double depth) { d3d_state().drawing_depth = depth; }

// draw_room calls this twice, once for each value of foreground. Within a pass the layers are
// drawn in array order, so a later one covers an earlier one.
void draw_layers(const CRoom& room, bool foreground, const RVisible& r) {
  for (const CBack& layer : room.backgrounds) {
    if (!layer.visible || layer.foreground != foreground) continue;
    const CBackground* b = background_list().get(layer.background);
    if (!b) continue;
    texture_draw_tiled(b->texture, layer.blend, layer.alpha, layer.x, layer.y, layer.xscale, layer.yscale, 0, 0,
                       layer.tile_horizontally, layer.tile_vertically,
                       RTileArea{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
}

void draw_tile(const RTile& t, const RVisible& r) {
  const CBackground* b = background_list().get(t.background);
  if (!b) return;
  // A negative scale puts the second corner before the first: x 100, width 16 and xscale -1 give
  // 100 and 84. The corners are swapped so that the culling test sees 84 to 100.
  double x1 = t.x, x2 = t.x + t.width * t.xscale, y1 = t.y, y2 = t.y + t.height * t.yscale;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // tiles outside the visible rectangle are not sent to the device
  if (x2 < r.left || x1 > r.right || y2 < r.top || y1 > r.bottom) return;
  // The stored position and signed scales are passed on, since the swapped corners serve the
  // culling test alone.
  texture_draw_part(b->texture, t.blend, t.alpha, t.left, t.top, t.width, t.height, t.x, t.y, t.xscale, t.yscale, 0);
}

void draw_instance(CInstance& i) {
  // A draw event replaces the default drawing, so such an instance shows its sprite only if the
  // event draws it.
  if (find_event(i.object_index, kEventDraw, 0).event) {
    perform_event_for_instance(&i, &i, kEventDraw, 0);
    return;
  }
  const CSprite* s = sprite_list().get(i.sprite_index);
  if (!s) return;
  RDrawImage image;
  sprite_draw_image(i.sprite_index, -1, i.image_index, &image);
  // The plain call takes no scale, angle, blend or alpha, so it serves only when all of these are
  // neutral.
  if (i.image_xscale == 1 && i.image_yscale == 1 && i.image_angle == 0 && i.image_blend == kWhite &&
      i.image_alpha == 1)
    image_draw(image, i.x, i.y);
  else
    image_draw_ext(image, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle, i.image_blend, i.image_alpha);
}

void draw_cursor() {
  const std::int32_t cursor = variable_state().cursor_sprite;
  if (!sprite_list().exists(cursor)) return;
  const RPoint mouse = window_mouse_room_position();
  RDrawImage image;
  sprite_draw_image(cursor, cursor_frame, 0, &image);
  image_draw_ext(image, mouse.x, mouse.y, 1, 1, 0, kWhite, 1);
}

// Tiles, instances and particle systems merged by depth, largest first; at equal depth
// particle systems come first, then instances, then tiles.
void draw_by_depth(CRoom& room, const CInstanceList& instances, const RVisible& r) {
  constexpr double kParticleDepthLimit = -100000000;
  const RStepHooks& hooks = step_hooks();
  // The depth of the particle systems next in turn. A value not above kParticleDepthLimit means
  // that none are left, which the loop needs in order to end.
  double d = hooks.particle_top_depth();
  std::size_t i = 0;
  std::int32_t j = 0;
  const std::size_t tiles = room.tiles.size();
  const std::int32_t count = instances.count();
  while (i < tiles || j < count || d > kParticleDepthLimit) {
    CInstance* instance = j < count ? instances.at(j) : nullptr;
    // Hidden entries are stepped over before any depths are compared, so they cannot hold back the
    // others. The test is repeated on every pass because draw events run in between and may change
    // the instance.
    if (instance && (!active(instance) || !instance->visible)) {
      ++j;
      continue;
    }
    if (i < tiles && !room.tiles[i].visible) {
      ++i;
      continue;
    }
    // With a particle system, an instance and a tile all at depth 10, >= lets the particles go
    // first. The strict > in the tile branch then fails, so the instance is drawn, and the tile
    // follows once no instance of that depth is in front.
    if ((!instance || d >= instance->depth) && (i >= tiles || d >= room.tiles[i].depth) &&
        d > kParticleDepthLimit) {
      set_drawing_depth(std::min(d, kMaxDepth));
      hooks.draw_particle_systems(d);
      d = hooks.particle_depth_below(d);
    } else if (i < tiles && (!instance || room.tiles[i].depth > instance->depth)) {
      set_drawing_depth(std::min(room.tiles[i].depth, kMaxDepth));
      draw_tile(room.tiles[i], r);
      ++i;
    } else if (instance) {
      set_drawing_depth(std::min(instance->depth, kMaxDepth));
      draw_instance(*instance);
      ++j;
    }
  }
}

// Draws into the viewport and projection the caller has set, and runs again for each visible view,
// so draw events run once per view in a frame.
void draw_room(CRoom& room, const CInstanceList& instances, const RVisible& r) {
  Device3D* device = d3d_device();
  if (d3d_state().mode_3d) device->clear(false, true, 0, 1.0f);
  if (room.show_background_color) device->clear(true, false, colour_to_pixel(room.background_color), 1);
  set_drawing_depth(kLayerDepth);
  draw_layers(room, false, r);
  draw_by_depth(room, instances, r);
  set_drawing_depth(kForegroundDepth);
  draw_layers(room, true, r);
  set_drawing_depth(kCursorDepth);
  draw_cursor();
}

// Used before the views to clear the whole region, and after them so that later drawing is not
// confined to the last view's port.
void whole_region() {
  const RWindowState& w = window_state();
  d3d_set_viewport(0, 0, w.region_width, w.region_height);
  d3d_set_projection(0, 0, w.region_width, w.region_height, 0);
}

// The caption is set only when it changes: the window system's title is not free.
std::string g_caption;

// g_caption holds the last text given to the window. It starts empty, so an empty caption at the
// start leaves the title alone.
void set_caption(const CRoom& room) {
  std::string caption = frame_caption(room);
  if (caption == g_caption) return;
  g_caption = std::move(caption);
  window_set_caption(g_caption);
}

// The cast drops the fraction towards zero: 12.9 is appended as 12.
void append_number(std::string& out, double value) {
  out += std::to_string(static_cast<long long>(value));
}

int current_view_index() { return variable_state().view_current; }

// Without a current room both outputs keep the values the caller put there.
void room_size(int* width, int* height) {
  if (const CRoomState* state = current_room()) {
    *width = state->room.width;
    *height = state->room.height;
  }
}

}  // namespace

void update_views(CRoom& room, const CInstanceList& instances) {
  // Every slot is cleared first, so views that were switched off, singly or all together, leave
  // nothing registered from the previous frame.
  for (int v = 0; v < kRoomViews; ++v) window_clear_view(v);
  if (!room.views_enabled) return;
  for (int v = 0; v < kRoomViews; ++v) {
    CView& view = room.views[v];
    if (!view.visible) continue;
    if (const CInstance* i = followed(instances, view.object_following)) {
      // The new position is written back into the room, so the next frame follows on from it and
      // the speed limit counts from there.
      view.xview = follow_axis(view.xview, view.wview, view.hborder, view.hspeed, round_even(i->x), room.width);
      view.yview = follow_axis(view.yview, view.hview, view.vborder, view.vspeed, round_even(i->y), room.height);
    }
    RViewSlot slot;
    slot.used = true;
    slot.view_x = view.xview;
    slot.view_y = view.yview;
    slot.view_width = view.wview;
    slot.view_height = view.hview;
    slot.port_x = view.xport;
    slot.port_y = view.yport;
    slot.port_width = view.wport;
    slot.port_height = view.hport;
    slot.angle = view.angle;
    window_register_view(v, slot);
  }
}

std::string frame_caption(const CRoom& room) {
  const RVariableState& s = variable_state();
  std::string caption = room.caption;
  // A score of 0 or less stays out of the caption until score_asked is set. With a room caption
  // "Cave", a score caption "score: " and score 50, the result is "Cave score: 50".
  if (s.show_score && (s.score_asked || s.score > 0)) {
    caption += ' ';
    caption += s.caption_score.view();
    append_number(caption, s.score);
  }
  if (s.show_lives) {
    caption += ' ';
    caption += s.caption_lives.view();
    append_number(caption, s.lives);
  }
  if (s.show_health) {
    caption += ' ';
    caption += s.caption_health.view();
    append_number(caption, round_even(s.health));
  }
  return caption;
}

void sort_tiles_by_depth(CRoom& room) {
  auto& tiles = room.tiles;
  auto deeper = [](const RTile& a, const RTile& b) { return a.depth > b.depth; };
  // Tiles already in order, equal depths included, cost a single pass, the usual case from frame
  // to frame.
  if (std::is_sorted(tiles.begin(), tiles.end(), deeper)) return;
  for (std::size_t k = 1; k < tiles.size(); ++k) {
    RTile t = tiles[k];
    std::size_t m = k;
    // Only strictly shallower tiles are shifted, which keeps equal depths in their old order: 5,
    // 10a, 10b becomes 10a, 5, 10b and then 10a, 10b, 5.
    for (; m > 0 && deeper(t, tiles[m - 1]); --m) tiles[m] = tiles[m - 1];
    tiles[m] = t;
  }
}

void draw_frame() {
  CRoomState* state = current_room();
  Device3D* device = d3d_device();
  if (!state || !device) return;
  CRoom& room = state->room;
  CInstanceList& instances = room_instances();
  update_views(room, instances);
  instances.sort_by_depth();
  sort_tiles_by_depth(room);
  RVariableState& vars = variable_state();
  if (room.views_enabled) {
    whole_region();
    // Parts of the region that no view port covers show this window colour.
    device->clear(true, false, colour_to_pixel(window_state().color), 1);
    for (int v = 0; v < kRoomViews; ++v) {
      const CView& view = room.views[v];
      if (!view.visible) continue;
      // Set before drawing, so that draw events and the current view hook see the view being
      // drawn.
      vars.view_current = v;
      d3d_set_viewport(view.xport, view.yport, view.wport, view.hport);
      d3d_set_projection(view.xview, view.yview, view.wview, view.hview, view.angle);
      RVisible r{static_cast<double>(view.xview), static_cast<double>(view.yview),
                 static_cast<double>(view.xview + view.wview), static_cast<double>(view.yview + view.hview)};
      // A turned view reaches beyond its upright rectangle, so each side grows by half the other
      // dimension. At 640 by 480 the sides move out by 240 and top and bottom by 320, which covers
      // the half diagonal of 400 from the centre at any angle.
      if (std::abs(view.angle) >= 0.01) {
        r.left -= view.hview / 2;
        r.top -= view.wview / 2;
        r.right += view.hview / 2;
        r.bottom += view.wview / 2;
      }
      draw_room(room, instances, r);
    }
    whole_region();
  } else {
    vars.view_current = 0;
    d3d_set_viewport(0, 0, room.width, room.height);
    d3d_set_projection(0, 0, room.width, room.height, 0);
    draw_room(room, instances, RVisible{0, 0, static_cast<double>(room.width), static_cast<double>(room.height)});
  }
  // Drawing after the frame would otherwise inherit the cursor's depth.
  set_drawing_depth(0);
  set_caption(room);
  vars.view_current = 0;
}

void adapt_region_to_room() {
  const CRoomState* state = current_room();
  RWindowState& w = window_state();
  if (!state || !w.window) return;
  const CRoom& room = state->room;
  int width = room.width, height = room.height;
  if (room.views_enabled) {
    // With views on, the region must hold the right and bottom edges of all visible ports, and is
    // at least 8 by 8. Ports 640 wide at xport 0 and 640 give a width of 1280, which the screen
    // size then caps.
    width = height = 8;
    for (const CView& view : room.views) {
      if (!view.visible) continue;
      width = std::max(width, view.xport + view.wport);
      height = std::max(height, view.yport + view.hport);
    }
  }
  width = std::min(width, w.window->screen_width());
  height = std::min(height, w.window->screen_height());
  // An unchanged size leaves the window as it is; region_adapted makes sure that the first call
  // goes through even if the sizes happen to agree.
  if (w.region_adapted && width == w.region_width && height == w.region_height) return;
  w.region_adapted = true;
  window_set_region_size(width, height, 1);
  window_default();
  d3d_set_region_size(width, height);
}

// Must run before the first enter_room, which skips unset hooks and would then neither adapt the
// region nor show the window.
void install_room_drawing() {
  step_hooks().draw_frame = draw_frame;
  room_hooks().adapt_region = adapt_region_to_room;
  room_hooks().show_game_window = [] { window_set_visible(1); };
  set_room_draw_hook(draw_frame);
  set_current_view_hook(current_view_index);
  set_tile_area_hook(room_size);
}

}  // namespace vx
