#include "game/population/ActorManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/population/Customer.h"
#include "game/population/Town.h"

ORCHARD_REFLECT(ActorManager) {
  r.Field("town", &ActorManager::town);
  r.Method("RePopulateCustomers", &ActorManager::RePopulateCustomers);
}

glm::vec3 ActorManager::LandEntrance() {
  if (landEntrances.empty() && town) {
    for (const auto& entrance : town->LandEntrances()) {
      if (entrance) landEntrances.push_back(entrance->position());
    }
  }
  if (landEntrances.empty()) {
    engine::Log::Warning("ActorManager '" + gameObject().Path() + "': the town has no entrances");
    return glm::vec3(0.0f);
  }
  const int pick = random().Range(0, static_cast<int>(landEntrances.size()));
  return landEntrances[static_cast<std::size_t>(pick)];
}

void ActorManager::EnslaveCustomer(Customer* customer) {
  if (!customer) return;
  engine::SceneObject& object = customer->gameObject();
  object.SetActive(false);
  object.transform().SetLocalPosition(LandEntrance());
  object.SetStatic(true);
  enslavedCustomers.push_back(customer);
}
