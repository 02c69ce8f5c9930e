/*
 * Runs a stall that chooses the direction of a transfer by who visits: player and workers are sent
 * to the shared taking routine, customers to ProvideToActor.
 */
#include "game/estates/Warehouse.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"
#include "game/goods/Item.h"

void Warehouse::Start() {
  Jiggle();
  PopulateInitialItems(storageType);
  DeliverEstateInfo(EstateInfo(storageType, false, false));
  RequestRefill();
}

engine::Routine Warehouse::Transfer(Actor& actor, bool player) {
  if (player || actor.CompareTag(Actor::WORKER)) {
    // A full stall makes the player look again at its giving rate: at 4 per second, after 0.25
    // seconds.
    return TakeStockFromActor(*this, &actor, player, storageType, &Actor::releasePerSecond);
  }
  if (actor.CompareTag(Actor::CUSTOMER)) return ProvideToActor(&actor);
  return {};
}

engine::Routine Warehouse::ProvideToActor(engine::Ref<Actor> actor) {
  while (actor) {
    if (!actor->CanTake()) {
      actor->TaskComplete();
      co_return;
    }
    RequestRefill();
    if (CanGive()) {
      if (Item* item = RetrieveItem(false)) {
        // Fetch comes before DepositItem, because once the item is stored FinalSlot names a
        // different slot.
        item->Fetch(actor->FinalSlot(), actor->fetchDuration, actor->fetchCurve, actor->fetchType);
        actor->DepositItem(item);
        actor->DemandFulfilled();
      }
    } else {
      actor->DemandProduct();
    }
    if (!actor) co_return;
    co_await engine::WaitForSeconds(SecondsPer(actor->fetchPerSecond));
  }
}

ORCHARD_REFLECT(Warehouse) {
  r.Base<LinkedEstate>();
  r.Field("storageType", &Warehouse::storageType);
}
