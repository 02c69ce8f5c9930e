#pragma once
// Base of everything the UI draws (images, text): a colour with alpha, and whether it takes
// pointer hits. Alpha has its own accessors so tweens can fade any graphic.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a);
  // The alpha it is drawn with: its own times that of every CanvasGroup above it.
  float EffectiveAlpha() const;
  // Active, enabled, a raycast target and not inside a group that lets hits through.
  bool TakesHits() const;
  // Whether a pointer at `screenPoint` (pixels) lands on it, on a screen-space canvas.
  bool HitBy(glm::vec2 screenPoint) const;
  // Whether a point in canvas units lands on it (world-space canvases).
  bool HitAtCanvasPoint(glm::vec2 canvasPoint) const;

 protected:
  Graphic() = default;
};

}  // namespace engine
