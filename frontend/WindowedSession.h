#pragma once
// One run of the game in a window: owns the window, renderer, console and input routing, lends
// the world its sound output and screen capture while it lives, and runs the frame loop.
#include <chrono>
#include <memory>

#include "frontend/Frontend.h"
#include "frontend/console/DebugConsole.h"
#include "frontend/input/InputRouter.h"
#include "frontend/platform/GlWindow.h"
#include "frontend/render/Renderer.h"

namespace frontend {

class WindowedSession {
 public:
  WindowedSession(engine::World& world, const WindowOptions& options);
  ~WindowedSession();
  WindowedSession(const WindowedSession&) = delete;
  WindowedSession& operator=(const WindowedSession&) = delete;

  bool Open(std::string& error);
  int Run();

  Renderer& renderer() { return *renderer_; }
  DebugConsole* console() { return console_.get(); }

 private:
  void AttachToWorld();
  void DetachFromWorld();
  // False once the window is asked to close.
  bool PumpEvents();
  void DrawFrame();
  bool TimeIsUp() const;
  void PaceFrame(std::chrono::steady_clock::time_point frameStart, bool swapped) const;
  int Finish();

  engine::World& world_;
  WindowOptions options_;
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<DebugConsole> console_;
  InputRouter input_;
  double startTime_ = 0;
  double framesPerSecond_ = 0;
  std::chrono::steady_clock::time_point clockStart_;
  bool attached_ = false;
};

}  // namespace frontend
