/*
 * Keeps a pool of customers for a town and releases them one at a time, and answers what they ask
 * while shopping. The number allowed follows the stalls in the town's registry, and each
 * registration there recounts it and tops the pool up, a few copies per frame. Customers wait
 * inactive in enslavedCustomers, move to liberatedCustomers on release, and leave that list
 * through DoneShopping. owedCustomers_ counts those still to be made, so the two lists plus that
 * number are measured against the allowance.
 */
#include "game/population/ActorManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/population/Customer.h"
#include "game/population/Town.h"

ORCHARD_REFLECT(ActorManager) {
  r.Field("town", &ActorManager::town);
  r.Field("customerParent", &ActorManager::customerParent);
  r.Field("customerTemplate", &ActorManager::customerTemplate);
  r.Field("customersPerStall", &ActorManager::customersPerStall);
  r.Field("customerDelay", &ActorManager::customerDelay);
  r.Field("minBudget", &ActorManager::minBudget);
  r.Field("maxBudget", &ActorManager::maxBudget);
  r.Field("allowCustomers", &ActorManager::allowCustomers);
  r.Field("transitionManager", &ActorManager::transitionManager);
  r.Field("workerParent", &ActorManager::workerParent);
  r.Field("workerTemplate", &ActorManager::workerTemplate);
  r.Field("hirePrice", &ActorManager::hirePrice);
  r.Field("speedPrice", &ActorManager::speedPrice);
  r.Field("capacityPrice", &ActorManager::capacityPrice);
  r.Field("hireIncrement", &ActorManager::hireIncrement);
  r.Field("speedIncrement", &ActorManager::speedIncrement);
  r.Field("capacityIncrement", &ActorManager::capacityIncrement);
  r.Field("maxWorkers", &ActorManager::maxWorkers);
  r.Field("workersBeforeAds", &ActorManager::workersBeforeAds);
  r.Field("workerLevels", &ActorManager::workerLevels);
  r.Field("superWorkerTemplate", &ActorManager::superWorkerTemplate);
  r.Field("podiumTrigger", &ActorManager::podiumTrigger);
  r.Field("dummyWorker", &ActorManager::dummyWorker);
  r.Field("podiumEffect", &ActorManager::podiumEffect);
  r.Field("buttonPaid", &ActorManager::buttonPaid);
  r.Field("buttonFree", &ActorManager::buttonFree);
  r.Field("superWorkerDuration", &ActorManager::superWorkerDuration);
  r.Field("superWorkerLevel", &ActorManager::superWorkerLevel);
  r.Method("RePopulateCustomers", &ActorManager::RePopulateCustomers);
  r.Method("WorkFaster", &ActorManager::WorkFaster);
  r.Method("WorkHarder", &ActorManager::WorkHarder);
  r.Method("SuperWorker", &ActorManager::SuperWorker);
  r.Method("TrainWorkers", &ActorManager::TrainWorkers);
}

// ---- start and release ----------------------------------------------------------------------

// Facilities register from their first frame on, so listening from creation hears them all; a
// town set up by code after creation is listened to from this manager's first frame.
void ActorManager::Awake() {
  ListenToRegistry();
  ShowPodiumButtons();
}

// May be called repeatedly: it returns early when there is no registry yet or it already listens
// to the current one. On a change of registry the old listener is removed first, while
// registryListener_ still belongs to it. The callback holds a Ref and tests it, so it does nothing
// once the manager is gone.
void ActorManager::ListenToRegistry() {
  if (!town || !town->realEstateManager || listenedRegistry_ == town->realEstateManager) return;
  if (listenedRegistry_) listenedRegistry_->onEstateRegistered.RemoveListener(registryListener_);
  listenedRegistry_ = town->realEstateManager;
  registryListener_ =
      listenedRegistry_->onEstateRegistered.AddListener([self = engine::Ref<ActorManager>(this)] {
        if (self) self->RePopulateCustomers();
      });
}

void ActorManager::OnDestroy() {
  if (listenedRegistry_) listenedRegistry_->onEstateRegistered.RemoveListener(registryListener_);
}

void ActorManager::Start() {
  ListenToRegistry();
  StartRoutine(StartUp(), "ActorManager.Start");
}

