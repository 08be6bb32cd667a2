#include "runner/runner_setup.h"

#include "graphics/graphics_window_load.h"

namespace vx {

void install_runner_modules() {
  // Each subsystem adds its install call here, in start-up order.
  install_display_runner_hooks();  // the loading form, preparing graphics, releasing the device
}

}  // namespace vx
