// A small game for the instance tests: sprites and objects in game_data(), an empty
// current room, the instance hooks installed and reported errors collected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/sprite_class.h"
#include "runner/runner_shell.h"
#include "script/script_host.h"
#include "world/instance_list.h"
#include "world/instance_main.h"
#include "world/object_main.h"

namespace vx::test {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = this;
    reset_script_host();
    install_instance_hooks();
    script_host().report_error = [](std::string_view message, bool) { current->errors.emplace_back(message); };
    perform_instance_event = [](CInstance* self, CInstance*, int type, int) {
      current->events.push_back({self->id, type});
    };
    game_data().resources.sprites.clear();
    game_data().resources.objects.clear();
    room_instances().clear();
    last_instance_id = 100000;
  }
  void TearDown() override {
    room_instances().clear();
    game_data().resources.sprites.clear();
    game_data().resources.objects.clear();
    perform_instance_event = nullptr;
    reset_script_host();
  }

  // A sprite of `images` images w x h with its bounding box and origin.
  std::int32_t add_sprite(int images, int w, int h, int xorigin = 0, int yorigin = 0) {
    auto sprite = std::make_unique<CSprite>();
    for (int i = 0; i < images; ++i) sprite->images.emplace_back(w, h);
    sprite->xorigin = xorigin;
    sprite->yorigin = yorigin;
    sprite->bbox_left = 0;
    sprite->bbox_top = 0;
    sprite->bbox_right = w - 1;
    sprite->bbox_bottom = h - 1;
    return game_data().resources.sprites.add(std::move(sprite));
  }
  std::int32_t add_object(std::int32_t sprite = -1, std::int32_t parent = -1, std::int32_t depth = 0) {
    auto object = std::make_unique<CObject>();
    object->sprite = sprite;
    object->parent = parent;
    object->depth = depth;
    return game_data().resources.objects.add(std::move(object));
  }


 public:  // the hooks' lambdas reach these through `current`
  struct Event {
    std::int32_t id;
    int type;
    bool operator==(const Event&) const = default;
  };
  std::vector<std::string> errors;
  std::vector<Event> events;
  static inline InstanceTest* current = nullptr;
};

}  // namespace vx::test
