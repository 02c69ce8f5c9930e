/*
 * Turns a drag into two axes: a press fixes the centre, later drags are measured from it in radii,
 * and release or disabling zeroes the result. SetAxes writes the same input_, so the next drag
 * step of a held stick replaces it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float ClampAxis(float v) {
  return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}
}  // namespace

void Joystick::SetAxes(float horizontal, float vertical) {
  input_ = {ClampAxis(horizontal), ClampAxis(vertical)};
}

float Joystick::RadiusPixels() const {
  const Canvas* canvas = Canvas::Of(gameObject());
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // The floor keeps Deflect from dividing by zero when the radius or the scale is 0.
  return std::max(backgroundRadius * scale, 1e-3f);
}

glm::vec2 Joystick::RestCenter() const {
  return ScreenRectOf(gameObject()).center();
}

glm::vec2 Joystick::BackgroundCenter() const {
  return held_ ? center_ : RestCenter();
}

glm::vec2 Joystick::HandlePosition() const {
  return BackgroundCenter() + input_ * RadiusPixels() * handleRange;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  // Must be set before Deflect, which measures from it; a floating stick therefore starts at zero
  // deflection.
  center_ = floating ? e.position : RestCenter();
  Deflect(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (held_) Deflect(e.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
  held_ = false;
  input_ = glm::vec2(0.0f);
}

void Joystick::OnDisable() {
  held_ = false;
  input_ = glm::vec2(0.0f);
}

void Joystick::Deflect(glm::vec2 screenPoint) {
  glm::vec2 d = (screenPoint - center_) / RadiusPixels();
  float length = glm::length(d);
  if (length < deadZone || !std::isfinite(length)) {
    input_ = glm::vec2(0.0f);
    return;
  }
  // Past the rim only the direction counts: at a radius of 100 pixels, an offset of (300, 400) is
  // (3, 4), then (0.6, 0.8).
  input_ = length > 1.0f ? d / length : d;
}

ORCHARD_REFLECT(Joystick) {
  r.Field("backgroundRadius", &Joystick::backgroundRadius);
  r.Field("handleRange", &Joystick::handleRange);
  r.Field("deadZone", &Joystick::deadZone);
  r.Field("floating", &Joystick::floating);
}

}  // namespace engine
