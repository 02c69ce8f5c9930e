#pragma once
// A factory's output shelf: the factory fills it, the player and workers take from it. Staff
// only and a provider, so workers find it as a pick-up point. It never asks for refills.
#include "game/estates/LinkedEstate.h"

class Stockroom : public LinkedEstate {
 public:
  ::ItemType stockType = ::ItemType::Apple_Juice;  // set by SetType

  // Fills the shelf and reports it.
  void SetType(::ItemType type) override;

 protected:
  engine::Routine Transfer(Actor& actor, bool player) override;
};
