#pragma once
// An X display for benchmarks that need a real window: the one in DISPLAY, else a private Xvfb
// started on a free display number and stopped when this object goes.
#include <sys/types.h>
#include <string>

namespace renderbench {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay();

  // Sets DISPLAY when it starts a server; false (with `error`) when there is none to be had.
  bool Ensure(std::string& error);
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

}  // namespace renderbench
