#pragma once
// Marks an object as walkable ground: the top of a box of `size` around `center` (a plane when
// the height is 0), in local space. Toggling it rebuilds the whole mesh after that frame.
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
