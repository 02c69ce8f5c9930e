#pragma once
// A small town built in code for render tests: a green ground, a few coloured boxes, a camera,
// a sun, a world-space label ("Apples" on a dark plate) and a screen-space cash display.
#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace frontend::tests {

struct TestTown {
  static constexpr glm::vec4 kGround{0.42f, 0.74f, 0.33f, 1.0f};
  static constexpr glm::vec4 kLabelText{1.0f, 1.0f, 1.0f, 1.0f};

  explicit TestTown(engine::World& world);

  engine::SceneObject* camera = nullptr;
  engine::SceneObject* ground = nullptr;
  engine::SceneObject* label = nullptr;  // the world-space canvas
  engine::SceneObject* labelText = nullptr;
  engine::SceneObject* cashText = nullptr;
  glm::vec3 openGround{3.5f, 0.0f, -1.5f};  // a ground point no box or shadow covers
};

}  // namespace frontend::tests
