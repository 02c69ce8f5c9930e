#pragma once
// The debug console: the Log's recent lines in a Dear ImGui window over the game, coloured by
// level, with a filter, auto-scroll and the frame's figures. Opened and closed by the frontend
// (` or F1, or a long press in the top-left corner). One console per process (ImGui has one
// current context).
#include <SDL2/SDL.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>

#include "frontend/input/InputRouter.h"
#include "frontend/platform/GlWindow.h"
#include "frontend/render/Renderer.h"

namespace frontend {

class DebugConsole {
 public:
  // Null (with a warning) when ImGui's SDL2 or OpenGL back end cannot start.
  static std::unique_ptr<DebugConsole> Create(GlWindow& window, const std::filesystem::path& font);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  void Toggle() { open_ = !open_; }
  void SetOpen(bool open) { open_ = open; }
  bool open() const { return open_; }

  // Gives ImGui the event while the console is open.
  void ProcessEvent(const SDL_Event& e);
  InputFocus focus() const;
  // Draws over whatever is in the window's framebuffer.
  void Draw(glm::ivec2 drawableSize, const FrameStats& stats, double framesPerSecond);

 private:
  DebugConsole() = default;
  void DrawWindow(const FrameStats& stats, double framesPerSecond);

  bool open_ = false;
  bool autoScroll_ = true;
  bool sdlStarted_ = false;
  bool glStarted_ = false;
  char filter_[128] = {};
};

}  // namespace frontend
