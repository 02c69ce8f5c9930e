/*
 * Combines a graphic's own state with the CanvasGroups above it: alphas multiply, and a hit needs
 * TakesHits as well as a rectangle that contains the point. HitBy tests screen-space canvases in
 * pixels, while HitAtCanvasPoint takes a point already in canvas units.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetAlpha(float a) {
  // std::clamp would let a NaN through, so it is dropped and the old alpha stays.
  if (std::isnan(a)) return;
  color.a = std::clamp(a, 0.0f, 1.0f);
}

float Graphic::EffectiveAlpha() const {
  return color.a * CanvasGroup::AlphaAbove(gameObject());
}

bool Graphic::TakesHits() const {
  return raycastTarget && isActiveAndEnabled() && CanvasGroup::BlocksRaycastsAbove(gameObject());
}

bool Graphic::HitBy(glm::vec2 screenPoint) const {
  const Canvas* canvas = Canvas::Of(gameObject());
  if (!canvas || canvas->worldSpace() || !TakesHits()) return false;
  return ScreenRectOf(gameObject()).Contains(screenPoint);
}

bool Graphic::HitAtCanvasPoint(glm::vec2 canvasPoint) const {
  return TakesHits() && ResolveRect(gameObject()).canvasRect().Contains(canvasPoint);
}

ORCHARD_REFLECT(Graphic) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
  r.Method("SetAlpha", &Graphic::SetAlpha);
}

}  // namespace engine
