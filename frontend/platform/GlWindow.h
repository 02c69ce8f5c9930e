#pragma once
// The SDL2 window with its OpenGL context: 3.3 core where the desktop offers it, ES 3.0
// otherwise (the Android path). High-DPI aware: the drawable may have more pixels than the
// window has points. Owns SDL's video subsystem while it lives.
#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace frontend {

struct WindowSettings {
  std::string title = "Orchard Market";
  glm::ivec2 size{540, 960};  // in points
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
  std::string videoDriver;  // empty: SDL's choice ("offscreen" needs no display)
};

class GlWindow {
 public:
  // Null with `error` saying what failed.
  static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  SDL_GLContext context() const { return context_; }
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  // Drawable pixels per window point (2 on a typical high-DPI screen).
  glm::vec2 pixelScale() const;
  bool gles() const { return gles_; }
  // Whether swaps wait for the display (vsync was asked for and the driver honours it).
  bool vsync() const { return vsync_; }
  std::string driver() const;
  void Swap() { SDL_GL_SwapWindow(window_); }

 private:
  GlWindow() = default;
  bool CreateContext(std::string& error);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
  bool videoStarted_ = false;
};

}  // namespace frontend
