#include "game/estates/Supplier.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"

void Supplier::SetType(::ItemType type) {
  supplyType = type;
  PopulateInitialItems(type);
  DeliverEstateInfo(EstateInfo(supplyType, true, false));
  RequestRefill();
}

void Supplier::InitiateLink(Actor& actor) {
  if (transactions.Holds(actor)) return;
  const bool player = actor.CompareTag(Actor::PLAYER);
  transactions.Record(actor, StartRoutine(TakeFromActor(&actor, player), "Supplier.Transfer"));
}

void Supplier::ConcludeLink(Actor& actor) {
  RealEstate::ConcludeLink(actor);
  CloseTransaction(transactions, actor, true);
}

engine::Routine Supplier::TakeFromActor(engine::Ref<Actor> actor, bool player) {
  // A full hopper makes the player look again at its receiving rate.
  return TakeStockFromActor(*this, std::move(actor), player, supplyType, &Actor::fetchPerSecond);
}

ORCHARD_REFLECT(Supplier) {
  r.Base<RealEstate>();
  r.Method("SetType", &Supplier::SetType);
}
