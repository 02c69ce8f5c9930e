#pragma once
// A town's population manager. Stand-in until the actor manager lands: the customer pool's
// return path (EnslaveCustomer) and the entrance positions; releasing, hiring and the super
// worker come with it.
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class Town;
class Customer;

class ActorManager : public engine::Component {
 public:
  engine::Ref<Town> town;
  std::deque<engine::Ref<Customer>> enslavedCustomers;  // pooled, inactive customers
  std::vector<glm::vec3> landEntrances;                 // built on first use

  // A random land-entrance position (the origin while the town has none).
  glm::vec3 LandEntrance();
  // Deactivates the customer, parks it at an entrance and adds it to the back of the pool.
  void EnslaveCustomer(Customer* customer);
  // Called by the registry when a facility registers; releasing customers is not here yet.
  void RePopulateCustomers() {}
};
