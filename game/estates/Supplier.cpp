#include "game/estates/Supplier.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"

void Supplier::SetType(::ItemType type) {
  supplyType = type;
  PopulateInitialItems(type);
  DeliverEstateInfo(EstateInfo(supplyType, true, false));
  RequestRefill();
}

engine::Routine Supplier::Transfer(Actor& actor, bool player) {
  // A full hopper makes the player look again at its receiving rate.
  return TakeStockFromActor(*this, &actor, player, supplyType, &Actor::fetchPerSecond);
}

ORCHARD_REFLECT(Supplier) {
  r.Base<LinkedEstate>();
  r.Method("SetType", &Supplier::SetType);
}
