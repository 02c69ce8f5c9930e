#pragma once
// The on-screen stick: two axes in [-1, 1], steered by dragging on its area (needs a graphic to
// take the press) or held by code through SetAxes; release, hiding or focus loss zero it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  float backgroundRadius = 128.0f;  // canvas units: a drag this far is a full deflection
  float handleRange = 1.0f;         // handle travel, in background radii
  float deadZone = 0.0f;            // shorter deflections (fractions of the radius) read 0
  bool floating = true;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  glm::vec2 Direction() const { return input_; }
  // Each axis is clamped to [-1, 1]; a non-number reads as 0.
  void SetAxes(float horizontal, float vertical);
  bool held() const { return held_; }

  // For drawing, in screen pixels.
  bool backgroundVisible() const { return held_ || !floating; }
  glm::vec2 BackgroundCenter() const;
  glm::vec2 HandlePosition() const;
  float RadiusPixels() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  glm::vec2 RestCenter() const;
  void Deflect(glm::vec2 screenPoint);

  glm::vec2 input_{0.0f};
  glm::vec2 center_{0.0f};
  bool held_ = false;
};

}  // namespace engine
