/*
 * Keeps one held flag per direction, indexed by the StickKey value, and works out the axes afresh
 * on each call.
 */
#include "frontend/input/KeyboardStick.h"

namespace frontend {

void KeyboardStick::Set(StickKey key, bool held) {
  held_[static_cast<int>(key)] = held;
}

glm::vec2 KeyboardStick::Axes() const {
  auto axis = [](bool negative, bool positive) {
    return static_cast<float>(positive) - static_cast<float>(negative);
  };
  glm::vec2 v(
      axis(held_[static_cast<int>(StickKey::Left)], held_[static_cast<int>(StickKey::Right)]),
      axis(held_[static_cast<int>(StickKey::Down)], held_[static_cast<int>(StickKey::Up)]));
  float length = glm::length(v);
  // Right and up give (1, 1) of length 1.414, scaled to about (0.707, 0.707). With nothing held
  // the length is 0 and no division takes place.
  return length > 1.0f ? v / length : v;
}

}  // namespace frontend
