/*
 * Builds the slots of a checkout box, flies the box to its holder and recycles it afterwards.
 * SetCapacity has to run before packing, since it makes the slots and sizes the item list. GoTo
 * moves the box a little each frame, and Retire empties it before handing it on.
 */
#include "game/estates/Box.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/estates/Counter.h"

void Box::SetCapacity(int amount) {
  engine::Transform* slots = InventorySlots();
  if (!slots) return;
  if (amount > 0) {
    const glm::vec3 corners[] = {{offsets.x, 0, offsets.z},
                                 {offsets.x, 0, -offsets.z},
                                 {-offsets.x, 0, offsets.z},
                                 {-offsets.x, 0, -offsets.z}};
    float y = 0;
    // Layers are made whole: an amount of 5 gives 8 slots, at heights 0.25 and 0.5 with the
    // default offsets.
    for (int made = 0; made < amount; made += 4) {
      y += offsets.y;
      for (const glm::vec3& corner : corners)
        spareSlots().Take(*slots, "Space", {corner.x, y, corner.z});
    }
  }
  items().assign(static_cast<std::size_t>(Capacity()), {});
}

engine::Routine Box::GoTo(engine::Ref<engine::Transform> target) {
  // The counter awaits this as part of its own routine, so the box may go while it flies.
  engine::Ref<Box> self(this);
  const glm::vec3 start = transform().position();
  float t = 0;
  while (t < moveDuration) {
    if (!self || !target) co_return;
    const float f = std::clamp(moveCurve.Evaluate(t / moveDuration), 0.0f, 1.0f);
    // The target's position is read anew each frame, so the box follows a holder who walks. The
    // clamp above keeps a curve that overshoots from carrying it past.
    glm::vec3 position = start + (target->position() - start) * f;
    // The arc runs on plain time, not on the curve: with a duration of 0.5, t = 0.25 gives sin(pi
    // / 2) = 1.
    position.y += std::sin(std::numbers::pi_v<float> * t / moveDuration);
    transform().SetPosition(position);
    t += time().deltaTime();
    co_await engine::NextFrame();
  }
  if (!self || !target) co_return;
  Jiggle();
  // The last step of the loop falls short of the end of the flight, so the box is set exactly on
  // the target before it is attached.
  transform().SetPosition(target->position());
  transform().SetParent(target.get());
  if (flyTween) flyTween->DOPlay();
}

void Box::Jiggle() {
  if (jiggleTween) jiggleTween->DORestart();
}

void Box::MadeBy(Counter& counter) {
  maker_ = &counter;
}

void Box::Retire() {
  ClearInventory();
  gameObject().SetActive(false);
  if (engine::Transform* slots = InventorySlots()) {
    // The loop ends only because ParkTopSlot takes a child off the slots each time.
    while (slots->ChildCount() > 0)
      ParkTopSlot();
  }
  items().clear();
  if (Counter* counter = maker_.get()) {
    counter->ReturnBox(*this);
  } else {
    world().Destroy(&gameObject());
  }
}

ORCHARD_REFLECT(Box) {
  r.Base<Inventory>();
  r.Field("offsets", &Box::offsets);
  r.Field("jiggleTween", &Box::jiggleTween);
  r.Field("flyTween", &Box::flyTween);
  r.Field("moveDuration", &Box::moveDuration);
  r.Field("moveCurve", &Box::moveCurve);
  r.Method("SetCapacity", &Box::SetCapacity);
  r.Method("Jiggle", &Box::Jiggle);
  r.Method("RelinquishItems", &Box::RelinquishItems);
}
