/*
 * Drives the scene's joystick with pointer events made up from presses that miss the UI. Press
 * claims one pointer and records where it began; Move and Release then act for that pointer alone,
 * and both test the held reference first, so a second finger changes nothing.
 */
#include "frontend/input/FreeStick.h"

#include "engine/ui/UILayers.h"

namespace frontend {

engine::Joystick* FreeStick::Find(const engine::World& world) {
  for (engine::Joystick* stick : world.FindObjectsOfType<engine::Joystick>()) {
    if (stick->isActiveAndEnabled()) return stick;
  }
  return nullptr;
}

engine::PointerEventData FreeStick::Event(glm::vec2 point) const {
  engine::PointerEventData e;
  e.pointerId = pointerId_;
  e.position = point;
  e.pressPosition = pressPoint_;
  // Measured from the previous point, so Move must update `last_` only after sending its event, or
  // the delta would be zero.
  e.delta = point - last_;
  return e;
}

bool FreeStick::Press(const engine::World& world, int pointerId, glm::vec2 point) {
  if (stick_ || engine::RaycastTopmost(world, point)) return false;
  engine::Joystick* stick = Find(world);
  if (!stick) return false;
  stick_ = stick;
  pointerId_ = pointerId;
  pressPoint_ = last_ = point;
  stick->OnPointerDown(Event(point));
  return true;
}

void FreeStick::Move(int pointerId, glm::vec2 point) {
  if (!stick_ || pointerId != pointerId_) return;
  stick_->OnDrag(Event(point));
  last_ = point;
}

void FreeStick::Release(int pointerId, glm::vec2 point) {
  if (pointerId != pointerId_) return;
  if (stick_) stick_->OnPointerUp(Event(point));
  stick_.reset();
  pointerId_ = -1;
}

}  // namespace frontend
