#pragma once
// A drop shadow under the graphic on the same object: a copy of it in `effectColor`, offset by
// `effectDistance` canvas units (x right, y up). Buttons look pressed by moving onto it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Shadow : public Component {
 public:
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;  // the shadow fades with its graphic
};

}  // namespace engine
