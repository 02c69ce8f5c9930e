#pragma once
// A customer stall: the player and workers fill it, customers take from it. The only facility
// open to customers, so the number of stalls sets how many customers a town admits.
#include "game/estates/LinkedEstate.h"

class Warehouse : public LinkedEstate {
 public:
  // ---- scene fields ----
  ::ItemType storageType = ::ItemType::Apple_Fruit;

  void Start() override;

 protected:
  // Player and workers give, customers take; actors with any other tag get no transfer.
  engine::Routine Transfer(Actor& actor, bool player) override;
  bool RefillsAfterVisits() const override { return true; }

 private:
  // Hands a customer one item per step until its basket is full, waiting at an empty stall.
  engine::Routine ProvideToActor(engine::Ref<Actor> actor);
};
