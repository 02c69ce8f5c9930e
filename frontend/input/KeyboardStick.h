#pragma once
// WASD and the arrow keys as joystick axes: each held direction pushes its axis to ±1,
// opposite keys cancel, and diagonals are scaled back onto the unit circle.
#include <glm/glm.hpp>

namespace frontend {

enum class StickKey { Up, Down, Left, Right };

class KeyboardStick {
 public:
  void Set(StickKey key, bool held);
  void ReleaseAll() { held_[0] = held_[1] = held_[2] = held_[3] = false; }
  bool anyHeld() const { return held_[0] || held_[1] || held_[2] || held_[3]; }
  // (horizontal, vertical), right and up positive.
  glm::vec2 Axes() const;

 private:
  bool held_[4] = {false, false, false, false};
};

}  // namespace frontend
