#pragma once
// A factory's input hopper: the player and workers fill it, the factory consumes from it.
// Staff only; its kind comes from its factory through SetType.
#include "game/estates/LinkedEstate.h"

class Supplier : public LinkedEstate {
 public:
  ::ItemType supplyType = ::ItemType::Apple_Fruit;  // set by SetType

  // Fills the hopper, reports it and asks for its first refill.
  void SetType(::ItemType type) override;

 protected:
  engine::Routine Transfer(Actor& actor, bool player) override;
  bool RefillsAfterVisits() const override { return true; }
};
