#pragma once
// A town's population manager. The customer side: a pool of inactive customers, released one
// at a time at a fixed pace while the town holds fewer than stalls x customersPerStall, their
// shopping lists and the counter (forwarded from the town's registry), and their way back into
// the pool. Workers, hiring and the super worker join this class later.
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/estates/RealEstateManager.h"

class Town;
class Customer;

class ActorManager : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<Town> town;
  engine::Ref<engine::Transform> customerParent;
  engine::Ref<engine::SceneObject> customerTemplate;  // has a Customer component
  int customersPerStall = 2;
  float customerDelay = 2.0f;  // seconds between two releases
  int minBudget = 8;
  int maxBudget = 40;  // excluded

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
  RealEstate* RequestCheckout();
  // The customer has paid: its place in town is free for the next release.
  void DoneShopping(Customer* customer);
  // Deactivates the customer, parks it at an entrance and adds it to the back of the pool.
  void EnslaveCustomer(Customer* customer);
  // Heard from the registry when a facility registers: pools enough customers for the new cap.
  void RePopulateCustomers();

  void CalculateCustomers();
  void LiberateCustomer();
  void BringCustomer();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine ReleaseCustomers();
  // A fresh customer copied from the template under customerParent, owned by this manager.
  Customer* MakeCustomer();
  RealEstateManager* Registry() const;
  void ListenToRegistry();

  engine::Ref<RealEstateManager> listenedRegistry_;
  int registryListener_ = -1;
};
