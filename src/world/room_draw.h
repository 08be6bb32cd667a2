// One frame of the current room: per visible view (or once for the whole room) the
// background colour, the background layers, tiles and instances interleaved by
// depth, the foreground layers and the cursor sprite. Also the views that follow an
// instance, the window caption, and the region adapted when a room starts.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

class CRoom;
class CInstanceList;

// The image with which the cursor sprite is drawn; the step cycle counts it up once
// per step.
extern std::int32_t cursor_frame;

// The whole frame into the back buffer (it does not present).
void draw_frame();
// The drawing region for the room that has just become current.
void adapt_region_to_room();

// Moves the room's visible views that follow an instance (views enabled only).
void update_views(CRoom& room, const CInstanceList& instances);
// The caption: the room's, then the score, lives and health when they are shown.
std::string frame_caption(const CRoom& room);
// Stable insertion sort of the tiles by depth, largest first, when out of order.
void sort_tiles_by_depth(CRoom& room);

// Installs the frame as the step's drawing, screen_redraw's room, the region
// adapting at room start, draw_getpixel's view and the area the tiled forms cover.
void install_room_drawing();

}  // namespace vx
