#include "game/estates/StockTransfers.h"

#include <utility>

#include "game/estates/RealEstate.h"
#include "game/goods/Item.h"

namespace {
float SecondsPer(float perSecond) {
  return 1.0f / perSecond;
}

// The routines are member coroutines because clang 14 gives free-function (and static member)
// coroutines -fsanitize=function prologue data, copies it into their split resume/destroy
// clones, and then cannot assemble it once coverage instrumentation (libFuzzer) puts each
// function in a section of its own. Member functions carry no such data.
struct Transfers {
  engine::Routine Provide(RealEstate& estate, engine::Ref<Actor> actor, bool player) const;
  engine::Routine Take(RealEstate& estate, engine::Ref<Actor> actor, bool player, ItemType kind,
                       float Actor::*fullRate) const;
};
constexpr Transfers kTransfers;
}  // namespace

engine::Routine ProvideStockToActor(RealEstate& estate, engine::Ref<Actor> actor, bool player) {
  return kTransfers.Provide(estate, std::move(actor), player);
}

engine::Routine TakeStockFromActor(RealEstate& estate, engine::Ref<Actor> actor, bool player,
                                   ItemType kind, float Actor::*fullRate) {
  return kTransfers.Take(estate, std::move(actor), player, kind, fullRate);
}

engine::Routine Transfers::Provide(RealEstate& estate, engine::Ref<Actor> actor,
                                   bool player) const {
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

engine::Routine Transfers::Take(RealEstate& estate, engine::Ref<Actor> actor, bool player,
                                ItemType kind, float Actor::*fullRate) const {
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
