/*
 * Opens an SDL window with a current OpenGL context, trying desktop core first and ES second. Open
 * fills in the GlWindow step by step, and the destructor undoes just the steps whose members are
 * set, so a failed Open can simply return.
 */
#include "frontend/platform/GlWindow.h"

#include <epoxy/gl.h>

namespace frontend {

namespace {

// SDL uses these attributes when it creates the window and the context, so this has to run before
// both. The reset drops what the previous attempt asked for.
void RequestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn offscreen with their own depth
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<GlWindow> w(new GlWindow());
  // SDL reads the driver hint while video starts, so it must be set before SDL_InitSubSystem.
  if (!settings.videoDriver.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str());
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  w->videoStarted_ = true;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Each attempt needs its own window, because SDL picks the window's pixel format from the
  // attributes in force at its creation. If both fail, `error` holds the message of the ES
  // attempt.
  for (bool gles : {false, true}) {
    RequestContext(gles);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.size.x, settings.size.y, flags);
    if (!w->window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      continue;
    }
    w->gles_ = gles;
    if (w->CreateContext(error)) break;
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return nullptr;
  // The swap interval belongs to the current context, so this comes after CreateContext. SDL
  // returns 0 on success, so a refusal by the driver leaves vsync() false.
  w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  // Removes the message of a failed desktop attempt when ES then worked.
  error.clear();
  return w;
}

bool GlWindow::CreateContext(std::string& error) {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot make an OpenGL ") + (gles_ ? "ES 3.0" : "3.3 core") +
            " context: " + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // epoxy gives 10 * major + minor, so 30 stands for 3.0. It asks the current context, hence the
  // SDL_GL_MakeCurrent before it.
  if (epoxy_gl_version() < 30) {
    error = "the OpenGL context is older than 3.0";
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

GlWindow::~GlWindow() {
  // Undone in reverse order: the context before its window, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::vec2 GlWindow::pixelScale() const {
  glm::vec2 window(windowSize());
  // A window without area has no ratio; 1 avoids dividing by zero.
  if (window.x <= 0 || window.y <= 0) return glm::vec2(1.0f);
  return glm::vec2(drawableSize()) / window;
}

std::string GlWindow::driver() const {
  // SDL returns null when no video driver is running, and a std::string must not be built from
  // null.
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace frontend
