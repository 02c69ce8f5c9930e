#pragma once
// A town's population manager. Customers: a pool of inactive customers, released one at a time
// at a fixed pace while the town holds fewer than stalls x customersPerStall, their shopping
// lists and the counter (forwarded from the town's registry), and their way back into the pool.
// Workers: how many are hired and their levels (stored per town), the prices of hiring and
// upgrading, their refill jobs (forwarded from the registry), and the super worker of the podium.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/estates/RealEstateManager.h"
#include "game/population/WorkerLevel.h"
#include "game/shell/TransitionManager.h"

class Town;
class Customer;
class Worker;

class ActorManager : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<Town> town;
  engine::Ref<engine::Transform> customerParent;
  engine::Ref<engine::SceneObject> customerTemplate;  // has a Customer component
  int customersPerStall = 2;
  float customerDelay = 2.0f;  // seconds between two releases
  int minBudget = 8;
  int maxBudget = 40;                                // excluded
  engine::Ref<TransitionManager> transitionManager;  // none: the shared instance

  engine::Ref<engine::Transform> workerParent;
  engine::Ref<engine::SceneObject> workerTemplate;  // has a Worker component
  std::int32_t hirePrice = 0, speedPrice = 0, capacityPrice = 0;
  std::int32_t hireIncrement = 0, speedIncrement = 0, capacityIncrement = 0;
  std::int32_t maxWorkers = 0;            // most the workers panel offers
  std::int32_t workersBeforeAds = 0;      // hires paid with cash; later ones need a rewarded ad
  std::vector<WorkerLevel> workerLevels;  // row index = level
  engine::Ref<engine::SceneObject> superWorkerTemplate;  // has a Worker component
  engine::Ref<engine::BoxCollider> podiumTrigger;        // disabled while the super worker works
  engine::Ref<engine::SceneObject> dummyWorker;          // the figure on the podium; the way home
  engine::Ref<engine::ParticleEffect> podiumEffect;
  engine::Ref<engine::SceneObject> buttonPaid, buttonFree;
  float superWorkerDuration = 60;  // seconds
  WorkerLevel superWorkerLevel;

  // A stored worker count is held to maxWorkers + this many (see WorkerCount).
  static constexpr int kWorkerAllowance = 10;

  // Where the analytics events of hiring and upgrading go; empty: FirebaseManager::Main.
  std::function<void(const std::string&)> analyticsSink;

  // ---- state ----
  int allowedCustomers = 0;
  bool allowCustomers = false;                            // set by the tutorial
  std::deque<engine::Ref<Customer>> enslavedCustomers;    // pooled, inactive customers
  std::vector<engine::Ref<Customer>> liberatedCustomers;  // in town, in release order
  std::vector<glm::vec3> landEntrances;                   // built on first use

  // A random land-entrance position (the origin, with a warning, while the town has none).
  glm::vec3 LandEntrance();

  // ---- for customers ----
  std::vector<RealEstateManager::CustomerGoal> RequestTasks();
  // The same into the customer's own list, reusing its storage (and `spare`'s).
  void RequestTasks(std::vector<RealEstateManager::CustomerGoal>& into,
                    std::vector<RealEstateManager::CustomerGoal>& spare);
  RealEstate* RequestCheckout();
  // The customer has paid: its place in town is free for the next release.
  void DoneShopping(Customer* customer);
  // Deactivates the customer, parks it at an entrance and adds it to the back of the pool.
  void EnslaveCustomer(Customer* customer);
  // Heard from the registry when a facility registers: pools enough customers for the new cap.
  // At most kCustomersMadePerFrame are made in one frame; the rest follow in the next frames.
  void RePopulateCustomers();
  // Copying a customer costs tens of microseconds: a town whose stalls all register in one
  // frame (the first after loading) spreads its pool over a few frames instead of hitching.
  static constexpr int kCustomersMadePerFrame = 8;
  // Customers the pool is still owed by RePopulateCustomers, made in the coming frames.
  int OwedCustomers() const { return owedCustomers_; }

  void CalculateCustomers();
  void LiberateCustomer();
  void BringCustomer();

  // ---- stored worker values (read and written on every access) ----
  // Negative counts read as 0, counts past maxWorkers + kWorkerAllowance as that bound, levels
  // outside the level table as its nearer end; each with a warning naming the stored key.
  int Workers() const;
  void SetWorkers(int count);
  int WorkerSpeedLevel() const;
  void SetWorkerSpeedLevel(int level);
  int WorkerCapacityLevel() const;
  void SetWorkerCapacityLevel(int level);
  std::int32_t WorkerPrice() const;
  std::int32_t WorkerSpeedPrice() const;
  std::int32_t WorkerCapacityPrice() const;
  bool SuperWorkerIntroduced() const;
  glm::vec3 SuperWorkerQuarters() const;
  // maxWorkers, workersBeforeAds, level rows, Workers, capacity level + 1, speed level + 1,
  // hire price, capacity price, speed price.
  std::array<int, 9> WorkersResume() const;

  // ---- for workers ----
  RealEstateManager::RefillTask RequestTask();
  // The same into the worker's own task, reusing its storage.
  void RequestTask(RealEstateManager::RefillTask& into);
  void ReturnTask(RealEstate* realEstate);
  bool ExtraDestinationAvailable(ItemType itemType, engine::Ref<RealEstate>& extraEstate);
  // The super worker is home: it is removed and the podium waits again.
  void SuperWorkerReturns(Worker* worker);

  // ---- for the workers panel and the podium ----
  // One more worker, for cash while fewer than workersBeforeAds are hired, else for a rewarded
  // ad; `rewardCallback` runs when the ad's reward hires it.
  void HireWorker(engine::Action rewardCallback);
  void WorkFaster();
  void WorkHarder();
  // The podium's buttons: the free super worker once (in any town), then for a rewarded ad.
  void SuperWorker();

  // Restores the hired workers at an entrance (once, at the end of the start routine).
  void WakeWorkers();
  void TrainWorkers();
  // The regular workers' stats: capacity of the capacity level's row, the rest from the speed
  // level's row; none (with an error) while the level table is empty.
  std::optional<WorkerLevel> WorkerStats() const;
  bool SendInTheWorker();
  bool SendInTheSuperWorker();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine ReleaseCustomers();
  engine::Routine TopUpPool();
  // Makes owed customers until this frame has made `most`; false when none can be made (no
  // template).
  bool MakeOwedCustomers(int most);
  // A fresh customer copied from the template under customerParent, owned by this manager.
  Customer* MakeCustomer();
  RealEstateManager* Registry() const;
  void ListenToRegistry();
  void BuildLandEntrances();

  // Workers.
  // The town's key, the prefix of the worker values; none (said once) without a town.
  const std::string* WorkerTownKey() const;
  void ReportOnce(engine::LogLevel level, const std::string& message) const;
  int StoredLevel(bool speed) const;
  // Says why a regular worker cannot be sent in now (for `action`); true when it can.
  bool CanSendWorkers(const char* action) const;
  bool HasLevels(const char* action) const;
  bool CanSendSuperWorker() const;
  Worker* MakeWorker(const engine::SceneObject& original, const glm::vec3& at, const char* field);
  glm::vec3 WorkerEntrance();
  bool Pay(std::int32_t price);
  void LogAnalytics(const std::string& name) const;
  void ShowPodiumButtons();
  void RewardedHire(engine::Action rewardCallback);
  void RewardedSuperWorker();

  engine::Ref<RealEstateManager> listenedRegistry_;
  int registryListener_ = -1;
  std::vector<engine::Ref<Worker>> hired_;  // regular workers this manager sent in
  engine::Ref<Worker> superWorker_;         // the super worker at work, if any
  bool workersWoken_ = false;
  int owedCustomers_ = 0;
  std::uint64_t madeFrame_ = 0;  // the frame madeThisFrame_ counts
  int madeThisFrame_ = 0;
  engine::RoutineHandle topUp_;
  mutable std::vector<std::string> reported_;  // bad stored values already reported
};
