// The actor manager's workers: stored count and levels, prices, refill jobs, hiring, upgrades,
// and the stats every regular worker is trained with.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/keys/Keys.h"
#include "game/population/ActorManager.h"
#include "game/population/LevelPrice.h"
#include "game/population/Town.h"
#include "game/population/Worker.h"
#include "game/services/FirebaseManager.h"

namespace {
// Builds event names: "hire_worker", 3 and "_cash_click" give "hire_worker3_cash_click".
std::string Numbered(const char* prefix, int number, const char* suffix) {
  return prefix + std::to_string(number) + suffix;
}
}  // namespace

// ---- stored values --------------------------------------------------------------------------

void ActorManager::ReportOnce(engine::LogLevel level, const std::string& message) const {
  // The whole text is the key, so a repeated bad value is logged once per manager, while a
  // different bad value makes a new message and is logged again. The list is mutable because const
  // getters report through here.
  if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
  engine::Log::Write(level, message);
  reported_.push_back(message);
}

const std::string* ActorManager::WorkerTownKey() const {
  // The pointer refers to the town's own string and is not owned by the caller. On null, the
  // getters return 0 and the setters store nothing.
  if (town) return &town->townKey;
  ReportOnce(engine::LogLevel::Error, "ActorManager '" + gameObject().Path() +
                                          "' has no town: its workers and levels are not stored");
  return nullptr;
}

int ActorManager::Workers() const {
  const std::string* townKey = WorkerTownKey();
  if (!townKey) return 0;
  const keys::StoredKey<int> key = keys::Workers(*townKey);
  const int stored = key.Get(world());
  // With maxWorkers 5 the bound is 15: a stored 20 reads as 15 and a stored -3 as 0. A negative
  // maxWorkers counts as 0, which keeps the upper limit of the clamp above the lower one. The
  // stored value itself is not corrected.
  const int bound = std::max(0, maxWorkers) + kWorkerAllowance;
  const int count = std::clamp(stored, 0, bound);
  if (count != stored) {
    ReportOnce(engine::LogLevel::Warning,
               "ActorManager '" + gameObject().Path() + "': stored \"" + key.name() +
                   "\" = " + std::to_string(stored) +
                   (stored < 0 ? " is negative; using 0"
                               : " is more than maxWorkers + " + std::to_string(kWorkerAllowance) +
                                     "; using " + std::to_string(count)));
  }
  return count;
}

void ActorManager::SetWorkers(int count) {
  // The count is written as given; the range is applied only when Workers reads it back.
  if (const std::string* townKey = WorkerTownKey()) keys::Workers(*townKey).Set(world(), count);
}

// A stored level indexes workerLevels: one outside it reads as the nearer row.
int ActorManager::StoredLevel(bool speed) const {
  const std::string* townKey = WorkerTownKey();
  if (!townKey) return 0;
  const keys::StoredKey<int> key =
      speed ? keys::WorkersSpeedLevel(*townKey) : keys::WorkersCapacityLevel(*townKey);
  const int stored = key.Get(world());
  // With 4 rows the last index is 3, so a stored 7 reads as 3. An empty table also gives 0,
  // although row 0 does not exist then, so code that indexes the table must first check that it
  // has rows.
  const int last = std::max(0, static_cast<int>(workerLevels.size()) - 1);
  const int level = std::clamp(stored, 0, last);
  if (level != stored) {
    ReportOnce(engine::LogLevel::Warning, "ActorManager '" + gameObject().Path() + "': stored \"" +
                                              key.name() + "\" = " + std::to_string(stored) +
                                              " has no row in workerLevels (" +
                                              std::to_string(workerLevels.size()) +
                                              " rows); using row " + std::to_string(level));
  }
  return level;
}

int ActorManager::WorkerSpeedLevel() const {
  return StoredLevel(true);
}
void ActorManager::SetWorkerSpeedLevel(int level) {
  if (const std::string* townKey = WorkerTownKey()) {
    keys::WorkersSpeedLevel(*townKey).Set(world(), level);
  }
}
int ActorManager::WorkerCapacityLevel() const {
  return StoredLevel(false);
}
void ActorManager::SetWorkerCapacityLevel(int level) {
  if (const std::string* townKey = WorkerTownKey()) {
    keys::WorkersCapacityLevel(*townKey).Set(world(), level);
  }
}

