// Builds games in a few lines of C++, for tests:
//
//   GameBuilder b;
//   b.add_object("obj_a").event(kEventCreate).code("x = 1;");
//   b.add_room("rm").instance("obj_a", 10, 20);
//   Bytes data = b.build();                 // the game data
//   b.write_game("game", VEXLOR_RUNNER_PATH);  // or a runner copy with the data appended
//
// Resources refer to each other by name; names are resolved when the game is built, so
// the order of the add_ calls does not matter. Everything not covered by a helper is
// reachable through data() and the returned records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/game_file.h"

namespace vx {

class GameBuilder;
class ObjectBuilder;

class EventBuilder {
 public:
  EventBuilder(CEvent& event, ObjectBuilder* object);
  // A code action; applies_to -1 self, -2 other.
  EventBuilder& code(std::string code, std::int32_t applies_to = -1);
  EventBuilder& action(CAction action);
  // Another event of the same object (not for time-line moments).
  EventBuilder event(int type, int sub = 0);
  CEvent& record() { return *event_; }

 private:
  CEvent* event_;
  GameBuilder* game_ = nullptr;  // with object_index_, the owning object
  int object_index_ = -1;
};

class ObjectBuilder {
 public:
  ObjectBuilder(GameBuilder& game, int index) : game_(&game), index_(index) {}
  ObjectBuilder& sprite(std::string name);
  ObjectBuilder& mask(std::string name);
  ObjectBuilder& parent(std::string name);
  ObjectBuilder& solid(bool on = true);
  ObjectBuilder& visible(bool on);
  ObjectBuilder& persistent(bool on = true);
  ObjectBuilder& depth(std::int32_t depth);
  EventBuilder event(int type, int sub = 0);
  // A collision event with the named object.
  EventBuilder collision(std::string other);
  int index() const { return index_; }
  GameBuilder& game() { return *game_; }
  CObject& record();

 private:
  GameBuilder* game_;
  int index_;
};

class RoomBuilder {
 public:
  RoomBuilder(GameBuilder& game, int index) : game_(&game), index_(index) {}
  RoomBuilder& size(std::int32_t width, std::int32_t height);
  RoomBuilder& speed(std::int32_t speed);
  RoomBuilder& caption(std::string caption);
  RoomBuilder& code(std::string creation_code);
  // Places an instance; ids are numbered from 100001 in the order of the calls.
  RoomBuilder& instance(std::string object, double x, double y, std::string creation_code = {});
  RoomBuilder& tile(std::string background, double x, double y, std::int32_t left, std::int32_t top,
                    std::int32_t width, std::int32_t height, double depth = 1000000);
  RoomBuilder& layer(int slot, std::string background, bool visible = true, bool foreground = false);
  RoomBuilder& view(int slot, CView view);
  int index() const { return index_; }
  CRoom& record();

 private:
  GameBuilder* game_;
  int index_;
};

class TimeLineBuilder {
 public:
  TimeLineBuilder(GameBuilder& game, int index) : game_(&game), index_(index) {}
  // The moment's action list, created when missing (moments stay in step order).
  EventBuilder moment(std::int32_t step);
  int index() const { return index_; }
  CTimeLine& record();

 private:
  GameBuilder* game_;
  int index_;
};

class GameBuilder {
 public:
  GameBuilder();

  CGameData& data() { return data_; }
  CGameResources& resources() { return data_.resources; }
  RGameSettings& settings() { return data_.settings; }

  ObjectBuilder add_object(std::string name);
  RoomBuilder add_room(std::string name);
  TimeLineBuilder add_timeline(std::string name);
  int add_script(std::string name, std::string source);
  // A sprite of frames filled with one pixel value (alpha << 24 | red << 16 | green << 8 |
  // blue); masks built precise from the alpha.
  int add_sprite(std::string name, int width, int height, std::uint32_t pixel = 0xFFFFFFFF, int frames = 1,
                 int xorigin = 0, int yorigin = 0);
  int add_background(std::string name, int width, int height, std::uint32_t pixel = 0xFFFFFFFF);
  int add_sound(std::string name, Bytes file, std::string file_type = ".wav", std::int32_t kind = 0);
  int add_path(std::string name, std::vector<RPathPoint> points, bool smooth = false, bool closed = true);
  int add_font(std::string name, CFont font);
  int add_trigger(std::string name, std::string condition, std::int32_t moment = 0, std::string constant = {});
  void add_constant(std::string name, std::string value);
  void add_included_file(CDataFile file);
  void add_init_code(std::string code);
  // An empty slot in a list, so that later resources get the next index.
  void skip_object();
  void skip_room();

  // Resolves the names and returns the game data (fresh permutation table). Rooms not
  // put in order with room_order() are played in the order they were added.
  Bytes build();
  void room_order(std::vector<std::string> rooms);
  // A runner copy with the game data appended, executable.
  void write_game(const std::filesystem::path& out, const std::filesystem::path& runner);
  // Resolves the names (once; later changes go straight to the data) and returns the
  // game data that build() writes.
  CGameData& resolved();

  // Defers a name lookup to build time.
  void later(std::function<void(CGameData&)> fix) { fixes_.push_back(std::move(fix)); }
  void keep_alive(std::shared_ptr<void> held) { held_.push_back(std::move(held)); }

 private:
  CGameData data_;
  std::vector<std::function<void(CGameData&)>> fixes_;
  std::vector<std::shared_ptr<void>> held_;
  std::vector<std::string> room_order_;
  std::int32_t next_instance_id_ = 100000;
  std::int32_t next_tile_id_ = 10000000;
  friend class RoomBuilder;
};

}  // namespace vx
