#pragma once
// The carton a customer receives at checkout: a stack whose slots are made on demand in layers
// of four. The counter packs the goods into it, then it flies in an arc to its holder and stays
// attached to it. A box made by a counter goes back to it when its customer leaves town, and the
// next checkout packs into it again.
#include <glm/vec3.hpp>

#include "engine/anim/Curve.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Routine.h"
#include "game/goods/Inventory.h"

class Counter;

class Box : public Inventory {
 public:
  // ---- scene fields ----
  // x and z: half the spacing of a layer's four slots; y: the height of one layer.
  glm::vec3 offsets{0.25f, 0.25f, 0.25f};
  engine::Ref<engine::TweenAnimation> jiggleTween;  // when an item lands and when the box arrives
  engine::Ref<engine::TweenAnimation> flyTween;     // once the box has arrived
  float moveDuration = 0.5f;
  engine::Curve moveCurve = engine::Curve::Linear();

  // Makes slots for `amount` goods, four to a layer, the first layer one layer height up.
  void SetCapacity(int amount);
  // Flies to `target` in an arc one unit high at mid-flight, then becomes its child.
  engine::Routine GoTo(engine::Ref<engine::Transform> target);
  void Jiggle();
  void RelinquishItems() { ClearInventory(); }

  // The counter that made this box and takes it back at Retire.
  void MadeBy(Counter& counter);
  // Done with: the goods go back to the pool and the slots are kept for the next SetCapacity;
  // the box goes, inactive, back to the counter that made it, or is destroyed without one.
  void Retire();

 private:
  engine::Ref<Counter> maker_;
};
