/*
 * Works out how canvas units map to screen pixels or to the world. ScaleFactor feeds RootRect, so
 * a screen-space canvas covers the whole screen once its units are scaled back up. World-space
 * canvases bypass that scaling and take their size from a RectTransform, or from
 * referenceResolution without one.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

float CanvasScaling::PixelsPerUnit(glm::vec2 screen) const {
  if (mode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Written as a negated test so that NaN also falls back to 1.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // With a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; a match of 0.5 yields
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor() const {
  if (worldSpace()) return 1.0f;
  return scaling().PixelsPerUnit(Screen::SizeOf(world()));
}

UIRect Canvas::RootRect() const {
  if (!worldSpace()) return {{0.0f, 0.0f}, Screen::SizeOf(world()) / ScaleFactor()};
  glm::vec2 size = referenceResolution;
  glm::vec2 pivot{0.5f};
  if (const auto* rt = GetComponent<RectTransform>()) {
    size = rt->sizeDelta;
    pivot = rt->pivot;
  }
  // A 200x100 size with pivot (0.5, 0.5) starts at (-100, -50).
  return {-size * pivot, size};
}

glm::vec3 Canvas::WorldPoint(glm::vec2 canvasPoint) const {
  return transform().TransformPoint(glm::vec3(canvasPoint, 0.0f));
}

Canvas* Canvas::Of(const SceneObject& object) {
  return object.GetComponentInParent<Canvas>();
}

ORCHARD_REFLECT(Canvas) {
  r.Field("renderMode", &Canvas::renderMode);
  r.Field("sortingOrder", &Canvas::sortingOrder);
  r.Field("scaleMode", &Canvas::scaleMode);
  r.Field("referenceResolution", &Canvas::referenceResolution);
  r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.Field("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace engine
