// The window logic without a window system: region scaling, the mouse mappings
// through views, and the placement rules against a recording fake window.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_window.h"

namespace vx {
namespace {

TEST(DisplayRegionTest, DestinationRectangleForEachScaleMode) {
  struct Case {
    int cw, ch, rw, rh;
    double scale;
    DeviceRect expected;
  } cases[] = {
      {800, 600, 320, 240, 0, {0, 0, 800, 600}},         // stretched, aspect ignored
      {800, 600, 320, 240, 1, {240, 180, 560, 420}},     // natural size, centred
      {800, 600, 320, 240, 2, {80, 60, 720, 540}},       // doubled
      {800, 500, 320, 240, -1, {66, 0, 733, 500}},       // aspect kept: bands left and right
      {640, 600, 320, 240, -1, {0, 60, 640, 540}},       // bands above and below
      {300, 200, 320, 240, 1, {-10, -20, 310, 220}},     // larger than the client: negative offset
      {301, 201, 320, 240, 1, {-9, -19, 311, 221}},      // odd difference divides toward zero
      {100, 100, 3, 3, 2.5, {46, 46, 54, 54}},           // 7.5 rounds to even: 8
  };
  for (const Case& c : cases)
    EXPECT_EQ(region_dest_rect(c.cw, c.ch, c.rw, c.rh, c.scale), c.expected)
        << c.cw << "x" << c.ch << " region " << c.rw << "x" << c.rh << " scale " << c.scale;
}

TEST(DisplayRegionTest, WindowToRegionAndBack) {
  struct Case {
    double scale;
    int mx, my;
    RPoint region;
  } cases[] = {
      {0, 100 + 400, 50 + 300, {160, 120}},   // stretched 800x600 over 320x240
      {1, 100 + 240, 50 + 180, {0, 0}},       // region's top-left in the centred rectangle
      {2, 100 + 80 + 20, 50 + 60 + 10, {10, 5}},
      {-1, 100 + 250, 50 + 250, {100, 100}},  // s = min(800/320, 600/240) = 2.5
  };
  for (const Case& c : cases) {
    const RRegionGeometry g{100, 50, 800, 600, 320, 240, c.scale};
    EXPECT_EQ(window_to_region(g, c.mx, c.my), c.region) << c.scale;
    EXPECT_EQ(region_to_window(g, c.region.x, c.region.y), (RPoint{c.mx, c.my})) << c.scale;
  }
  // a window of no width maps everything to the origin at a negative scale
  EXPECT_EQ(window_to_region(RRegionGeometry{0, 0, 0, 0, 320, 240, -1}, 50, 50), (RPoint{0, 0}));
}

RViewSlot view(double vx, double vy, double vw, double vh, double px, double py, double pw, double ph,
               double angle = 0) {
  return RViewSlot{true, vx, vy, vw, vh, px, py, pw, ph, angle};
}

TEST(DisplayViewMappingTest, RegionToViewScalesTurnsAndPassesThrough) {
  const RViewSlot plain = view(1000, 500, 200, 100, 0, 0, 400, 200);  // port twice the view
  EXPECT_EQ(region_to_view(plain, 100, 50), (RPoint{1050, 525}));
  EXPECT_EQ(view_to_region(plain, 1050, 525), (RPoint{100, 50}));

  // turned 90 degrees about the view's centre (100, 50) of a 200 x 100 view at the origin
  const RViewSlot turned = view(0, 0, 200, 100, 0, 0, 200, 100, 90);
  const RPoint p = region_to_view(turned, 150, 50);
  EXPECT_EQ(p, (RPoint{100, 100}));
  EXPECT_EQ(view_to_region(turned, p.x, p.y), (RPoint{150, 50}));

  RViewSlot unused = plain;
  unused.used = false;
  RViewSlot no_port = plain;
  no_port.port_width = 0;
  for (const RViewSlot& v : {unused, no_port}) {
    EXPECT_EQ(region_to_view(v, 12.4, 7.6), (RPoint{12, 8}));
    EXPECT_EQ(view_to_region(v, 12, 8), (RPoint{12, 8}));
  }
}

TEST(DisplayViewMappingTest, MouseToRoomPrefersTheHighestViewContainingThePoint) {
  RViewSlots views;
  EXPECT_EQ(region_to_room(views, 30, 40), (RPoint{30, 40}));  // no views: the region is the room

  // two ports overlapping in the region's middle; view 3 shows a room area far away
  views.slot[1] = view(0, 0, 100, 100, 0, 0, 100, 100);
  views.slot[3] = view(5000, 5000, 100, 100, 50, 50, 100, 100);
  views.used_count = 2;
  EXPECT_EQ(region_to_room(views, 60, 60), (RPoint{5010, 5010}));  // in the overlap: view 3 wins
  EXPECT_EQ(region_to_room(views, 20, 20), (RPoint{20, 20}));      // only view 1 contains it
  // in no view: the mapping of the last slot tried (the lowest) stays
  EXPECT_EQ(region_to_room(views, 300, 10), (RPoint{300, 10}));

  // a rotated view on top: the point is turned before the containment test
  views.slot[5] = view(0, 0, 200, 100, 0, 0, 200, 100, 180);
  views.used_count = 3;
  EXPECT_EQ(region_to_room(views, 10, 10), (RPoint{190, 90}));
}

TEST(DisplayRoundingTest, TiesGoToEvenAndHugeValuesSaturate) {
  EXPECT_EQ(round_even(2.5), 2);
  EXPECT_EQ(round_even(3.5), 4);
  EXPECT_EQ(round_even(-2.5), -2);
  EXPECT_EQ(round_even(1e300), INT_MAX);
  EXPECT_EQ(round_even(-1e300), INT_MIN);
  EXPECT_EQ(round_even(std::nan("")), 0);
}

// Records what the window logic asks of the window.
class FakeWindow final : public PlatformWindow {
 public:
  std::unique_ptr<Device3D> create_device(bool) override { return nullptr; }
  WindowRect client_rect() const override { return fullscreen ? WindowRect{0, 0, 1024, 768} : client; }
  void set_client_rect(const WindowRect& rect) override {
    if (!fullscreen) client = rect;
  }
  int frame_width() const override { return 8; }
  int frame_height() const override { return 30; }
  void set_style(const WindowStyle& s) override {
    style = s;
    fullscreen = s.fullscreen;
  }
  void set_minimum_client_size(int w, int h) override {
    min_width = w;
    min_height = h;
  }
  void set_visible(bool v) override { visible = v; }
  void set_stay_on_top(bool) override {}
  void set_caption(const std::string& c) override { caption = c; }
  void set_cursor(int c) override { cursor = c; }
  int screen_width() const override { return 1024; }
  int screen_height() const override { return 768; }
  DisplayMode display_mode() const override { return {1024, 768, 32, 60}; }
  bool change_display_mode(const DisplayModeRequest&, bool) override { return false; }
  void restore_display_mode() override {}
  void mouse_position(int* x, int* y) const override {
    *x = mouse_x;
    *y = mouse_y;
  }
  void set_mouse_position(int x, int y) override {
    mouse_x = x;
    mouse_y = y;
  }

