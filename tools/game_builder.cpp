/*
 * Builds a game's data in memory through small chained builders, then packs it into bytes or
 * writes it out with a runner. The object, room and time-line builders hold the game and an index
 * and fetch their record again for each change, while an event builder points straight at the
 * event it fills. Plain values are stored at once, but a reference to another resource by name is
 * queued as a fix, so resources can be added in any order. resolved() runs the queued fixes,
 * settles the last ids and the room order, and must come before packing; build() and write_game()
 * both go through it.
 */
#include "game_builder.h"

#include <algorithm>
#include <stdexcept>

#include "action_forms.h"
#include "game_packer.h"

namespace vx {

namespace {

// Turns a name into its list index. An unknown name throws instead of leaving a negative index in
// the game; kind only words the message.
template <class T>
int index_of(const CResourceList<T>& list, const std::string& name, const char* kind) {
  const int index = list.find(name);
  if (index < 0) throw std::invalid_argument(std::string("GameBuilder: no ") + kind + " named \"" + name + "\"");
  return index;
}

// Takes a slot with a null record first, because set() needs the index that add() gives. That
// index is what other records store to refer to this one.
template <class T>
int add_to(CResourceList<T>& list, std::string name, T item = T{}) {
  const int index = list.add(nullptr);
  list.set(index, std::make_unique<T>(std::move(item)), std::move(name));
  return index;
}

TBitmap32 filled_image(int width, int height, std::uint32_t pixel) {
  TBitmap32 image(width, height);
  std::fill(image.pixels.begin(), image.pixels.end(), pixel);
  return image;
}

}  // namespace

// ---- events ------------------------------------------------------------------------------

EventBuilder::EventBuilder(CEvent& event, ObjectBuilder* object) : event_(&event) {
  // A time-line moment passes null here, which leaves game_ unset; event() tests that to refuse
  // chaining.
  if (object) {
    game_ = &object->game();
    object_index_ = object->index();
  }
}

// Appends, so repeated calls build up a list of actions in call order.
EventBuilder& EventBuilder::code(std::string code, std::int32_t applies_to) {
  event_->actions.push_back(code_action(std::move(code), applies_to));
  return *this;
}

EventBuilder& EventBuilder::action(CAction action) {
  event_->actions.push_back(std::move(action));
  return *this;
}

// Goes back to the owning object by its index, so a chain can move on to another event of the same
// object, also after collision().
EventBuilder EventBuilder::event(int type, int sub) {
  if (!game_) throw std::logic_error("GameBuilder: a time-line moment has no other events");
  ObjectBuilder object(*game_, object_index_);
  return object.event(type, sub);
}

// ---- objects -------------------------------------------------------------------------------

CObject& ObjectBuilder::record() { return *game_->resources().objects.get(index_); }

// The lookup waits for resolved(), so the sprite may be added after the object. The fix captures
// the object's index and a copy of the name, not this short-lived builder.
ObjectBuilder& ObjectBuilder::sprite(std::string name) {
  game_->later([index = index_, name](CGameData& d) {
    d.resources.objects.get(index)->sprite = index_of(d.resources.sprites, name, "sprite");
  });
  return *this;
}

// Masks are sprites too, so the name is looked up in the sprite list.
ObjectBuilder& ObjectBuilder::mask(std::string name) {
  game_->later([index = index_, name](CGameData& d) {
    d.resources.objects.get(index)->mask = index_of(d.resources.sprites, name, "sprite");
  });
  return *this;
}

// Waiting for build time lets an object name a parent that is added after it.
ObjectBuilder& ObjectBuilder::parent(std::string name) {
  game_->later([index = index_, name](CGameData& d) {
    d.resources.objects.get(index)->parent = index_of(d.resources.objects, name, "object");
  });
  return *this;
}

// This and the next three setters refer to no other resource, so they write to the record at once.
ObjectBuilder& ObjectBuilder::solid(bool on) {
  record().solid = on;
  return *this;
}

ObjectBuilder& ObjectBuilder::visible(bool on) {
  record().visible = on;
  return *this;
}

ObjectBuilder& ObjectBuilder::persistent(bool on) {
  record().persistent = on;
  return *this;
}

ObjectBuilder& ObjectBuilder::depth(std::int32_t depth) {
  record().depth = depth;
  return *this;
}

// The type must be from 0 to kEventTypeCount - 1 and the sub-number not negative; both are checked
// before the record is touched.
EventBuilder ObjectBuilder::event(int type, int sub) {
  if (type < 0 || type >= kEventTypeCount || sub < 0) throw std::invalid_argument("GameBuilder: no such event");
  return EventBuilder(record().event_at(type, sub), this);
}

EventBuilder ObjectBuilder::collision(std::string other) {
  // The event's number is the other object's index, known only once all objects are added:
  // the actions are gathered in a holding event and moved there at build time.
  auto holding = std::make_shared<CEvent>();
  game_->later([index = index_, other, holding](CGameData& d) {
    CObject& object = *d.resources.objects.get(index);
    CEvent& event = object.event_at(kEventCollision, index_of(d.resources.objects, other, "object"));
    // Inserted at the end, so actions the event already has stay and come first, as when
    // collision() is called twice for the same object.
    event.actions.insert(event.actions.end(), holding->actions.begin(), holding->actions.end());
  });
  // The returned builder has only a plain pointer to the holding event. Add its actions before
  // resolved(), which copies them into the object and then drops the holding events.
  game_->keep_alive(holding);
  return EventBuilder(*holding, this);
}

// ---- rooms -------------------------------------------------------------------------------

CRoom& RoomBuilder::record() { return *game_->resources().rooms.get(index_); }

RoomBuilder& RoomBuilder::size(std::int32_t width, std::int32_t height) {
  record().width = width;
  record().height = height;
  return *this;
}

RoomBuilder& RoomBuilder::speed(std::int32_t speed) {
  record().speed = speed;
  return *this;
}

RoomBuilder& RoomBuilder::caption(std::string caption) {
  record().caption = std::move(caption);
  return *this;
}

RoomBuilder& RoomBuilder::code(std::string creation_code) {
  record().creation_code = std::move(creation_code);
  return *this;
}

// Places an instance now and finds its object at build time.
RoomBuilder& RoomBuilder::instance(std::string object, double x, double y, std::string creation_code) {
  CRoom& room = record();
  // The object index is -1 until the fix fills it in. The counter goes up before use, so it equals
  // the last id given out, which resolved() relies on.
  room.instances.push_back({x, y, -1, ++game_->next_instance_id_, std::move(creation_code)});
  // The slot number is captured rather than a pointer, since the list may move as it grows: the
  // third instance has slot 3 - 1 = 2.
  game_->later([index = index_, slot = room.instances.size() - 1, object](CGameData& d) {
    d.resources.rooms.get(index)->instances[slot].object_index = index_of(d.resources.objects, object, "object");
  });
  return *this;
}

RoomBuilder& RoomBuilder::tile(std::string background, double x, double y, std::int32_t left, std::int32_t top,
                               std::int32_t width, std::int32_t height, double depth) {
  CRoom& room = record();
  RTile tile;
  tile.x = x;
  tile.y = y;
  tile.left = left;
  tile.top = top;
  tile.width = width;
  tile.height = height;
  tile.depth = depth;
  // Tiles count their ids apart from instances, again going up before use.
  tile.id = ++game_->next_tile_id_;
  room.tiles.push_back(tile);
  game_->later([index = index_, slot = room.tiles.size() - 1, background](CGameData& d) {
    d.resources.rooms.get(index)->tiles[slot].background = index_of(d.resources.backgrounds, background, "background");
  });
  return *this;
}

// The two flags are set at once and the background's index at build time. A slot out of range
// throws before anything changes.
RoomBuilder& RoomBuilder::layer(int slot, std::string background, bool visible, bool foreground) {
  if (slot < 0 || slot >= kRoomLayers) throw std::invalid_argument("GameBuilder: layers are 0 to 7");
  CBack& layer = record().backgrounds[static_cast<std::size_t>(slot)];
  layer.visible = visible;
  layer.foreground = foreground;
  game_->later([index = index_, slot, background](CGameData& d) {
    d.resources.rooms.get(index)->backgrounds[static_cast<std::size_t>(slot)].background =
        index_of(d.resources.backgrounds, background, "background");
  });
  return *this;
}

// Replaces the whole view in that slot and also turns views on for the room, which a view's own
// fields would not do.
RoomBuilder& RoomBuilder::view(int slot, CView view) {
  if (slot < 0 || slot >= kRoomViews) throw std::invalid_argument("GameBuilder: views are 0 to 7");
  CRoom& room = record();
  room.views_enabled = true;
  room.views[static_cast<std::size_t>(slot)] = view;
  return *this;
}

// ---- time lines ----------------------------------------------------------------------------

CTimeLine& TimeLineBuilder::record() { return *game_->resources().timelines.get(index_); }

// Keeps the moments sorted by step, with one for each step, and relies on that order to search.
// With moments at 10 and 30, asking for 20 stops at 30 and inserts before it, asking for 30 reuses
// the one there, and asking for 40 reaches the end and appends.
EventBuilder TimeLineBuilder::moment(std::int32_t step) {
  auto& moments = record().moments;
  auto at = std::find_if(moments.begin(), moments.end(), [step](const RMoment& m) { return m.step >= step; });
  if (at == moments.end() || at->step != step) at = moments.insert(at, RMoment{step, {}});
  return EventBuilder(at->event, nullptr);
}

// ---- the game ------------------------------------------------------------------------------

GameBuilder::GameBuilder() {
  data_.d3dx8_file_name = "D3DX8.dll";
  // Both last ids start at the counters' first values; resolved() raises them to the last ids
  // given out.
  data_.resources.room_last_instance_id = next_instance_id_;
  data_.resources.room_last_tile_id = next_tile_id_;
}

ObjectBuilder GameBuilder::add_object(std::string name) {
  return ObjectBuilder(*this, add_to(data_.resources.objects, std::move(name)));
}

RoomBuilder GameBuilder::add_room(std::string name) {
  return RoomBuilder(*this, add_to(data_.resources.rooms, std::move(name)));
}

TimeLineBuilder GameBuilder::add_timeline(std::string name) {
  return TimeLineBuilder(*this, add_to(data_.resources.timelines, std::move(name)));
}

int GameBuilder::add_script(std::string name, std::string source) {
  return add_to(data_.resources.scripts, std::move(name), CScript{std::move(source)});
}

// Makes all frames alike, filled with the one pixel value. The textures list gets one -1 for each
// image, and the masks are built last, once the images are in place.
int GameBuilder::add_sprite(std::string name, int width, int height, std::uint32_t pixel, int frames, int xorigin,
                            int yorigin) {
  CSprite sprite;
  sprite.xorigin = xorigin;
  sprite.yorigin = yorigin;
  for (int i = 0; i < frames; ++i) sprite.images.push_back(filled_image(width, height, pixel));
  sprite.textures.assign(sprite.images.size(), -1);
  sprite.build_masks(false, RMaskSettings{});
  return add_to(data_.resources.sprites, std::move(name), std::move(sprite));
}

int GameBuilder::add_background(std::string name, int width, int height, std::uint32_t pixel) {
  CBackground background;
  background.image = filled_image(width, height, pixel);
  return add_to(data_.resources.backgrounds, std::move(name), std::move(background));
}

int GameBuilder::add_sound(std::string name, Bytes file, std::string file_type, std::int32_t kind) {
  CSound sound;
  sound.kind = kind;
  // Joined before file_type and name are moved away. The type must bring its own dot: "snd" and
  // ".wav" give "snd.wav".
  sound.file_name = name + file_type;
  sound.file_type = std::move(file_type);
  sound.data = std::move(file);
  return add_to(data_.resources.sounds, std::move(name), std::move(sound));
}

int GameBuilder::add_path(std::string name, std::vector<RPathPoint> points, bool smooth, bool closed) {
  CPath path;
  path.points = std::move(points);
  path.kind = smooth ? 1 : 0;
  path.closed = closed;
  return add_to(data_.resources.paths, std::move(name), std::move(path));
}

int GameBuilder::add_font(std::string name, CFont font) {
  return add_to(data_.resources.fonts, std::move(name), std::move(font));
}

// The trigger's name goes into its own record, so its entry in the resource list has an empty
// name.
int GameBuilder::add_trigger(std::string name, std::string condition, std::int32_t moment, std::string constant) {
  CTrigger trigger{std::move(name), std::move(condition), std::move(constant), moment};
  return add_to(data_.resources.triggers, std::string(), std::move(trigger));
}

void GameBuilder::add_constant(std::string name, std::string value) {
  data_.resources.constants.push_back({std::move(name), std::move(value)});
}

void GameBuilder::add_included_file(CDataFile file) { data_.resources.included_files.push_back(std::move(file)); }

void GameBuilder::add_init_code(std::string code) { data_.resources.library_init_code.push_back(std::move(code)); }

// Uses up an index without an object, leaving a gap: after object 0 and one skip, the next object
// gets index 2.
void GameBuilder::skip_object() {
  data_.resources.objects.set(data_.resources.objects.add(nullptr), nullptr, "");
}
// Leaves the same kind of gap among the rooms; the default room order passes over it.
void GameBuilder::skip_room() { data_.resources.rooms.set(data_.resources.rooms.add(nullptr), nullptr, ""); }

// Only keeps the names, which are looked up in resolved(), so rooms may be listed before they are
// added.
void GameBuilder::room_order(std::vector<std::string> rooms) { room_order_ = std::move(rooms); }

// Completes the data and returns it. The fixes are cleared once run, so a second call does not
// append collision actions twice.
CGameData& GameBuilder::resolved() {
  for (const auto& fix : fixes_) fix(data_);
  fixes_.clear();
  held_.clear();
  CGameResources& r = data_.resources;
  // Taking the larger value keeps a higher last id that was set directly in the data.
  r.room_last_instance_id = std::max(r.room_last_instance_id, next_instance_id_);
  r.room_last_tile_id = std::max(r.room_last_tile_id, next_tile_id_);
  // An order already in the data is kept, whether set directly or by an earlier call, so rooms
  // added after a first call do not join it.
  if (r.room_order.empty()) {
    for (const std::string& name : room_order_) r.room_order.push_back(index_of(r.rooms, name, "room"));
    // Without a given order, the existing rooms go in index order: rooms 0 and 2 with a gap at 1
    // give 0, 2.
    for (int i = 0; room_order_.empty() && i < r.rooms.count(); ++i)
      if (r.rooms.exists(i)) r.room_order.push_back(i);
  }
  if (r.room_order.empty()) throw std::invalid_argument("GameBuilder: a game needs at least one room");
  return data_;
}

Bytes GameBuilder::build() { return pack_game_data(resolved()); }

// The game is built before the writing starts, so an unknown name or a game without rooms throws
// before the output is touched.
void GameBuilder::write_game(const std::filesystem::path& out, const std::filesystem::path& runner) {
  write_game_executable(out, runner, build());
}

}  // namespace vx
