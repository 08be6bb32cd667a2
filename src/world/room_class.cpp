/*
 * Reads and writes room records, and works out the stretch and scrolling of background layers. The
 * record has no field names, so read_room_record and write_room_record, with their layer and view
 * helpers, must keep the same fields in the same order. Positions and speeds of layers are read as
 * integers and pass through to_stored_int on the way out.
 */
#include "world/room_class.h"

#include "base/record_io.h"

namespace vx {

// Sets the scales that make a stretched layer fill the room: a room 800 wide with a background 640
// wide gives an xscale of 1.25. The room size must be set beforehand, and a later change of size
// needs another call.
void CRoom::apply_layer_stretch(const BackgroundSize& background_size) {
  for (CBack& layer : backgrounds) {
    if (!layer.stretch) continue;
    const auto size = background_size(layer.background);
    // Without a known size the layer keeps its present scales.
    if (!size) continue;
    // The test avoids dividing by zero, and the cast keeps the fraction. Width and height are
    // handled apart, so one bad dimension does not stop the other.
    if (size->first > 0) layer.xscale = static_cast<double>(width) / size->first;
    if (size->second > 0) layer.yscale = static_cast<double>(height) / size->second;
  }
}

namespace {

// Sets the stored fields and leaves xscale and yscale alone; those come from apply_layer_stretch.
void read_layer(CStream& s, CBack& b) {
  b.visible = s.read_bool();
  b.foreground = s.read_bool();
  b.background = s.read_int();
  b.x = s.read_int();
  b.y = s.read_int();
  b.tile_horizontally = s.read_bool();
  b.tile_vertically = s.read_bool();
  b.hspeed = s.read_int();
  b.vspeed = s.read_int();
  b.stretch = s.read_bool();
}

// Mirrors read_layer field by field; a field added to one must be added at the same place in the
// other, or the values after it shift.
void write_layer(CWriteStream& out, const CBack& b) {
  out.write_bool(b.visible);
  out.write_bool(b.foreground);
  out.write_int(b.background);
  out.write_int(to_stored_int(b.x));
  out.write_int(to_stored_int(b.y));
  out.write_bool(b.tile_horizontally);
  out.write_bool(b.tile_vertically);
  out.write_int(to_stored_int(b.hspeed));
  out.write_int(to_stored_int(b.vspeed));
  out.write_bool(b.stretch);
}

// The area in the room comes first, then the port, the borders, the speeds and the followed
// object; write_view repeats this order.
void read_view(CStream& s, CView& v) {
  v.visible = s.read_bool();
  v.xview = s.read_int();
  v.yview = s.read_int();
  v.wview = s.read_int();
  v.hview = s.read_int();
  v.xport = s.read_int();
  v.yport = s.read_int();
  v.wport = s.read_int();
  v.hport = s.read_int();
  v.hborder = s.read_int();
  v.vborder = s.read_int();
  v.hspeed = s.read_int();
  v.vspeed = s.read_int();
  v.object_following = s.read_int();
}

void write_view(CWriteStream& out, const CView& v) {
  out.write_bool(v.visible);
  out.write_int(v.xview);
  out.write_int(v.yview);
  out.write_int(v.wview);
  out.write_int(v.hview);
  out.write_int(v.xport);
  out.write_int(v.yport);
  out.write_int(v.wport);
  out.write_int(v.hport);
  out.write_int(v.hborder);
  out.write_int(v.vborder);
  out.write_int(v.hspeed);
  out.write_int(v.vspeed);
  out.write_int(v.object_following);
}

}  // namespace

// Moves each layer by one step of its speed, visible or not: x 10 with hspeed -4 goes to 6, then
// 2. Positions are not wrapped here.
void CRoom::scroll_backgrounds() {
  for (CBack& layer : backgrounds) {
    layer.x += layer.hspeed;
    layer.y += layer.vspeed;
  }
}

bool read_room_record(CStream& s, CRoom& room) {
  // Resets to defaults first, so layers and views that the record does not hold keep default
  // values instead of those of an earlier room. On a false return the room may be partly filled.
  room = CRoom{};
  if (s.read_int() != kRoomVersion) return false;
  room.caption = s.read_string();
  room.width = s.read_int();
  room.height = s.read_int();
  room.speed = s.read_int();
  room.persistent = s.read_bool();
  room.background_color = s.read_int();
  room.show_background_color = s.read_bool();
  room.creation_code = s.read_string();
  const std::size_t layers = read_count(s, 40);
  // Checked before the loop, which would otherwise write past the last layer. Fewer layers than
  // kRoomLayers are accepted.
  if (layers > kRoomLayers) return false;
  for (std::size_t i = 0; i < layers; ++i) read_layer(s, room.backgrounds[i]);
  room.views_enabled = s.read_bool();
  const std::size_t views = read_count(s, 56);
  // The same limit for the views array.
  if (views > kRoomViews) return false;
  for (std::size_t i = 0; i < views; ++i) read_view(s, room.views[i]);
  // Instances have no fixed maximum, so the vector takes its size from the record; the loop then
  // fills the entries in stored order.
  room.instances.resize(read_count(s, 20));
  for (RRoomInstance& inst : room.instances) {
    inst.x = s.read_int();
    inst.y = s.read_int();
    // Stored as found: whether the object exists is not checked here.
    inst.object_index = s.read_int();
    inst.id = s.read_int();
    inst.creation_code = s.read_string();
  }
  room.tiles.resize(read_count(s, 36));
  for (RTile& tile : room.tiles) {
    tile.x = s.read_int();
    tile.y = s.read_int();
    tile.background = s.read_int();
    tile.left = s.read_int();
    tile.top = s.read_int();
    tile.width = s.read_int();
    tile.height = s.read_int();
    tile.depth = s.read_int();
    tile.id = s.read_int();
  }
  return true;
}

void write_room_record(CWriteStream& out, const CRoom& room) {
  out.write_int(kRoomVersion);
  out.write_string(room.caption);
  out.write_int(room.width);
  out.write_int(room.height);
  out.write_int(room.speed);
  out.write_bool(room.persistent);
  out.write_int(room.background_color);
  out.write_bool(room.show_background_color);
  out.write_string(room.creation_code);
  // Writes the full number of layers, unused ones included, so a record read with two layers is
  // written back with kRoomLayers. The count must equal the number of layers the loop writes.
  out.write_int(kRoomLayers);
  for (const CBack& layer : room.backgrounds) write_layer(out, layer);
  out.write_bool(room.views_enabled);
  // Views are likewise written in full, even when views_enabled is false.
  out.write_int(kRoomViews);
  for (const CView& view : room.views) write_view(out, view);
  write_count(out, room.instances.size());
  for (const RRoomInstance& inst : room.instances) {
    out.write_int(to_stored_int(inst.x));
    out.write_int(to_stored_int(inst.y));
    out.write_int(inst.object_index);
    out.write_int(inst.id);
    out.write_string(inst.creation_code);
  }
  write_count(out, room.tiles.size());
  // Field order must match the tile loop in read_room_record, with the id last.
  for (const RTile& tile : room.tiles) {
    out.write_int(to_stored_int(tile.x));
    out.write_int(to_stored_int(tile.y));
    out.write_int(tile.background);
    out.write_int(tile.left);
    out.write_int(tile.top);
    out.write_int(tile.width);
    out.write_int(tile.height);
    out.write_int(to_stored_int(tile.depth));
    out.write_int(tile.id);
  }
}

}  // namespace vx