// The release loop must start before the wait below, because releasing a customer is what fills
// landEntrances here.
engine::Routine ActorManager::StartUp() {
  co_await engine::WaitForSeconds(1);
  CalculateCustomers();
  StartRoutine(ReleaseCustomers(), "ActorManager.Release");
  // The first release builds the entrances, where the hired workers are restored.
  co_await engine::WaitWhile([this] { return landEntrances.empty(); });
  WakeWorkers();
}

// Releases at most one customer per customerDelay. The delay also passes while the allowance is
// used up, so a place freed by DoneShopping is filled at the next round.
engine::Routine ActorManager::ReleaseCustomers() {
  while (true) {
    if (static_cast<int>(liberatedCustomers.size()) < allowedCustomers) {
      co_await engine::WaitUntil([this] { return allowCustomers; });
      LiberateCustomer();
    }
    co_await engine::WaitForSeconds(customerDelay);
  }
}

// 3 available stalls with customersPerStall 4 allow 12 customers. Without a registry the allowance
// is 0, which stops further releases but recalls nobody.
void ActorManager::CalculateCustomers() {
  RealEstateManager* registry = Registry();
  allowedCustomers = registry ? registry->AvailableStalls() * customersPerStall : 0;
}

// Takes the customer who has waited longest. Dead references are purged first, so the front of the
// pool is a live customer. An empty pool gets one made on the spot rather than waiting for
// TopUpPool.
void ActorManager::LiberateCustomer() {
  std::erase_if(enslavedCustomers, [](const engine::Ref<Customer>& c) { return !c; });
  if (enslavedCustomers.empty()) {
    BringCustomer();
    // The pool was owed this one: the top-up makes one fewer.
    if (owedCustomers_ > 0 && !enslavedCustomers.empty()) --owedCustomers_;
  }
  if (enslavedCustomers.empty()) return;  // no template: BringCustomer said why
  Customer* customer = enslavedCustomers.front().get();
  enslavedCustomers.pop_front();
  engine::SceneObject& object = customer->gameObject();
  // Undoes EnslaveCustomer in reverse: the static flag comes off before the move, and the object
  // is active before it begins shopping.
  object.SetStatic(false);
  object.transform().SetPosition(LandEntrance());
  object.SetActive(true);
  customer->BeginShopping();
  liberatedCustomers.emplace_back(customer);
}

void ActorManager::BringCustomer() {
  if (Customer* customer = MakeCustomer()) EnslaveCustomer(customer);
}

void ActorManager::EnslaveCustomer(Customer* customer) {
  if (!customer) return;
  engine::SceneObject& object = customer->gameObject();
  object.SetActive(false);
  object.transform().SetLocalPosition(LandEntrance());
  object.SetStatic(true);
  enslavedCustomers.push_back(customer);
}

void ActorManager::RePopulateCustomers() {
  CalculateCustomers();
  // Customers already owed count as present, or several registrations in a row would order the
  // same ones again. With 12 allowed, 5 waiting, 2 released and 3 owed, 2 are missing and the debt
  // becomes 5.
  const int missing = allowedCustomers - static_cast<int>(enslavedCustomers.size()) -
                      static_cast<int>(liberatedCustomers.size()) - owedCustomers_;
  if (missing > 0) owedCustomers_ += missing;
  if (owedCustomers_ <= 0) return;
  if (!gameObject().activeInHierarchy()) {
    // No routine can run here: the whole pool at once.
    MakeOwedCustomers(std::numeric_limits<int>::max());
    return;
  }
  // The first batch is made at once and the rest is left to a routine. The running check keeps a
  // second registration from starting another one; the routine already running sees the larger
  // debt.
  if (MakeOwedCustomers(kCustomersMadePerFrame) && owedCustomers_ > 0 && !topUp_.running())
    topUp_ = StartRoutine(TopUpPool(), "ActorManager.TopUpPool");
}

engine::Routine ActorManager::TopUpPool() {
  // Waits before making any, as this frame's share has been used by the caller. LiberateCustomer
  // may lower the debt in the meantime, which the loop condition picks up.
  while (owedCustomers_ > 0) {
    co_await engine::NextFrame();
    if (!MakeOwedCustomers(kCustomersMadePerFrame)) co_return;
  }
}

