#include "runner/settings_apply.h"

#include <functional>
#include <utility>

#include "base/game_settings.h"
#include "base/run_state.h"
#include "base/text_encoding.h"
#include "graphics/graphics_window.h"
#include "library/function_misc_system.h"
#include "platform/desktop_session.h"
#include "platform/program_priority.h"
#include "runner/runner_shell.h"
#include "script/function_misc.h"
#include "script/variable_main.h"

namespace vx {

namespace {

// The application title on the game window, when there is one; the program's name for
// the desktop's services either way.
void apply_application_title() {
  const std::string title = cp1252_to_utf8(application_title);
  set_desktop_application_name(title);
  if (PlatformWindow* window = window_state().window) window->set_application_title(title);
}

// What the game window brings with it: its title, and the screen saver as the game wants
// it while it plays.
void apply_window_settings() {
  apply_application_title();
  if (const PlatformWindow* window = window_state().window) allow_screen_saver(*window, !game_settings.no_screensaver);
}

std::int64_t window_native_id() {
  const PlatformWindow* window = window_state().window;
  return window ? window->native_id() : 0;
}

// The first step of preparation: everything here must hold before any game code runs
// and before the sound system opens. Never fails.
bool apply_start_settings() {
  const RGameSettings& s = game_settings;
  // The priority levels already pair the class with the thread's level the way the
  // code table does (level 2 is the high class with the highest thread level). A
  // level the system refuses leaves the priority as it is.
  if (const RPriorityChange change = priority_change(s.priority); change != RPriorityChange{})
    set_process_priority_level(change.thread_levels);
  uninitialized_zero = s.uninitialized_zero;
  set_desktop_application_name(cp1252_to_utf8(application_title));
  return true;
}

}  // namespace

void install_settings_apply() {
  RRunnerHooks& hooks = runner_hooks();
  hooks.set_priority = apply_start_settings;
  // Preparing graphics makes the game window; what belongs to it follows at once.
  hooks.prepare_graphics = [prepare = std::move(hooks.prepare_graphics)] {
    if (prepare && !prepare()) return false;
    apply_window_settings();
    return true;
  };
  application_title_changed = apply_application_title;
  game_window_handle = window_native_id;
}

}  // namespace vx