  WindowRect client{100, 100, 640, 480};
  WindowStyle style;
  bool fullscreen = false, visible = false;
  int min_width = 0, min_height = 0, cursor = 0, mouse_x = 0, mouse_y = 0;
  std::string caption;
};

class DisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_state() = RWindowState{};
    window_attach(&fake);
  }
  void TearDown() override {
    window_attach(nullptr);
    window_state() = RWindowState{};
  }
  FakeWindow fake;
};

TEST_F(DisplayWindowTest, SizeIsKeptAtLeastTheScaledRegion) {
  window_set_region_scale(2, 0);
  window_set_region_size(320, 240, 0);
  window_set_size(10, 10);
  EXPECT_EQ(fake.client, (WindowRect{100, 100, 640, 480}));
  EXPECT_EQ(fake.min_width, 640);
  EXPECT_EQ(fake.min_height, 480);
  // with the region stretched there is no minimum
  window_set_region_scale(0, 0);
  window_set_size(10, 10);
  EXPECT_EQ(fake.client.width, 10);
}

TEST_F(DisplayWindowTest, RegionChangesAdaptOrOnlyGrowTheWindow) {
  window_set_region_scale(1, 0);
  window_set_region_size(200, 100, 0);  // smaller: the window stays
  EXPECT_EQ(fake.client.width, 640);
  window_set_region_size(800, 100, 0);  // wider: grown, height kept
  EXPECT_EQ(fake.client.width, 800);
  EXPECT_EQ(fake.client.height, 480);
  window_set_region_size(200, 0, 1);  // adapt exactly; a side below 1 is left unchanged
  EXPECT_EQ(window_get_region_height(), 100);
  EXPECT_EQ(fake.client.width, 200);
  EXPECT_EQ(fake.client.height, 100);
  window_set_region_scale(1.5, 1);
  EXPECT_EQ(fake.client.width, 300);
  EXPECT_EQ(fake.client.height, 150);
}

