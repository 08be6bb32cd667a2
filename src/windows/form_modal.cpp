/*
 * Runs one form at a time over the frozen game frame. The loop swaps the window's event handlers
 * for ones that forward input to the open form and mark it dirty, then repaints it through a
 * canvas that saved the pixels beneath. The placement is shared by drawing and mouse mapping, so
 * it must be set before the canvas is made and stay unchanged until the canvas is destroyed.
 */
#include "windows/form_modal.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "graphics/graphics_d3d.h"
#include "graphics/graphics_display.h"
#include "graphics/graphics_window.h"
#include "platform/window_events.h"
#include "platform/window_system.h"
#include "world/input_script.h"

namespace vx {

namespace {

// How often a form waiting for a person is drawn again (the window may have been
// covered) and how long it sleeps between looks at the input.
constexpr int kRepaintRounds = 25;
constexpr auto kIdle = std::chrono::milliseconds(20);

// The open form and where it is shown; the window's handlers reach it through these.
IModalForm* g_form = nullptr;
// Read by the canvas destructor too, after g_form has been reset.
RModalPlacement g_place;
// Set by the handlers after input and cleared by the loop just before it paints.
bool g_dirty = false;

// The mouse in the form's picture.
RPoint mouse_in_form() {
  // The window's geometry is taken with the canvas in place of the game's region, so the mouse
  // maps through the same size and scale that show presents with; subtracting left and top then
  // gives form coordinates.
  RRegionGeometry g = window_geometry();
  g.region_width = g_place.canvas_width;
  g.region_height = g_place.canvas_height;
  g.scale = g_place.scale;
  const RPoint p = window_to_region(g, display_mouse_get_x(), display_mouse_get_y());
  return RPoint{p.x - g_place.left, p.y - g_place.top};
}

void on_key_down(int key) { g_form->key_down(key), g_dirty = true; }
void on_key_up(int key) { g_form->key_up(key), g_dirty = true; }
void on_mouse_down(int button) {
  const RPoint p = mouse_in_form();
  g_form->mouse_down(button, p.x, p.y), g_dirty = true;
}
void on_mouse_up(int button) {
  const RPoint p = mouse_in_form();
  g_form->mouse_up(button, p.x, p.y), g_dirty = true;
}
void on_wheel(bool up) { g_form->wheel(up), g_dirty = true; }
void on_close() { g_form->close_request(), g_dirty = true; }

// The form's picture on the back buffer, shown in the window.
class CModalCanvas {
 public:
  CModalCanvas(Device3D& device, int width, int height) : device_(device), width_(width), height_(height) {
    int w = 0, h = 0;
    saved_ = device.create_texture(width, height, true, &w, &h);
    face_ = device.create_texture(width, height, true, &w, &h);
    // What the form covers comes back when it closes.
    if (saved_) device.copy_rect(0, rect(), saved_, 0, 0);
  }
  // Puts the covered pixels back before freeing their texture. It also runs when just one texture
  // could be created, hence the separate tests.
  ~CModalCanvas() {
    if (saved_) device_.copy_rect(saved_, DeviceRect{0, 0, width_, height_}, 0, g_place.left, g_place.top);
    if (saved_) device_.free_texture(saved_);
    if (face_) device_.free_texture(face_);
  }
  bool ready() const { return saved_ && face_; }

  void show(const TBitmap32& picture) {
    device_.upload_texture(face_, 0, 0, width_, height_, picture.pixels.data(), width_ * 4);
    device_.copy_rect(face_, DeviceRect{0, 0, width_, height_}, 0, g_place.left, g_place.top);
    // The client size is read at every showing, so a resized window gets a fitting destination.
    const WindowRect client = window_state().window ? window_state().window->client_rect() : WindowRect{};
    const DeviceRect dest =
        region_dest_rect(client.width, client.height, g_place.canvas_width, g_place.canvas_height, g_place.scale);
    device_.present(DeviceRect{0, 0, g_place.canvas_width, g_place.canvas_height}, dest,
                    colour_to_pixel(window_state().color));
  }