std::int32_t ActorManager::WorkerPrice() const {
  // The number already hired serves as the level, so this is the price of the next hire and it has
  // to be read before the count goes up.
  return LevelPrice(hirePrice, hireIncrement, Workers());
}
std::int32_t ActorManager::WorkerSpeedPrice() const {
  return LevelPrice(speedPrice, speedIncrement, WorkerSpeedLevel());
}
std::int32_t ActorManager::WorkerCapacityPrice() const {
  return LevelPrice(capacityPrice, capacityIncrement, WorkerCapacityLevel());
}

bool ActorManager::SuperWorkerIntroduced() const {
  // The key takes no town, so all towns share the flag. Only the value 1 counts as introduced.
  return keys::SuperWorker().Get(world()) == 1;
}

std::array<int, 9> ActorManager::WorkersResume() const {
  // Levels are stored from 0 and reported from 1, so a stored speed level of 2 appears here as 3.
  return {maxWorkers,    workersBeforeAds,          static_cast<int>(workerLevels.size()),
          Workers(),     WorkerCapacityLevel() + 1, WorkerSpeedLevel() + 1,
          WorkerPrice(), WorkerCapacityPrice(),     WorkerSpeedPrice()};
}

// ---- for workers ----------------------------------------------------------------------------

RealEstateManager::RefillTask ActorManager::RequestTask() {
  RealEstateManager::RefillTask task;
  RequestTask(task);
  return task;
}

void ActorManager::RequestTask(RealEstateManager::RefillTask& into) {
  if (RealEstateManager* registry = Registry()) {
    registry->DestinationToRefill(into);
  } else {
    // The worker reuses its task object, so without a registry it must be emptied, or the previous
    // task would look like a new one.
    into.first.reset();
    into.second.clear();
  }
}

void ActorManager::ReturnTask(RealEstate* realEstate) {
  RealEstateManager* registry = Registry();
  if (registry && realEstate) registry->NeedRefill(Refillable(realEstate));
}

bool ActorManager::ExtraDestinationAvailable(ItemType itemType,
                                             engine::Ref<RealEstate>& extraEstate) {
  RealEstateManager* registry = Registry();
  if (!registry) {
    // Cleared so that the caller does not keep an estate from an earlier request.
    extraEstate.reset();
    return false;
  }
  return registry->ExtraDestinationAvailable(itemType, extraEstate);
}

// ---- stats ----------------------------------------------------------------------------------

std::optional<WorkerLevel> ActorManager::WorkerStats() const {
  if (workerLevels.empty()) {
    engine::Log::Error("ActorManager '" + gameObject().Path() +
                       "': workerLevels has no rows; workers cannot be trained");
    return std::nullopt;
  }
  // Speed level 2 with capacity level 0 gives a copy of row 2 whose capacity comes from row 0. The
  // table itself is not changed.
  WorkerLevel stats = workerLevels[static_cast<std::size_t>(WorkerSpeedLevel())];
  stats.capacity = workerLevels[static_cast<std::size_t>(WorkerCapacityLevel())].capacity;
  return stats;
}

void ActorManager::TrainWorkers() {
  // Leaving before WorkerStats keeps a town without workers from logging an error about an empty
  // level table.
  if (Workers() <= 0 || !workerParent) return;
  const std::optional<WorkerLevel> stats = WorkerStats();
  if (!stats) return;
  engine::BroadcastMessage(workerParent->gameObject(), "Train", engine::Arg::Record(*stats));
}

// ---- sending workers in ---------------------------------------------------------------------

bool ActorManager::CanSendWorkers(const char* action) const {
  // The levels are checked last, once the scene fields are known to be set. A true result
  // therefore means that WorkerStats has a value and that MakeWorker has both its template and its
  // parent.
  const char* missing = !workerTemplate                           ? "workerTemplate"
                        : !workerTemplate->GetComponent<Worker>() ? "Worker on workerTemplate"
                        : !workerParent                           ? "workerParent"
                                                                  : nullptr;
  if (!missing) return HasLevels(action);
  engine::Log::Error("ActorManager '" + gameObject().Path() + "': no " + missing + "; " + action +
                     " refused");
  return false;
}

