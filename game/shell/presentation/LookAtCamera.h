#pragma once
// Turns its object after every frame so that its forward axis points at the main camera.
#include "engine/core/Component.h"

class LookAtCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> cam;  // found on the first frame

  void Start() override;
  void LateUpdate() override;
};
