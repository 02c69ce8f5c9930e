#pragma once
// A factory's input hopper: the player and workers fill it, the factory consumes from it.
// Staff only; its kind comes from its factory through SetType.
#include "game/estates/RealEstate.h"
#include "game/estates/TransactionMap.h"

class Supplier : public RealEstate {
 public:
  ::ItemType supplyType = ::ItemType::Apple_Fruit;  // set by SetType

  TransactionMap transactions;

  void InitiateLink(Actor& actor) override;
  void ConcludeLink(Actor& actor) override;
  bool InspectLink(Actor& actor) override { return transactions.Holds(actor); }
  // Fills the hopper, reports it and asks for its first refill.
  void SetType(::ItemType type) override;

 private:
  engine::Routine TakeFromActor(engine::Ref<Actor> actor, bool player);
};
