#pragma once
// Engine demo: a trigger zone that lights up and logs while agents stand in it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace demo {

class DemoZone : public engine::Component {
 public:
  glm::vec4 idleColor{0.35f, 0.6f, 0.95f, 0.6f};
  glm::vec4 busyColor{1.0f, 0.75f, 0.2f, 0.8f};
  int inside = 0;
  int entries = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Paint();
};

}  // namespace demo
