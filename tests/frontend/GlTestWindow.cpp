/*
 * Opens one hidden OpenGL window the first time a test asks and shares it through a single static
 * state until it is released. The first request tries the drivers in turn, collects each failure
 * into one message, and may start an X server as a child process. Later requests reuse the
 * outcome, success or failure, so a machine without OpenGL pays for the attempts just once per
 * cycle.
 */
#include "GlTestWindow.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace frontend::tests {

namespace {

class XvfbProcess {
 public:
  ~XvfbProcess() { Stop(); }

  // Starts Xvfb on a free display and waits (bounded) for its socket.
  bool Start(std::string& display) {
    for (int n = 91; n < 120; ++n) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      // Either file marks the display number as taken, even a lock left without a socket, so the
      // search moves on to the next of 91 to 119.
      if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
      display = ":" + std::to_string(n);
      std::string screen = "640x1024x24";
      const char* argv[] = {"Xvfb",         display.c_str(), "-screen", "0",
                            screen.c_str(), "-nolisten",     "tcp",     nullptr};
      if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        // A failed spawn leaves the pid unspecified; zero makes Stop() do nothing instead of
        // signalling some other process.
        pid_ = 0;
        return false;
      }
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(socket)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // it exited
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      Stop();
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting after the signal reaps the child, so no zombie stays behind and the server is gone
    // when Stop() returns.
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

struct State {
  // Declared before the window because members are destroyed in reverse: the window must close
  // while its X server still runs.
  std::unique_ptr<XvfbProcess> xvfb;
  std::unique_ptr<GlWindow> window;
  std::string reason;
  bool tried = false;
};

State& Shared() {
  static State state;
  return state;
}

std::unique_ptr<GlWindow> TryDriver(const std::string& driver, std::string& why) {
  WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  settings.videoDriver = driver;
  std::string error;
  auto window = GlWindow::Open(settings, error);
  if (!window) why += driver + ": " + error + "; ";
  return window;
}

}  // namespace

GlWindow* GlTestWindow::Get() {
  State& s = Shared();
  if (s.tried) {
    // A windowed session in an earlier test may have left its own context current.
    if (s.window) SDL_GL_MakeCurrent(s.window->sdl(), s.window->context());
    return s.window.get();
  }
  s.tried = true;
  std::string why;
  s.window = TryDriver("offscreen", why);
  if (!s.window && std::getenv("DISPLAY")) s.window = TryDriver("x11", why);
  if (!s.window) {
    auto xvfb = std::make_unique<XvfbProcess>();
    std::string display;
    if (xvfb->Start(display)) {
      setenv("DISPLAY", display.c_str(), 1);
      s.window = TryDriver("x11", why);
      // Ownership moves to the shared state just on success; otherwise the local pointer stops the
      // server when this block ends.
      if (s.window) s.xvfb = std::move(xvfb);
    } else {
      why += "no X server could be started (Xvfb); ";
    }
  }
  if (!s.window) s.reason = "no OpenGL context: " + why;
  return s.window.get();
}

const std::string& GlTestWindow::Reason() {
  return Shared().reason;
}

void GlTestWindow::Release() {
  State& s = Shared();
  s.window.reset();
  s.xvfb.reset();
  // Lets the next Get() go through all the drivers again.
  s.tried = false;
}

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("ORCHARD_SOURCE_DIR");
  std::filesystem::path base = root ? root : ORCHARD_TEST_SOURCE_DIR;
  // An absolute argument replaces the base altogether, as path joining does.
  return (base / relative).string();
}

}  // namespace frontend::tests
