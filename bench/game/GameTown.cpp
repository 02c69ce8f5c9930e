/*
 * Sets up a town that is already bought, boots the game on it and counts who is doing what.
 * PrepareTown seeds the store and picks the scene, the constructor boots the game and looks up the
 * population and the counter, and FillWithCustomers steps until the town is full. Only that last
 * call lists the workers and factories, so their counts are 0 before it. After a failed
 * preparation there is no game at all, so failure() must be checked before world() or Step() is
 * used.
 */
#include "bench/game/GameTown.h"

#include <fstream>

#include <glm/geometric.hpp>

#include "bench/game/TownScene.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/estates/Counter.h"
#include "game/estates/Factory.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"
#include "game/population/Worker.h"

namespace townbench {
namespace {

constexpr float kWalking = 0.1f;  // metres per second above which an agent counts as walking

// Writes the purchases, the cashier and the hires into the store the game then opens.
bool SeedStore(const std::filesystem::path& dataDir, const TownScene& scene, int workers,
               std::string& failure) {
  engine::PrefsSettings settings;
  settings.dataDir = dataDir;
  engine::Prefs prefs(settings);
  for (const std::string& key : scene.propertyKeys)
    prefs.SetInt(scene.townKey + key, 1);
  prefs.SetInt(scene.townKey + "Cashier", 1);
  prefs.SetInt(scene.townKey + "Workers", workers);
  prefs.Save();
  // The hires are read back as a sign that the store took the writes. The Prefs object ends with
  // this function, before the game opens the same folder.
  if (prefs.GetInt(scene.townKey + "Workers") != workers) {
    failure = "the store in " + settings.dataDir.string() + " did not keep the hires";
    return false;
  }
  return true;
}

}  // namespace

std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  // The environment variable wins over the path built into the program. A variable that is set but
  // empty still counts, and gives "/assets".
  return std::string(src ? src : ORCHARD_BENCH_SOURCE_DIR) + "/assets";
}

std::optional<TownFiles> PrepareTown(const TownPlan& plan, const std::filesystem::path& folder,
                                     std::string& failure) {
  const std::string scenePath = Assets() + "/scenes/game.json";
  auto scene = MakeTownScene(scenePath, plan, failure);
  if (!scene) return std::nullopt;
  TownFiles files{scenePath, (folder / "data").string()};
  if (!SeedStore(files.dataDir, *scene, plan.workers, failure)) return std::nullopt;
  if (plan.scale > 1 || plan.releaseEvery) {  // else the scene file as it stands
    files.scene = (folder / ("town" + plan.name + ".json")).string();
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the game reads it.
    std::ofstream(files.scene) << scene->text;
  }
  return files;
}

GameTown::GameTown(const TownPlan& plan) {
  engine::Log::SetEcho(false);
  auto files = PrepareTown(plan, data_.path(), failure_);
  if (!files) return;
  app::Options options;
  options.headless = true;
  options.dataDir = files->dataDir;
  options.scene = files->scene;
  game_ = std::make_unique<app::Game>(options, Assets(), out_);
  // A value from Boot means the game is not going to run; an empty result means it is up.
  if (game_->Boot().has_value()) {
    failure_ = "the game did not boot on " + options.scene;
    return;
  }
  // These pointers lead into the game's world and are valid only as long as game_ lives.
  engine::SceneObject* population = world().Find("#population");
  population_ = population ? population->GetComponent<ActorManager>() : nullptr;
  engine::SceneObject* counter = world().Find("#counter");
  counter_ = counter ? counter->GetComponent<Counter>() : nullptr;
  if (!population_ || !counter_) failure_ = "the scene has no #population or no #counter";
}

GameTown::~GameTown() {
  // The game goes down first, while the echo is still off, so that its closing messages stay out
  // of the benchmark's output.
  game_.reset();
  engine::Log::SetEcho(true);
}

bool GameTown::FillWithCustomers(double limit) {
  if (!population_) return false;
  // The limit is in game time: at 1/60 s a step, 10 seconds are about 600 steps, however long they
  // take to compute.
  const double end = world().time().time() + limit;
  while (world().time().time() < end) {
    Step();
    // Until the town admits anyone the limit is 0, and 0 >= 0 would end the filling at once.
    if (population_->allowedCustomers > 0 && CustomersInTown() >= AllowedCustomers()) break;
  }
  // Cleared first, so that a town without #workers ends with an empty list and not with pointers
  // from an earlier call.
  workers_.clear();
  if (engine::SceneObject* parent = world().Find("#workers")) {
    workers_ = parent->GetComponentsInChildren<Worker>();
  }
  factories_ = world().FindObjectsOfType<Factory>();
  return CustomersInTown() >= AllowedCustomers();
}

int GameTown::CustomersInTown() const {
  return population_ ? static_cast<int>(population_->liberatedCustomers.size()) : 0;
}

int GameTown::CustomersWalking() const {
  if (!population_) return 0;
  int walking = 0;
  for (const engine::Ref<Customer>& c : population_->liberatedCustomers) {
    // An empty reference or a customer without an agent adds 0. The small threshold keeps agents
    // that merely shuffle in place from counting.
    walking += c && c->pathAgent && glm::length(c->pathAgent->velocity()) > kWalking;
  }
  return walking;
}

int GameTown::WorkersBusy() const {
  int busy = 0;
  for (const Worker* w : workers_)
    busy += w->workerState != WorkerState::Idle;
  return busy;
}

int GameTown::WorkersWalking() const {
  int walking = 0;
  for (const Worker* w : workers_)
    walking += w->pathAgent && glm::length(w->pathAgent->velocity()) > kWalking;
  return walking;
}

int GameTown::FactoriesWorking() const {
  int working = 0;
  // Work is read from the animator's flag, so a factory without an animator counts as idle.
  for (const Factory* f : factories_)
    working += f->anim && f->anim->GetBool("isWorking");
  return working;
}

int GameTown::CustomersQueued() const {
  return counter_ ? static_cast<int>(counter_->customers.size()) : 0;
}

int GameTown::CashAtCounter() {
  // Taken places plus the overflow: capacity 20 with 5 free and 7 extra gives 22.
  return counter_ ? counter_->Capacity() - counter_->FreeSpaces() + counter_->extraCash : 0;
}

int GameTown::AllowedCustomers() const {
  return population_ ? population_->allowedCustomers : 0;
}

}  // namespace townbench
