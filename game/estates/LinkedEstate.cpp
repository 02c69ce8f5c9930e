#include "game/estates/LinkedEstate.h"

#include "engine/core/Registry.h"

void LinkedEstate::InitiateLink(Actor& actor) {
  if (transactions.Holds(actor)) return;
  engine::Routine transfer = Transfer(actor, actor.CompareTag(Actor::PLAYER));
  if (!transfer) return;
  // The first step runs inside StartRoutine, before the handle is recorded: a conclusion from
  // that step is picked up by WaitForEntry.
  transactions.Record(actor, StartRoutine(std::move(transfer), "RealEstate.Transfer"));
}

void LinkedEstate::ConcludeLink(Actor& actor) {
  RealEstate::ConcludeLink(actor);
  CloseTransaction(transactions, actor, RefillsAfterVisits());
}

ORCHARD_REFLECT(LinkedEstate) {
  r.Base<RealEstate>();
}
