#pragma once
// The framework every stand-in of an outside service stands on, one per world: the services
// configuration, the journals of what the game asked (in memory, and as <name>.jsonl in the data
// folder), timers on the frame clock for the stand-ins' simulated delays, and delivery of
// results to the main thread. A stand-in is a world system that takes its settings, journal and
// delays from here (docs/services.md says how a new one plugs in).
//
// The world destroys its systems in the order they were added, so this one, which every
// stand-in makes first, goes before them: a stand-in keeps its journals as shared pointers,
// posts from its threads through the world's main-thread queue (which outlives every system),
// and calls nothing of Services in its destructor.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "sdk/core/Journal.h"
#include "sdk/core/ServiceClock.h"
#include "sdk/core/ServicesConfig.h"

namespace sdk {

struct ServicesSetup {
  ServicesConfig config;
  // Where the journals are written; empty: memory only.
  std::filesystem::path dataDir;
  // A run without a window: stand-ins that would reach the host's network simulate it instead
  // unless their section says otherwise, so that a headless run is reproducible.
  bool headless = false;
};

class Services : public engine::WorldSystem {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  // The documented defaults, journals in the Device's data folder when the world has one.
  explicit Services(engine::World& world);
  Services(engine::World& world, ServicesSetup setup);
  ~Services() override;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The world's services, made with the defaults when none were installed.
  static Services& Of(engine::World& world) { return world.GetOrEmplace<Services>(); }

  // Before the other systems: timers fire at the start of a frame's update.
  int order() const override { return -200; }
  void PreUpdate() override;

  const ServicesConfig& config() const { return setup_.config; }
  bool headless() const { return setup_.headless; }
  const std::filesystem::path& dataDir() const { return setup_.dataDir; }
  engine::World& world() const { return world_; }

  // The journal `name` (the file <name>.jsonl), created empty on first use. Keep the shared
  // pointer to record from a thread or in a destructor.
  Journal& journal(std::string_view name) { return *SharedJournal(name); }
  std::shared_ptr<Journal> SharedJournal(std::string_view name);

  // Runs `task` on the main thread once `seconds` of unscaled frame time have passed, at the
  // start of that frame's update (0: the next one). Timers due in the same frame run in the
  // order they fall due, then in the order they were set. Main thread only.
  TimerId After(double seconds, Task task);
  void Cancel(TimerId id);
  // Hands `task` to the main thread (the world's main-thread queue). Any thread.
  void Post(Task task) { world_.mainThread().Post(std::move(task)); }
  // Unscaled frame time, the clock of every simulated delay.
  double Now() const { return world_.time().unscaledTime(); }
  const std::shared_ptr<ServiceClock>& clock() const { return clock_; }

  // Waits until every journal line recorded so far is on disk; false when `bound` passed.
  bool Flush(std::chrono::milliseconds bound = std::chrono::seconds(5));

 private:
  engine::World& world_;
  ServicesSetup setup_;
  std::shared_ptr<ServiceClock> clock_;
  std::shared_ptr<Outbox> outbox_;  // null without a data folder
  std::map<std::string, std::shared_ptr<Journal>, std::less<>> journals_;
  std::map<std::pair<double, TimerId>, Task> timers_;
  TimerId nextTimer_ = 1;
};

}  // namespace sdk