 private:
  DeviceRect rect() const { return DeviceRect{g_place.left, g_place.top, g_place.left + width_, g_place.top + height_}; }
  Device3D& device_;
  int width_, height_;
  TextureHandle saved_ = 0, face_ = 0;
};

}  // namespace

RModalPlacement place_modal_form(int form_width, int form_height, int region_width, int region_height,
                                 double region_scale, int backbuffer_width, int backbuffer_height) {
  RModalPlacement p;
  // Form 500x400 in region 640x480 keeps the region as canvas and stands at 70, 40. In region
  // 320x480 with a back buffer of 1024x768 the canvas becomes 500x480 and the form stands at 0,
  // 40.
  if (form_width <= region_width && form_height <= region_height) {
    p.canvas_width = region_width;
    p.canvas_height = region_height;
    p.scale = region_scale;
  } else {
    p.canvas_width = std::min(std::max(form_width, region_width), backbuffer_width);
    p.canvas_height = std::min(std::max(form_height, region_height), backbuffer_height);
    p.scale = -1;
  }
  // Where the back buffer limits the canvas to less than the form, the centred offset would be
  // negative; 0 keeps the form's top left corner visible.
  p.left = std::max((p.canvas_width - form_width) / 2, 0);
  p.top = std::max((p.canvas_height - form_height) / 2, 0);
  return p;
}

bool run_modal_form(IModalForm& form) {
  Device3D* device = d3d_device();
  // A second form would overwrite the shared g_form and g_place, so it is refused while one is
  // open.
  if (g_form || !device || !window_state().window) return false;
  // Painted before placing, because the picture's size is what gets placed.
  const TBitmap32 first = form.paint();
  const RWindowState& w = window_state();
  g_place = place_modal_form(first.width, first.height, w.region_width, w.region_height, w.region_scale,
                             device->backbuffer_width(), device->backbuffer_height());
  // A form larger than the back buffer is cut at its right and bottom edges.
  const int width = std::min(first.width, g_place.canvas_width - g_place.left);
  const int height = std::min(first.height, g_place.canvas_height - g_place.top);
  CModalCanvas canvas(*device, width, height);
  if (!canvas.ready()) return false;
  // Cuts a picture to the size the textures were created with; uploading uses that width for the
  // row stride, so the two must agree.
  const auto shown = [&](const TBitmap32& picture) {
    if (picture.width == width && picture.height == height) return picture;
    TBitmap32 part(width, height);
    part.copy_rect(picture, 0, 0, width, height, 0, 0);
    return part;
  };

  g_form = &form;
  RWindowEventHandlers& handlers = window_event_handlers();
  // A copy, not a reference, since the next line overwrites the handlers it has to restore later.
  const RWindowEventHandlers game_handlers = handlers;
  handlers = RWindowEventHandlers{on_key_down, on_key_up, nullptr, on_mouse_down, on_mouse_up, on_wheel, on_close};
  canvas.show(shown(first));
  g_dirty = false;
  const bool headless = platform_headless();
  for (int round = 1; !form.closed(); ++round) {
    process_window_messages();
    // Messages just processed may have closed the form, so closed is asked again before script
    // events are used up on it. The default ends a headless run that has no input left.
    if (!form.closed() && headless && !deliver_next_scripted_events()) form.take_default();
    if (form.closed()) break;
    // With a person present the form is also redrawn every 25 rounds, roughly each half second at
    // 20 ms a round; a headless run redraws after input alone.
    if (g_dirty || (!headless && round % kRepaintRounds == 0)) {
      g_dirty = false;
      canvas.show(shown(form.paint()));
    }
    if (!headless) std::this_thread::sleep_for(kIdle);
  }
  // The game's handlers return before g_form is cleared, because the form's handlers use that
  // pointer without testing it.
  handlers = game_handlers;
  g_form = nullptr;
  return true;
}

}  // namespace vx
