#pragma once
// Marks an object as a static obstacle: a box of `size` around `center`, or an upright cylinder
// of `radius` and `height`. Toggling it rebuilds the tiles around it after that frame's updates.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class NavObstacleShape { Box = 0, Cylinder = 1 };

template <>
struct EnumNames<NavObstacleShape> {
  static constexpr const char* const names[] = {"Box", "Cylinder"};
  static constexpr int count = 2;
};

class NavObstacle : public Component {
 public:
  NavObstacleShape shape = NavObstacleShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