// Makes owed customers until the debt is paid or this frame's count reaches most; false means that
// none can be made. The count is shared by all calls within a frame, so several facilities
// registering together do not each get a full batch.
bool ActorManager::MakeOwedCustomers(int most) {
  const std::uint64_t frame = time().frameCount();
  if (madeFrame_ != frame) {
    madeFrame_ = frame;
    madeThisFrame_ = 0;
  }
  while (owedCustomers_ > 0 && madeThisFrame_ < most) {
    Customer* customer = MakeCustomer();
    if (!customer) {
      owedCustomers_ = 0;  // MakeCustomer said why; nothing more can be made
      return false;
    }
    --owedCustomers_;
    ++madeThisFrame_;
    // No entrance is chosen here; LiberateCustomer places the customer on release.
    engine::SceneObject& object = customer->gameObject();
    object.SetStatic(true);
    object.SetActive(false);
    enslavedCustomers.push_back(customer);
  }
  return true;
}

// Gives null, after logging, when there is no template or its copy has no Customer; that copy is
// destroyed so that it does not stay in the scene. Init hands the customer its manager before it
// reaches the pool.
Customer* ActorManager::MakeCustomer() {
  if (!customerTemplate) {
    engine::Log::Error("ActorManager '" + gameObject().Path() + "': no customerTemplate to copy");
    return nullptr;
  }
  engine::SceneObject* copy = Instantiate(*customerTemplate, customerParent.get());
  Customer* customer = copy ? copy->GetComponent<Customer>() : nullptr;
  if (!customer) {
    engine::Log::Error("ActorManager '" + gameObject().Path() +
                       "': customerTemplate has no Customer component");
    if (copy) Destroy(copy);
    return nullptr;
  }
  customer->Init(this);
  return customer;
}

// ---- for customers --------------------------------------------------------------------------

void ActorManager::DoneShopping(Customer* customer) {
  // References to destroyed customers go in the same pass; left in, they would keep using up the
  // allowance in ReleaseCustomers.
  std::erase_if(liberatedCustomers,
                [customer](const engine::Ref<Customer>& c) { return !c || c.get() == customer; });
}

std::vector<RealEstateManager::CustomerGoal> ActorManager::RequestTasks() {
  std::vector<RealEstateManager::CustomerGoal> list;
  std::vector<RealEstateManager::CustomerGoal> spare;
  RequestTasks(list, spare);
  return list;
}

// Draws a new budget for each request and lets the registry fill the caller's lists. Without a
// registry the old goals move to spare, so into ends empty and the goal objects remain available
// for reuse.
void ActorManager::RequestTasks(std::vector<RealEstateManager::CustomerGoal>& into,
                                std::vector<RealEstateManager::CustomerGoal>& spare) {
  const int budget = random().Range(minBudget, maxBudget);
  if (RealEstateManager* registry = Registry()) {
    registry->RandomCustomerGoals(budget, into, spare);
    return;
  }
  while (!into.empty()) {
    spare.push_back(std::move(into.back()));
    into.pop_back();
  }
}

RealEstate* ActorManager::RequestCheckout() {
  RealEstateManager* registry = Registry();
  return registry ? registry->Counter() : nullptr;
}

// Copies the positions once, so an entrance that moves later is not followed. While none has been
// found, each call tries again.
void ActorManager::BuildLandEntrances() {
  if (!landEntrances.empty() || !town) return;
  for (const auto& entrance : town->LandEntrances()) {
    if (entrance) landEntrances.push_back(entrance->position());
  }
}

glm::vec3 ActorManager::LandEntrance() {
  BuildLandEntrances();
  if (landEntrances.empty()) {
    engine::Log::Warning("ActorManager '" + gameObject().Path() + "': the town has no entrances");
    return glm::vec3(0.0f);
  }
  // Used directly as an index, so this relies on Range leaving out its upper bound.
  const int pick = random().Range(0, static_cast<int>(landEntrances.size()));
  return landEntrances[static_cast<std::size_t>(pick)];
}

// Looked up through the town on each call, so a registry assigned later is picked up. Callers must
// handle null.
RealEstateManager* ActorManager::Registry() const {
  if (town && town->realEstateManager) return town->realEstateManager.get();
  // Workers ask every second or so: say it once.
  ReportOnce(engine::LogLevel::Error,
             "ActorManager '" + gameObject().Path() + "': the town has no registry");
  return nullptr;
}
