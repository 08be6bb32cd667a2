#include "runner/runner_setup.h"

#include "graphics/graphics_window_load.h"
#include "runner/run_main.h"

namespace vx {

void install_runner_modules() {
  // Each subsystem adds its install call here, in start-up order.
  install_display_runner_hooks();  // the loading form, preparing graphics, releasing the device
  install_step_cycle();            // the game loop and the processing of window messages
}

}  // namespace vx