bool ActorManager::HasLevels(const char* action) const {
  if (!workerLevels.empty()) return true;
  engine::Log::Error("ActorManager '" + gameObject().Path() + "': workerLevels has no rows; " +
                     action + " refused");
  return false;
}

glm::vec3 ActorManager::WorkerEntrance() {
  // The list is built on first use, so it must be requested before it is read. Regular workers
  // share the first entrance rather than a random one.
  BuildLandEntrances();
  if (!landEntrances.empty()) return landEntrances.front();
  engine::Log::Warning("ActorManager '" + gameObject().Path() +
                       "': the town has no entrances; workers start at the origin");
  return glm::vec3(0.0f);
}

Worker* ActorManager::MakeWorker(const engine::SceneObject& original, const glm::vec3& at,
                                 const char* field) {
  // The copy goes under workerParent, which callers must have checked, because TrainWorkers
  // reaches workers by broadcasting from there. A copy without a Worker component is destroyed, so
  // a failed call leaves no stray object in the scene.
  engine::SceneObject* copy =
      world().Instantiate(original, at, original.transform().rotation(), workerParent.get());
  Worker* worker = copy ? copy->GetComponent<Worker>() : nullptr;
  if (!worker) {
    engine::Log::Error("ActorManager '" + gameObject().Path() + "': " + field +
                       " has no Worker component");
    if (copy) Destroy(copy);
  }
  return worker;
}

bool ActorManager::SendInTheWorker() {
  if (!CanSendWorkers("sending in a worker")) return false;
  const std::optional<WorkerLevel> stats = WorkerStats();
  Worker* worker = MakeWorker(*workerTemplate, WorkerEntrance(), "workerTemplate");
  if (!worker) return false;
  // The count is stored only once the worker exists, so a failed copy leaves it as it was.
  SetWorkers(Workers() + 1);
  // WakeWorkers subtracts the entries of this list from the stored count, so a worker left out of
  // it would be created a second time.
  hired_.emplace_back(worker);
  worker->Train(*stats);
  worker->Init(WorkerInfo(this, -1));
  return true;
}

// Workers hired in this run before the start routine got here are already at work.
void ActorManager::WakeWorkers() {
  // The flag is set on the first call even if that call is then refused, so later calls do
  // nothing.
  if (std::exchange(workersWoken_, true)) return;
  // References to destroyed workers would count as present and leave the town short of workers.
  std::erase_if(hired_, [](const engine::Ref<Worker>& w) { return !w; });
  // With 5 stored and 2 already sent in, 3 are made. The stored count is not raised here, because
  // these workers are already part of it.
  const int missing = Workers() - static_cast<int>(hired_.size());
  if (missing <= 0 || !CanSendWorkers("restoring the hired workers")) return;
  const glm::vec3 at = WorkerEntrance();
  const std::size_t first = hired_.size();
  for (int i = 0; i < missing; ++i) {
    Worker* worker = MakeWorker(*workerTemplate, at, "workerTemplate");
    // The same template would fail again, so the loop stops. Workers made before the failure are
    // still trained and started below.
    if (!worker) break;
    hired_.emplace_back(worker);
  }
  // Stats come before Init, the same order as in SendInTheWorker.
  TrainWorkers();
  // Init goes to the new copies only: a super worker at work must keep its time.
  const engine::Arg info = engine::Arg::Record(WorkerInfo(this, -1));
  for (std::size_t i = first; i < hired_.size(); ++i) {
    if (hired_[i]) engine::BroadcastMessage(hired_[i]->gameObject(), "Init", info);
  }
}

// ---- purchases ------------------------------------------------------------------------------

bool ActorManager::Pay(std::int32_t price) {
  // True means the cash has been taken. A missing FinanceMinister and a refused purchase both end
  // in the no-more-cash panel and return false, so callers just stop.
  if (!FinanceMinister::Main) {
    engine::Log::Error("ActorManager '" + gameObject().Path() + "': no FinanceMinister to pay");
  } else if (FinanceMinister::Main->Purchase(price)) {
    return true;
  }
  TransitionManager* panel =
      transitionManager ? transitionManager.get() : TransitionManager::Instance;
  if (panel) panel->NoMoreCashTransition("Forward");
  return false;
}

