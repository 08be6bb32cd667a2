// The error form in the game window, headless on a real device: drawn over the frozen
// frame, answered through scripted input, and what it covered restored when it closes.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_display.h"
#include "graphics/graphics_window.h"
#include "runner/runner_setup.h"
#include "runner/runner_shell.h"
#include "support/headless_display.h"
#include "windows/error_form_view.h"
#include "windows/error_form_window.h"
#include "windows/form_modal.h"
#include "world/input_script.h"

namespace vx {
namespace {

// Runs the error form on a headless device and checks both the answer it returns and the pixels it
// leaves behind. The fixture fills the frame with one known colour, presents it, opens a scene and
// fills the form; a test then sets the input script, calls present_error_form and reads pixels
// back. Scripted clicks and pixel reads share the helpers that turn a point of the form's picture
// into region or window coordinates. The input script, the runner hooks and the presenter are
// global, so they are reset to keep one test from affecting the next.
constexpr std::uint32_t kFrame = 0xFF3060C0;  // the game's frozen frame

class ErrorFormWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::open_headless_display(); }
  static void TearDownTestSuite() { graphics_shutdown(); }
  void SetUp() override {
    // A fatal check, because the lines below dereference the device.
    ASSERT_NE(d3d_device(), nullptr);
    window_set_size(640, 480);
    window_set_region_size(640, 480, 0);
    Device3D& device = *d3d_device();
    device.set_render_target(0);
    d3d_set_viewport(0, 0, 640, 480);
    device.clear(true, false, kFrame, 1);
    d3d_present();
    // The scene is left open on purpose: the form is then presented in the middle of a frame, with
    // the game's drawing already begun.
    d3d_begin_scene();
    form.show("Division by 0.", true);
  }
  void TearDown() override { set_input_script({}); }

  // Where a point of the form's picture is in the region, and in window client pixels.
  RPoint in_region(int x, int y) const {
    // Valid while the form fits into the region, as the placement's own canvas size and scale are
    // not used here. Negative coordinates are fine and give points outside the form. The
    // const_cast is needed because the view takes a form it could change; here it is asked just
    // for its size.
    const RWindowState& w = window_state();
    const CErrorFormView view(const_cast<TErrorForm&>(form));
    const RModalPlacement p = place_modal_form(view.width(), view.height(), w.region_width, w.region_height,
                                               w.region_scale, d3d_device()->backbuffer_width(),
                                               d3d_device()->backbuffer_height());
    return RPoint{p.left + x, p.top + y};
  }
  // region_to_window includes the offset of the client area, so that is taken off again to get the
  // client pixels that the script and read_window_pixels use.
  RPoint in_window(int x, int y) const {
    const RPoint r = in_region(x, y);
    const RRegionGeometry g = window_geometry();
    const RPoint s = region_to_window(g, r.x, r.y);
    return RPoint{s.x - g.client_x, s.y - g.client_y};
  }
  // The press and release events carry the button number but no position, so the move has to come
  // first. The release is one step later and, with no move between, falls on the same button,
  // which is what makes the button act.
  std::vector<RScriptedEvent> click(EErrorFormButton button, std::int64_t step) const {
    const RFormBox b = CErrorFormView(const_cast<TErrorForm&>(form)).button_box(button);
    const RPoint p = in_window(b.left + b.width / 2, b.top + b.height / 2);
    return {RScriptedEvent{step, ScriptedKind::mouse_move, p.x, p.y, ""},
            RScriptedEvent{step, ScriptedKind::mouse_down, 1, 0, ""},
            RScriptedEvent{step + 1, ScriptedKind::mouse_up, 1, 0, ""}};
  }
  // Reads what was last presented; the rectangle's right and bottom are exclusive, so it covers
  // one pixel. backbuffer_pixel reads the drawing surface instead and takes region coordinates.
  std::uint32_t window_pixel(const RPoint& p) const {
    std::uint32_t out = 0;
    EXPECT_TRUE(d3d_device()->read_window_pixels(DeviceRect{p.x, p.y, p.x + 1, p.y + 1}, &out));
    return out;
  }
  std::uint32_t backbuffer_pixel(const RPoint& p) const {
    std::uint32_t out = 0;
    EXPECT_TRUE(d3d_device()->read_pixels(0, DeviceRect{p.x, p.y, p.x + 1, p.y + 1}, &out));
    return out;
  }

