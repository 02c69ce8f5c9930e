#pragma once
// A press that lands on no UI steers with the scene's joystick as a floating stick, so a drag
// anywhere on the free screen moves the player; presses on UI are left to UIInput.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Joystick.h"

namespace frontend {

class FreeStick {
 public:
  // The first active, enabled joystick of the world, or null.
  static engine::Joystick* Find(const engine::World& world);

  // Points are screen pixels, origin bottom left. True when the press was taken.
  bool Press(const engine::World& world, int pointerId, glm::vec2 point);
  void Move(int pointerId, glm::vec2 point);
  void Release(int pointerId, glm::vec2 point);
  // Lets go of whatever is held (focus lost: the release will never come).
  void Cancel() { Release(pointerId_, last_); }
  bool holding() const { return static_cast<bool>(stick_); }

 private:
  engine::PointerEventData Event(glm::vec2 point) const;

  engine::Ref<engine::Joystick> stick_;
  int pointerId_ = -1;
  glm::vec2 pressPoint_{0.0f};
  glm::vec2 last_{0.0f};
};

}  // namespace frontend