void ActorManager::LogAnalytics(const std::string& name) const {
  if (analyticsSink) {
    analyticsSink(name);
  } else if (auto* firebase = TorvaskAssets::Firebase::FirebaseManager::Main) {
    firebase->LogEvent(name);
  }
}

void ActorManager::HireWorker(engine::Action rewardCallback) {
  // Checked before any cash is taken or ad is shown, so a setup that cannot produce a worker costs
  // the player nothing.
  if (!CanSendWorkers("hiring")) return;
  // With workersBeforeAds 3, hires made at counts 0, 1 and 2 cost cash; from count 3 on they need
  // an ad.
  if (Workers() >= workersBeforeAds) {
    RewardedHire(std::move(rewardCallback));
    return;
  }
  // Kept in a variable so that the refund equals the amount paid, whatever WorkerPrice would
  // return by then.
  const std::int32_t price = WorkerPrice();
  if (!Pay(price)) return;
  if (!SendInTheWorker()) {
    FinanceMinister::Main->Credit(price);  // nothing was hired: the cash goes back
    return;
  }
  // Read after the hire, so the first worker logs as "hire_worker1_cash_click".
  LogAnalytics(Numbered("hire_worker", Workers(), "_cash_click"));
}

// The events before the reward count the worker that would be hired; the last one, the hired.
void ActorManager::RewardedHire(engine::Action rewardCallback) {
  LogAnalytics(Numbered("hire_worker", Workers() + 1, "_rewarded_click"));
  const engine::Ref<ActorManager> self(this);
  Drevanto::RewardedCallbacks callbacks;
  callbacks.onViewSuccess = [self] {
    if (self) self->LogAnalytics(Numbered("hire_worker", self->Workers() + 1, "_rewarded_showed"));
  };
  callbacks.onViewFail = [self] {
    if (self) self->LogAnalytics(Numbered("hire_worker", self->Workers() + 1, "_rewarded_failed"));
  };
  // The worker is sent in before rewardCallback runs, so the callback already sees the new count.
  // With 3 hired, the earlier events carry 4, and so does this one, because the count has risen by
  // then.
  callbacks.onRewardGranted = [self, rewardCallback = std::move(rewardCallback)] {
    if (!self || !self->SendInTheWorker()) return;
    if (rewardCallback) rewardCallback();
    self->LogAnalytics(Numbered("hire_worker", self->Workers(), "_rewarded_received"));
  };
  if (Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance) {
    ads->ShowRewarded(-1, true, callbacks.onViewSuccess, callbacks.onAdClose, callbacks.onViewFail,
                      callbacks.onRewardGranted);
  }
}

// The purchase comes first; the panel disables the button at the last row.
void ActorManager::WorkFaster() {
  // Without rows there is no level to buy, so this is refused before paying.
  if (!HasLevels("a speed upgrade")) return;
  if (!Pay(WorkerSpeedPrice())) return;
  const int level = WorkerSpeedLevel();
  if (level >= static_cast<int>(workerLevels.size()) - 1) {
    engine::Log::Warning("ActorManager '" + gameObject().Path() +
                         "': workers are at the last speed row; the purchase bought nothing");
    return;
  }
  // The new level must be stored before TrainWorkers, which reads it back through WorkerStats to
  // train the workers already in town.
  SetWorkerSpeedLevel(level + 1);
  LogAnalytics("upgrade_workers_speed_" + std::to_string(level + 1));
  TrainWorkers();
}

// Works as WorkFaster does, on the capacity level. The two levels rise independently, and
// WorkerStats combines them.
void ActorManager::WorkHarder() {
  if (!HasLevels("a capacity upgrade")) return;
  if (!Pay(WorkerCapacityPrice())) return;
  const int level = WorkerCapacityLevel();
  if (level >= static_cast<int>(workerLevels.size()) - 1) {
    engine::Log::Warning("ActorManager '" + gameObject().Path() +
                         "': workers are at the last capacity row; the purchase bought nothing");
    return;
  }
  // Going from level 1 to 2 stores 2 and logs "upgrade_workers_capacity_2"; the retraining then
  // takes capacity from row 2 and leaves the other stats on the speed level's row.
  SetWorkerCapacityLevel(level + 1);
  LogAnalytics("upgrade_workers_capacity_" + std::to_string(level + 1));
  TrainWorkers();
}
