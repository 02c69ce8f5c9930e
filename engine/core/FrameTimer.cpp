/*
 * Finds slots by linear name search, appending when absent, so indexes stay valid; a new frame
 * clears frameNs but keeps totalNs.
 */
#include "engine/core/FrameTimer.h"

namespace engine {

int FrameTimer::SlotFor(std::string_view name) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  slots_.push_back(Slot{std::string(name)});
  return static_cast<int>(slots_.size() - 1);
}

void FrameTimer::StartFrame() {
  for (Slot& s : slots_)
    s.frameNs = 0;
  ++frames_;
}

}  // namespace engine
