// The composition root: start-up wiring of the whole program. Every built-in is
// registered (runner_builtins.h) and every hook record is filled from here, in start-up
// order: the subsystems' own install functions connect them to the records of their
// layer and below, and the functions here connect them to the shell.
#pragma once

namespace vx {

struct CGameData;

// Installs every subsystem's hooks, in start-up order. Called once by main.
void install_runner_modules();

// Points every subsystem's resource lists (sprites, objects, scripts, ...) at `data`.
// game_data() does this for the game the runner plays when it is first used.
void connect_game_data(CGameData& data);

// The parts of install_runner_modules that reach the shell, also for tests:
// the built-ins, the scripts' preparation and what a fatal error asks of the step cycle;
void install_script_runner_hooks();
// the world's preparation (action functions looked up, instance ids continued, time
// lines and objects compiled) and the world's own hooks;
void install_world_runner_hooks();
// the loading form's painter, and preparing and releasing the graphics;
void install_display_runner_hooks();
// the error form shown in the game window from the graphics step until the device's
// release.
void install_error_form_window();

}  // namespace vx
