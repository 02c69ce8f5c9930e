/*
 * The dynamic cast accepts whatever derives from RealEstate, so a new facility class reports
 * without being listed here.
 */
#include "game/estates/EstateInspect.h"

#include "game/estates/RealEstate.h"

void InspectEstate(const engine::Component& component, engine::Json& out) {
  const auto* estate = dynamic_cast<const RealEstate*>(&component);
  if (!estate) return;
  out["crowd"] = estate->Crowd();
  out["kind"] = engine::FieldCodec<ItemType>::Write(estate->ItemType());
}
