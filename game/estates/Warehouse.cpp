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

void Warehouse::InitiateLink(Actor& actor) {
  if (transactions.Holds(actor)) return;
  engine::Routine routine;
  if (actor.CompareTag(Actor::PLAYER)) {
    routine = TakeFromActor(&actor, true);
  } else if (actor.CompareTag(Actor::WORKER)) {
    routine = TakeFromActor(&actor, false);
  } else if (actor.CompareTag(Actor::CUSTOMER)) {
    routine = ProvideToActor(&actor);
  } else {
    return;
  }
  transactions.Record(actor, StartRoutine(std::move(routine), "Warehouse.Transfer"));
}

void Warehouse::ConcludeLink(Actor& actor) {
  RealEstate::ConcludeLink(actor);
  CloseTransaction(transactions, actor, true);
}

engine::Routine Warehouse::TakeFromActor(engine::Ref<Actor> actor, bool player) {
  return TakeStockFromActor(*this, std::move(actor), player, storageType, &Actor::releasePerSecond);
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
  r.Base<RealEstate>();
  r.Field("storageType", &Warehouse::storageType);
}
