/*
 * SetType stores the kind, then fills the shelf and reports with it. Transfer sends player and
 * workers alike to the shared giving routine.
 */
#include "game/estates/Stockroom.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"

void Stockroom::SetType(::ItemType type) {
  stockType = type;
  PopulateInitialItems(type);
  DeliverEstateInfo(EstateInfo(stockType, true, true));
}

engine::Routine Stockroom::Transfer(Actor& actor, bool player) {
  return ProvideStockToActor(*this, &actor, player);
}

ORCHARD_REFLECT(Stockroom) {
  r.Base<LinkedEstate>();
  r.Method("SetType", &Stockroom::SetType);
}
