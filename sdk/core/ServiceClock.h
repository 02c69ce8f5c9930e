#pragma once
// The frame clock as the stand-ins stamp their records with it: the world's frame count and
// unscaled time, read directly on the main thread and, on other threads, as last published by
// the services at the start of a frame's update.
#include <atomic>
#include <cstdint>
#include <thread>

#include "engine/core/Time.h"

namespace sdk {

class ServiceClock {
 public:
  explicit ServiceClock(const engine::Time& time)
      : mainThread_(std::this_thread::get_id()), live_(&time) {
    Publish();
  }

  // Main thread: at the start of every frame's update, and when the world goes.
  void Publish() {
    if (const engine::Time* t = live_) {
      frame_ = t->frameCount();
      seconds_ = t->unscaledTime();
    }
  }
  void Detach() {
    Publish();
    live_ = nullptr;
  }

  std::uint64_t frame() const {
    if (OnMainThread() && live_) return live_->frameCount();
    return frame_.load(std::memory_order_relaxed);
  }
  double seconds() const {
    if (OnMainThread() && live_) return live_->unscaledTime();
    return seconds_.load(std::memory_order_relaxed);
  }
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  std::thread::id mainThread_;
  const engine::Time* live_;  // main thread only
  std::atomic<std::uint64_t> frame_{0};
  std::atomic<double> seconds_{0};
};

}  // namespace sdk
