/*
 * Tracks a single hold, timed by the caller's `now`: Press starts it, Move and Release can cancel
 * it, and Fired has to be polled to end it.
 */
#include "frontend/input/LongPress.h"

#include <algorithm>

namespace frontend {

void LongPress::Press(int pointerId, glm::vec2 point, glm::vec2 screenSize, double now) {
  float side = std::min(screenSize.x, screenSize.y);
  float corner = side * kCornerFraction;
  // Y grows upwards, so the top is at screenSize.y. On a 1080 x 1920 screen the corner is 162
  // pixels: x up to 162, y from 1758.
  bool inCorner = point.x <= corner && point.y >= screenSize.y - corner;
  if (!inCorner) {
    // A press elsewhere cancels a hold in progress, even from another finger.
    hold_.reset();
    return;
  }
  hold_ = Hold{pointerId, point, now, side * kSlopFraction};
}

void LongPress::Move(int pointerId, glm::vec2 point) {
  if (hold_ && hold_->pointerId == pointerId && glm::distance(point, hold_->start) > hold_->slop) {
    hold_.reset();
  }
}

void LongPress::Release(int pointerId) {
  if (hold_ && hold_->pointerId == pointerId) hold_.reset();
}

bool LongPress::Fired(double now) {
  if (!hold_ || now - hold_->since < kHoldSeconds) return false;
  hold_.reset();
  return true;
}

}  // namespace frontend
