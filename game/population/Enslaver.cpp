#include "game/population/Enslaver.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/estates/Box.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"

ORCHARD_REFLECT(Enslaver) {}

void Enslaver::OnTriggerEnter(engine::Collider& other) {
  auto* customer = other.GetComponent<Customer>();
  if (!customer || customer->customerState != CustomerState::Leaving) return;
  engine::Ref<Box> box = customer->GetComponentInChildren<Box>();
  customer->DeepCleanInventory();
  if (customer->actorManager) {
    customer->actorManager->EnslaveCustomer(customer);
  } else {
    engine::Log::Warning("Enslaver: customer '" + customer->gameObject().Path() +
                         "' has no actor manager to return to");
  }
  // The box went inactive with its customer; its goods still go back to the pool, and the box
  // to the counter that made it.
  if (box) box->Retire();
}
