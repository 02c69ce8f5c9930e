#pragma once
// A customer stall: the player and workers fill it, customers take from it. The only facility
// open to customers, so the number of stalls sets how many customers a town admits.
#include "game/estates/RealEstate.h"
#include "game/estates/TransactionMap.h"

class Warehouse : public RealEstate {
 public:
  // ---- scene fields ----
  ::ItemType storageType = ::ItemType::Apple_Fruit;

  TransactionMap transactions;

  // Player and workers give, customers take; actors with any other tag get no transfer.
  void InitiateLink(Actor& actor) override;
  void ConcludeLink(Actor& actor) override;
  bool InspectLink(Actor& actor) override { return transactions.Holds(actor); }

  void Start() override;

 private:
  engine::Routine TakeFromActor(engine::Ref<Actor> actor, bool player);
  // Hands a customer one item per step until its basket is full, waiting at an empty stall.
  engine::Routine ProvideToActor(engine::Ref<Actor> actor);
};
