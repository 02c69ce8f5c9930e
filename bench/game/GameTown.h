#pragma once
// The game booted headless as `orchard` boots it (app::Game), on a data folder of its own whose
// store already holds every facility of the first town, its cashier and the plan's workers, so
// the town starts fully bought. Steps on the fixed 1/60 s clock and counts its population.
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Game.h"
#include "bench/game/TownPlan.h"
#include "tests/support/TempFolder.h"

class ActorManager;
class Counter;
class Factory;
class Worker;

namespace townbench {

// The files a plan's town runs on: the scene (the shipped one, or the plan's variant written
// into the folder) and a data folder whose store holds the purchases, cashier and hires.
struct TownFiles {
  std::string scene;
  std::string dataDir;
};
std::optional<TownFiles> PrepareTown(const TownPlan& plan, const std::filesystem::path& folder,
                                     std::string& failure);
// The assets folder of the source tree.
std::string Assets();

class GameTown {
 public:
  explicit GameTown(const TownPlan& plan);
  ~GameTown();
  GameTown(const GameTown&) = delete;
  GameTown& operator=(const GameTown&) = delete;

  // Why the town could not be set up, or "".
  const std::string& failure() const { return failure_; }

  engine::World& world() { return game_->world(); }
  void Step() { game_->world().Step(); }
  // Steps until the town holds as many customers as it admits, at most `limit` seconds of game
  // time. True once it did.
  bool FillWithCustomers(double limit);

  int CustomersInTown() const;
  int AllowedCustomers() const;
  // Customers in town walking now, and those waiting in the counter's queue.
  int CustomersWalking() const;
  int CustomersQueued() const;
  // Workers on a job (not idle), workers walking, factories making something now.
  int WorkersBusy() const;
  int WorkersWalking() const;
  int FactoriesWorking() const;
  // The workers under the town's worker parent and the factories at work (read once the town
  // is full).
  const std::vector<Worker*>& workers() const { return workers_; }
  const std::vector<Factory*>& factories() const { return factories_; }
  // Cash the customers have paid at the counter and nobody collected (the pile and beyond).
  int CashAtCounter();

 private:
  engine::testing::TempFolder data_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
  ActorManager* population_ = nullptr;
  Counter* counter_ = nullptr;
  std::vector<Worker*> workers_;
  std::vector<Factory*> factories_;
  std::string failure_;
};

}  // namespace townbench