  TErrorForm form;
};

TEST_F(ErrorFormWindow, ScriptedInputAnswersTheFormAndItsDefaultIsAbort) {
  struct Case {
    const char* what;
    std::vector<RScriptedEvent> script;
    EErrorFormResult result;
  };
  // The wheel turns in step 0 and the click follows in steps 1 and 2, so the form has to stay open
  // after input that does not answer it and go on to later steps.
  std::vector<RScriptedEvent> scroll_then_ignore = {{0, ScriptedKind::wheel, 1, 0, ""}};
  for (const RScriptedEvent& e : click(EErrorFormButton::Ignore, 1)) scroll_then_ignore.push_back(e);
  const Case cases[] = {
      {"a click on Ignore", click(EErrorFormButton::Ignore, 0), EErrorFormResult::Ignore},
      {"the wheel, then Ignore", scroll_then_ignore, EErrorFormResult::Ignore},
      {"a click on Abort", click(EErrorFormButton::Abort, 0), EErrorFormResult::Abort},
      {"Alt+I", {{0, ScriptedKind::key_down, 18, 0, ""}, {0, ScriptedKind::key_down, 'I', 0, ""}},
       EErrorFormResult::Ignore},
      {"the window's close button", {{0, ScriptedKind::close, 0, 0, ""}}, EErrorFormResult::Abort},
      {"a click beside the buttons, then nothing left", {{0, ScriptedKind::mouse_down, 1, 0, ""}},
       EErrorFormResult::Abort},
      {"no input at all", {}, EErrorFormResult::Abort},
  };
  // All cases present the same form object, so an answer must not carry over from one case to the
  // next.
  for (const Case& c : cases) {
    set_input_script(c.script);
    EXPECT_EQ(present_error_form(form), c.result) << c.what;
    // False means that nothing is left to deliver; a remaining event would otherwise reach the
    // game once it goes on.
    EXPECT_FALSE(deliver_next_scripted_events()) << c.what << ": the form took the script's events";
  }
}

TEST_F(ErrorFormWindow, DrawnOverTheFrozenFrameWhichComesBackWhenItCloses) {
  set_input_script(click(EErrorFormButton::Ignore, 0));
  ASSERT_EQ(present_error_form(form), EErrorFormResult::Ignore);
  // The window still shows the form's last picture: the title bar, the memo and the
  // game's frame around it.
  const CErrorFormView view(form);
  const RFormBox text = view.text_box();
  EXPECT_EQ(window_pixel(in_window(kFormEdge + 1, kFormEdge + 1)), form_colour::kCaptionFrom);
  // The memo's first row is an empty line, so its top right corner shows plain background with no
  // text in the way.
  EXPECT_EQ(window_pixel(in_window(text.left + text.width - 2, text.top + 1)), form_colour::kWindow);
  EXPECT_EQ(window_pixel(in_window(-2, -2)), kFrame);
  // The form's last column is width() - 1, so width() + 1 lies two pixels beyond it, matching the
  // -2 on the other side.
  EXPECT_EQ(window_pixel(in_window(view.width() + 1, view.height() + 1)), kFrame);
  // The back buffer holds the game's frame again.
  EXPECT_EQ(backbuffer_pixel(in_region(view.width() / 2, view.height() / 2)), kFrame);
}

TEST(ErrorFormPresenter, InstalledByTheGraphicsStepAndRemovedWithTheDevice) {
  RRunnerHooks& hooks = runner_hooks();
  bool graphics_ok = false, released = false;
  // Both hooks must be set before install_error_form_window, which has to keep calling them: the
  // results below come from these lambdas.
  hooks.prepare_graphics = [&] { return graphics_ok; };
  hooks.release_device = [&] { released = true; };
  error_form_presenter = nullptr;
  install_error_form_window();
  EXPECT_FALSE(hooks.prepare_graphics());
  EXPECT_EQ(error_form_presenter, nullptr);  // no window: the form keeps taking its default
  graphics_ok = true;
  EXPECT_TRUE(hooks.prepare_graphics());
  EXPECT_EQ(error_form_presenter, &present_error_form);
  hooks.release_device();
  EXPECT_TRUE(released);
  EXPECT_EQ(error_form_presenter, nullptr);
  // The lambdas hold references to local variables of this test, so the hooks must not outlive it.
  hooks = RRunnerHooks{};
}

}  // namespace
}  // namespace vx
