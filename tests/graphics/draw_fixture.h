// A real device, headless, for drawing tests: built-in functions called by name
// through the function table, pixels read back from the region, errors recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/message_box.h"
#include "graphics/graphics_d3d.h"
#include "graphics/graphics_draw.h"
#include "graphics/graphics_surface.h"
#include "graphics/graphics_texture.h"
#include "graphics/graphics_window.h"
#include "platform/window_system.h"
#include "runner/runner_builtins.h"
#include "runner/runner_shell.h"
#include "script/function_table.h"
#include "script/script_host.h"

namespace vx::draw_test {

// Gives drawing tests a headless device on which they run built-in functions by name and read back
// the resulting pixels. The suite opens the window and registers the functions. Each test then
// starts with a black 640 x 480 region, a matching viewport and projection, and the default
// drawing state. Sprites and backgrounds that a test adds to the game data are released
// afterwards, together with its textures and surfaces.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000,
                        kWhite = 0xFFFFFFFF;
// Game colours (red in the low byte).
constexpr double c_red = 255, c_green = 65280, c_blue = 16711680, c_white = 16777215;

// The static inside an inline function is one list shared by every source file that includes this
// header.
inline std::vector<std::string>& errors() {
  static std::vector<std::string> list;
  return list;
}
inline void record_error(std::string_view message, bool) { errors().emplace_back(message); }

class DrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform_select_drivers(true);
    set_message_boxes_headless(true);
    std::string error;
    ASSERT_TRUE(graphics_open_window(&error)) << error;
    RGraphicsSetup setup;
    setup.scaling = -100;
    ASSERT_TRUE(graphics_prepare(setup));
    register_all_functions();
  }
  void SetUp() override {
    ASSERT_NE(d3d_device(), nullptr);
    register_all_functions();
    register_builtin_variables();  // draw_sprite reads the caller's image_index
    script_host().report_error = record_error;
    errors().clear();
    window_set_size(640, 480);
    window_set_region_size(640, 480, 0);
    d3d_set_viewport(0, 0, 640, 480);
    d3d_set_projection(0, 0, 640, 480, 0);
    draw_state_reset();
    d3d_device()->clear(true, false, kBlack, 1);
  }
  // The textures of sprites and backgrounds are freed while those lists still exist; clearing the
  // lists first would leave nothing to free them from.
  void TearDown() override {
    surface_drop_all();
    free_sprite_textures(game_data().resources.sprites);
    free_background_textures(game_data().resources.backgrounds);
    game_data().resources.sprites.clear();
    game_data().resources.backgrounds.clear();
    texture_list_clear();
    draw_state_reset();
  }

  // Calls the built-in function `name` as game code would.
  static RValue call(std::string_view name, std::initializer_list<RValue> arguments, CInstance* self = nullptr) {
    // Arguments are copied in order into an array with room for 16, and self is also passed as the
    // other instance.
    const std::int32_t id = find_builtin_function(name);
    EXPECT_GE(id, 0) << name;
    RValue args[16];
    int n = 0;
    for (const RValue& v : arguments) args[n++] = v;
    RValue result;
    call_builtin_function(id, self, self, n, args, result);
    return result;
  }
  static std::uint32_t pixel(int x, int y) {
    auto image = d3d_capture(x, y, 1, 1);
    return image ? image->pixels[0] : 0;
  }
};

}  // namespace vx::draw_test
