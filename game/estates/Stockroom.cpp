#include "game/estates/Stockroom.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"

void Stockroom::SetType(::ItemType type) {
  stockType = type;
  PopulateInitialItems(type);
  DeliverEstateInfo(EstateInfo(stockType, true, true));
}

void Stockroom::InitiateLink(Actor& actor) {
  if (transactions.Holds(actor)) return;
  const bool player = actor.CompareTag(Actor::PLAYER);
  transactions.Record(actor, StartRoutine(ProvideToActor(&actor, player), "Stockroom.Transfer"));
}

void Stockroom::ConcludeLink(Actor& actor) {
  RealEstate::ConcludeLink(actor);
  CloseTransaction(transactions, actor, false);
}

engine::Routine Stockroom::ProvideToActor(engine::Ref<Actor> actor, bool player) {
  return ProvideStockToActor(*this, std::move(actor), player);
}

ORCHARD_REFLECT(Stockroom) {
  r.Base<RealEstate>();
  r.Method("SetType", &Stockroom::SetType);
}
