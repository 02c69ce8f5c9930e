/*
 * Makes sure an X display is available, starting a server as a child process if DISPLAY is unset.
 * The child's pid is the shared state: above zero it marks a server that the destructor must stop.
 */
#include "bench/render/XvfbDisplay.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace renderbench {

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child, so no zombie stays behind.
  waitpid(pid_, &status, 0);
}

bool XvfbDisplay::Ensure(std::string& error) {
  if (std::getenv("DISPLAY")) return true;
  for (int n = 121; n < 160; ++n) {
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    // A socket or a lock file marks the number as taken, so the next one is tried.
    if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
    std::string display = ":" + std::to_string(n);
    const char* argv[] = {"Xvfb",        display.c_str(), "-screen", "0",
                          "640x1024x24", "-nolisten",     "tcp",     nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      // The pid is unspecified after a failed spawn; zero keeps the destructor from signalling it.
      pid_ = 0;
      error = "Xvfb cannot be started";
      return false;
    }
    // Startup is outside anything measured; the wait is bounded.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // DISPLAY is set only once the socket exists, so clients don't connect too early.
      if (std::filesystem::exists(socket)) {
        setenv("DISPLAY", display.c_str(), 1);
        return true;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  error = "no free display for Xvfb";
  return false;
}

}  // namespace renderbench
