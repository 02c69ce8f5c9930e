#include "game/estates/StockTransfers.h"

#include "game/estates/RealEstate.h"
#include "game/goods/Item.h"

namespace {
float SecondsPer(float perSecond) {
  return 1.0f / perSecond;
}
}  // namespace

engine::Routine ProvideStockToActor(RealEstate& estate, engine::Ref<Actor> actor, bool player) {
  while (actor) {
    if (!actor->CanTake()) {
      actor->TaskComplete();
      if (!player) co_return;
    } else if (!estate.CanGive()) {
      actor->DemandProduct();
      if (!player) co_return;
    } else {
      engine::Ref<Item> item = estate.RetrieveItem(false);
      co_await engine::WaitWhile([&item] { return item && item->IsBeingFetched(); });
      if (item && actor) {
        item->Fetch(actor->FinalSlot(), actor->fetchDuration, actor->fetchCurve, actor->fetchType);
        actor->DepositItem(item.get());
      }
    }
    if (!actor) co_return;
    co_await engine::WaitForSeconds(SecondsPer(actor->fetchPerSecond));
  }
}

engine::Routine TakeStockFromActor(RealEstate& estate, engine::Ref<Actor> actor, bool player,
                                   ItemType kind, float Actor::*fullRate) {
  while (actor) {
    float perSecond = actor->releasePerSecond;
    if (player ? !actor->CanGive(kind) : !actor->CanGive()) {
      actor->TaskComplete();
      if (!player) co_return;
    } else if (estate.CanTake()) {
      Item* item = player ? actor->RetrieveItem(kind) : actor->RetrieveItem(true);
      if (item) {
        // The slot belongs to the facility, so the landing never outlives it.
        item->Fetch(estate.FinalSlot(), actor->releaseDuration, actor->releaseCurve,
                    actor->releaseType, [&estate] { estate.LetItJiggle(); });
        estate.DepositItem(item);
      }
    } else {
      actor->DropTask();
      if (!player) co_return;
      perSecond = (*actor).*fullRate;
    }
    if (!actor) co_return;
    co_await engine::WaitForSeconds(SecondsPer(perSecond));
  }
}
