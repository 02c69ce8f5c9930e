/*
 * Keeps one world's journals, frame clock and delayed tasks together. Journals are cached by name
 * and share one clock and one outbox, while timers wait in a map sorted by due time and then id.
 * PreUpdate publishes the clock first and then runs the timers that have fallen due.
 */
#include "sdk/core/Services.h"

#include <vector>

#include "engine/device/Device.h"

namespace sdk {
namespace {

ServicesSetup DefaultSetup(engine::World& world) {
  ServicesSetup setup;
  if (const auto* device = world.Get<engine::Device>()) {
    setup.dataDir = device->PersistentDataPath();
  }
  return setup;
}

}  // namespace

Services::Services(engine::World& world) : Services(world, DefaultSetup(world)) {}

Services::Services(engine::World& world, ServicesSetup setup)
    : world_(world),
      setup_(std::move(setup)),
      clock_(std::make_shared<ServiceClock>(world.time())) {
  if (!setup_.dataDir.empty()) outbox_ = std::make_shared<Outbox>();
}

Services::~Services() {
  // Journals can outlive this object through their shared pointers, so the clock lets go of the
  // world's time and keeps the last published values.
  clock_->Detach();
}

std::shared_ptr<Journal> Services::SharedJournal(std::string_view name) {
  auto it = journals_.find(name);
  if (it != journals_.end()) return it->second;
  int channel = -1;
  if (outbox_) channel = outbox_->Open(setup_.dataDir / (std::string(name) + ".jsonl"));
  auto journal = std::make_shared<Journal>(std::string(name), clock_, outbox_, channel);
  journals_.emplace(std::string(name), journal);
  return journal;
}

Services::TimerId Services::After(double seconds, Task task) {
  if (!(seconds >= 0)) seconds = 0;  // also NaN
  const TimerId id = nextTimer_++;
  timers_.emplace(std::make_pair(Now() + seconds, id), std::move(task));
  return id;
}

void Services::Cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

void Services::PreUpdate() {
  clock_->Publish();
  // The slack of a nanosecond lets a timer fire whose due time is a rounding error above the
  // current time.
  const double now = Now() + 1e-9;
  // Timers set by a timer's task wait for a later frame, even when already due.
  std::vector<std::pair<double, TimerId>> due;
  for (const auto& [key, task] : timers_) {
    if (key.first > now) break;
    due.push_back(key);
  }
  for (const auto& key : due) {
    auto it = timers_.find(key);
    if (it == timers_.end()) continue;  // cancelled by an earlier task
    // The entry is gone before the task runs, so the task can set or cancel timers freely.
    Task task = std::move(it->second);
    timers_.erase(it);
    task();
  }
}

bool Services::Flush(std::chrono::milliseconds bound) {
  return !outbox_ || outbox_->Flush(bound);
}

}  // namespace sdk