TEST_F(DisplayWindowTest, LeavingFullScreenRestoresTheWindowedPlacement) {
  window_set_rectangle(30, 40, 700, 500);
  window_set_fullscreen(1);
  EXPECT_TRUE(fake.style.fullscreen);
  EXPECT_EQ(fake.style.border, BorderStyle::None);
  EXPECT_EQ(window_get_width(), 1024);
  window_set_fullscreen(1);  // unchanged: nothing happens
  window_set_fullscreen(0);
  EXPECT_FALSE(fake.style.fullscreen);
  EXPECT_EQ(fake.client, (WindowRect{30, 40, 700, 500}));
}

TEST_F(DisplayWindowTest, BorderAndIconsBecomeTheWindowStyle) {
  struct Case {
    bool border, icons, sizeable;
    BorderStyle style;
    bool menu, minimize, maximize;
  } cases[] = {
      {false, true, true, BorderStyle::None, true, true, true},
      {true, true, true, BorderStyle::Sizeable, true, true, true},
      {true, true, false, BorderStyle::Single, true, true, false},
      {true, false, true, BorderStyle::Sizeable, false, false, false},
  };
  for (const Case& c : cases) {
    window_set_showborder(c.border);
    window_set_showicons(c.icons);
    window_set_sizeable(c.sizeable);
    EXPECT_EQ(fake.style.border, c.style);
    EXPECT_EQ(fake.style.system_menu, c.menu);
    EXPECT_EQ(fake.style.minimize, c.minimize);
    EXPECT_EQ(fake.style.maximize, c.maximize);
  }
}

TEST_F(DisplayWindowTest, CentreDefaultAndCursor) {
  window_set_region_scale(0, 0);
  window_set_size(400, 300);
  window_center();
  EXPECT_EQ(fake.client, (WindowRect{312, 234, 400, 300}));
  window_set_region_scale(2, 0);
  window_set_region_size(100, 50, 0);
  window_default();
  EXPECT_EQ(fake.client, (WindowRect{412, 334, 200, 100}));
  EXPECT_FALSE(window_set_cursor(-1));
  EXPECT_EQ(fake.cursor, -1);
  EXPECT_TRUE(window_set_cursor(-21));
  EXPECT_EQ(window_get_cursor(), -21);
  window_set_caption("Score: 10");
  EXPECT_EQ(fake.caption, "Score: 10");
}

TEST_F(DisplayWindowTest, MouseFunctionsMapThroughRegionAndViews) {
  window_set_region_scale(2, 0);
  window_set_region_size(320, 240, 1);  // client 640 x 480 at (100, 100): no bands
  fake.mouse_x = 100 + 20;
  fake.mouse_y = 100 + 10;
  EXPECT_EQ(window_mouse_get_x(), 20);
  EXPECT_EQ(window_mouse_get_y(), 10);
  EXPECT_EQ(window_views_mouse_get_x(), 10);  // no views: the region
  window_register_view(2, view(1000, 2000, 160, 120, 0, 0, 320, 240));
  EXPECT_EQ(window_views_mouse_get_x(), 1005);
  EXPECT_EQ(window_views_mouse_get_y(), 2002);  // 2002.5 rounds to even
  EXPECT_EQ(window_view_mouse_get_x(2), 1005);
  EXPECT_EQ(window_view_mouse_get_x(7), 10);  // an unused view passes the region point through
  window_views_mouse_set(1080, 2060);
  EXPECT_EQ(fake.mouse_x, 100 + 320);
  EXPECT_EQ(fake.mouse_y, 100 + 240);
  window_mouse_set(5, 6);
  EXPECT_EQ(fake.mouse_x, 105);
  window_clear_view(2);
  EXPECT_EQ(window_state().views.used_count, 0);
}

}  // namespace
}  // namespace vx
