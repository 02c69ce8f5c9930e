#pragma once
// The desktop frontend's entry points: a window onto a running World, with input, sound, the
// debug console and screen capture. OpenWindow before the first scene loads lets that scene's
// sounds reach the device; RunWindowed does both steps at once.
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace frontend {

struct WindowOptions {
  glm::ivec2 size{540, 960};      // window size in points (portrait)
  std::filesystem::path assets;   // fonts/, sprites/ and scenes/ (for clip names)
  std::string screenshot;         // write a PNG after `seconds` and stop
  std::optional<double> seconds;  // stop after this much game time (unscaled)
  int samples = -1;               // multisampling; -1: 4 on a GPU, none on software GL
  bool vsync = true;
  bool hidden = false;      // tests: no visible window
  std::string videoDriver;  // empty: SDL's choice; "offscreen" needs no display
  // Called before every frame's step (an automation script, a test probe); false ends the run.
  std::function<bool(engine::World&)> beforeFrame;
  // Asked before every frame: true opens the log console (the game asked to show it).
  std::function<bool()> consoleRequested;
};

class WindowedSession;
// Owns a session; usable where WindowedSession is only declared.
struct SessionDeleter {
  void operator()(WindowedSession* session) const;
};
using Session = std::unique_ptr<WindowedSession, SessionDeleter>;

// Opens the window, renderer, sound device and console for `world`. Null, with `error`
// saying what failed, when there is no display or OpenGL context. Closing (resetting) the
// session gives the world back its headless sound and capture.
Session OpenWindow(engine::World& world, const WindowOptions& options, std::string& error);
// Runs frames until the window closes, `seconds` pass or `beforeFrame` says stop. Returns the
// exit code: 0 success, 1 runtime failure (a screenshot that cannot be written).
int Run(WindowedSession& session);

// Opens, runs and closes. Exit codes: 0 success, 1 no window or runtime failure, 2 bad options
// (a screenshot folder that does not exist); failures are also written to stderr.
int RunWindowed(engine::World& world, const WindowOptions& options);

}  // namespace frontend
