#pragma once
// A producer facility (an apple tree): grows items of its kind into its lowest free slot at its
// own rate while it has room, and hands them to the player and to workers that link with it.
// Staff only, and a provider of its kind for workers' refill tasks.
#include "engine/anim/Curve.h"
#include "game/estates/LinkedEstate.h"

class Manufacturer : public LinkedEstate {
 public:
  // ---- scene fields ----
  ::ItemType manufactureType = ::ItemType::Apple_Fruit;
  float productionPerSecond = 1;
  float startupTime = 0;  // before the first growth
  TransitionType receiveType = TransitionType::Pop;
  engine::Curve receiveCurve = engine::Curve::Linear();
  float receiveDuration = 0.3f;

  void Start() override;

 protected:
  engine::Routine Transfer(Actor& actor, bool player) override;

 private:
  engine::Routine Manufacture();
  // Adopts an item that sits in `slot` without an entry; false when there is none.
  bool AdoptItemIn(engine::Transform& slot);
  // Returns items lying in slots without an entry to the pool.
  void CheckStrayItems();
};
