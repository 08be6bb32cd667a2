// Modal forms inside the game window: a form's picture is put on the back buffer over
// the frozen game frame and shown, and the form receives the window's input until it
// closes, while the step cycle waits. Every modal form runs through run_modal_form, so
// scripted input of test runs reaches all of them the same way.
#pragma once

#include "graphics/bitmap32.h"

namespace vx {

// What the modal loop asks of a form. Coordinates are in the form's picture.
class IModalForm {
 public:
  virtual ~IModalForm() = default;
  virtual TBitmap32 paint() const = 0;
  virtual void key_down(int key) = 0;
  virtual void key_up(int key) = 0;
  virtual void mouse_down(int button, int x, int y) = 0;
  virtual void mouse_up(int button, int x, int y) = 0;
  virtual void wheel(bool up) = 0;
  virtual void close_request() = 0;
  virtual bool closed() const = 0;
  // No one is left to answer (a headless run whose input script is used up): the
  // form closes with its default answer.
  virtual void take_default() = 0;
};

// Where the form stands on the back buffer and how that part is shown in the window.
struct RModalPlacement {
  int canvas_width = 0, canvas_height = 0;  // the part of the back buffer shown
  int left = 0, top = 0;                    // the form's place in it
  double scale = 1;                         // as the region's scale: 0 stretch, < 0 fit
};
// The region when the form fits in it (so the game's frame stays where it was), else
// a canvas large enough for the form, fitted into the window; the form is centred.
RModalPlacement place_modal_form(int form_width, int form_height, int region_width, int region_height,
                                 double region_scale, int backbuffer_width, int backbuffer_height);

// Shows the form and runs it until it closes. False, with the form untouched, when
// there is no game window and device to show it in (or another modal form is open):
// the caller then takes the default answer. In headless runs each round hands the
// form the input script's next events; when the script has none left the form takes
// its default.
bool run_modal_form(IModalForm& form);

}  // namespace vx
