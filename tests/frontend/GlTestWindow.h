#pragma once
// A hidden window with an OpenGL context for render tests: SDL's offscreen driver first (no
// display needed), then the X server in DISPLAY, then an Xvfb started for the test run. When
// none works, Get() is null and Reason() says why, so tests can skip with that message. Get()
// also makes the window's context current again.
#include <memory>
#include <string>

#include "frontend/platform/GlWindow.h"

namespace frontend::tests {

class GlTestWindow {
 public:
  static GlWindow* Get();
  static const std::string& Reason();
  // Closes the window (and any Xvfb it started); for the end of a suite.
  static void Release();
};

// Path of a file in the source tree (ORCHARD_SOURCE_DIR, else the build's idea of it).
std::string SourcePath(const std::string& relative);

}  // namespace frontend::tests
