/*
 * Counts the customers and workers inside the trigger and moves one opening fraction towards 1
 * while the count is positive, or towards 0 when it is zero. Both doors are placed from that
 * fraction, between end positions recorded by Start.
 */
#include "game/population/TownEntrance.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

ORCHARD_REFLECT(TownEntrance) {
  r.Field("doorLeft", &TownEntrance::doorLeft);
  r.Field("doorRight", &TownEntrance::doorRight);
  r.Field("speed", &TownEntrance::speed);
  r.Field("distance", &TownEntrance::distance);
  r.Field("curve", &TownEntrance::curve);
  r.Field("crowd", &TownEntrance::crowd);
  r.Field("interpolator", &TownEntrance::interpolator);
  r.Field("leftClosed", &TownEntrance::leftClosed);
  r.Field("leftOpened", &TownEntrance::leftOpened);
  r.Field("rightClosed", &TownEntrance::rightClosed);
  r.Field("rightOpened", &TownEntrance::rightOpened);
}

void TownEntrance::Start() {
  const glm::vec3 slide(0, 0, distance);
  if (doorLeft) {
    // The pose at Start is taken as closed. With distance 1 the left door opens to local z + 1 and
    // the right one to z - 1.
    leftClosed = doorLeft->localPosition();
    leftOpened = leftClosed + slide;
  }
  if (doorRight) {
    rightClosed = doorRight->localPosition();
    rightOpened = rightClosed - slide;
  }
}

bool TownEntrance::OpensFor(const engine::Collider& other) {
  return other.CompareTag("Customer") || other.CompareTag("Worker");
}

void TownEntrance::OnTriggerEnter(engine::Collider& other) {
  if (OpensFor(other)) ++crowd;
}

void TownEntrance::OnTriggerExit(engine::Collider& other) {
  if (OpensFor(other)) --crowd;
}

void TownEntrance::Update() {
  const float step = speed * time().deltaTime();
  // Exact comparison works because the clamp below lands precisely on 0 or 1; a gate at rest then
  // skips placing its doors.
  if (crowd > 0 && interpolator != 1) {
    interpolator += step;
  } else if (crowd == 0 && interpolator != 0) {
    interpolator -= step;
  } else {
    return;
  }
  interpolator = std::clamp(interpolator, 0.0f, 1.0f);
  PlaceDoors();
}

void TownEntrance::PlaceDoors() {
  // Clamped again because a curve may overshoot, which would push the doors past their end
  // positions.
  const float f = std::clamp(curve.Evaluate(interpolator), 0.0f, 1.0f);
  if (doorLeft) doorLeft->SetLocalPosition(glm::mix(leftClosed, leftOpened, f));
  if (doorRight) doorRight->SetLocalPosition(glm::mix(rightClosed, rightOpened, f));
}
