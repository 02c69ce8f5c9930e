#include "game/population/Customer.h"

#include "engine/core/Registry.h"
#include "game/population/ActorManager.h"

ORCHARD_REFLECT(Customer) {
  r.Base<Actor>();
  r.Field("actorManager", &Customer::actorManager);
  r.Field("customerState", &Customer::customerState);
}
