#pragma once
// A factory's output shelf: the factory fills it, the player and workers take from it. Staff
// only and a provider, so workers find it as a pick-up point. It never asks for refills.
#include "game/estates/RealEstate.h"
#include "game/estates/TransactionMap.h"

class Stockroom : public RealEstate {
 public:
  ::ItemType stockType = ::ItemType::Apple_Juice;  // set by SetType

  TransactionMap transactions;

  void InitiateLink(Actor& actor) override;
  void ConcludeLink(Actor& actor) override;
  bool InspectLink(Actor& actor) override { return transactions.Holds(actor); }
  // Fills the shelf and reports it.
  void SetType(::ItemType type) override;

 private:
  engine::Routine ProvideToActor(engine::Ref<Actor> actor, bool player);
};
