#pragma once
// Marks a scene object as walkable ground: a box (or, with zero height, a plane) of `size`
// around `center` in the object's local space. Its top face is the floor. Toggling it rebuilds
// the navigation mesh at the next frame.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSurface : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f, 0.0f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
