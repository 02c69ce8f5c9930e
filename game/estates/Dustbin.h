#pragma once
// A place where the player throws away what it carries: while the player stands in the bin's
// trigger volume, its items fly into the bin one by one and go back to the pool, unpaid.
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Component.h"
#include "game/goods/Actor.h"
#include "game/goods/ObjectContacts.h"

class Dustbin : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::Transform> pocket;  // where the items fly
  engine::Ref<engine::TweenAnimation> jiggleTween;

  engine::RoutineHandle recycleRoutine;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine Recycle(engine::Ref<Actor> player);

  // The player counts once however many of the bin's colliders it touches.
  ObjectContacts playerContacts_;
};
