/*
 * Resolves where a UI element lands by walking from the canvas root down to it, placing each
 * rectangle in its parent's and gathering the scales on the way. The rectangles stay unscaled; the
 * gathered placement maps the last one to canvas units, and ScreenRectOf then multiplies by the
 * canvas factor to get pixels. Results are not kept here, so each query walks the chain again.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Along one axis, a parent from 0 to 200 with anchors 0 and 1, pivot 0.5, sizeDelta -20 and no
// offset gives size 180, pivot point 100 and min 10.
UIRect RectLayout::Place(const UIRect& parent) const {
  glm::vec2 anchorLow = parent.min + parent.size * anchorMin;
  glm::vec2 anchorSpan = parent.size * (anchorMax - anchorMin);
  glm::vec2 size = anchorSpan + sizeDelta;
  glm::vec2 pivotPoint = anchorLow + anchorSpan * pivot + anchoredPosition;
  return {pivotPoint - size * pivot, size};
}

RectLayout RectTransform::layout() const {
  glm::vec2 moved = glm::vec2(transform().localPosition());
  return {anchorMin, anchorMax, pivot, anchoredPosition + moved, sizeDelta};
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  // With full-span anchors the pivot point sits at span * pivot, so the offset that keeps the
  // insets exact depends on the pivot.
  sizeDelta = -(insetMin + insetMax);
  // Insets 10 and 30 with pivot 0.5 give 5 - 15 = -10 and a sizeDelta of -40: in a parent 200 wide
  // the rectangle runs from 10 to 170.
  anchoredPosition = insetMin * (1.0f - pivot) - insetMax * pivot;
}

namespace {

// The chain from the canvas object (exclusive) down to `object` (inclusive).
std::vector<const SceneObject*> ChainBelowCanvas(const SceneObject& object, const Canvas* canvas) {
  std::vector<const SceneObject*> chain;
  // Without a canvas, stop is null and the walk runs up to the topmost ancestor.
  const SceneObject* stop = canvas ? &canvas->gameObject() : nullptr;
  for (const Transform* t = &object.transform(); t && &t->gameObject() != stop; t = t->parent()) {
    chain.push_back(&t->gameObject());
  }
  return chain;
}

}  // namespace

ResolvedRect ResolveRect(const SceneObject& object) {
  const Canvas* canvas = Canvas::Of(object);
  ResolvedRect r;
  if (canvas) r.local = canvas->RootRect();
  auto chain = ChainBelowCanvas(object, canvas);
  // The chain was gathered upwards, so it is read backwards: a parent must be placed before its
  // children.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const auto* rt = (*it)->GetComponent<RectTransform>();
    if (!rt) continue;
    RectLayout layout = rt->layout();
    UIRect placed = layout.Place(r.local);
    glm::vec2 pivotPoint = placed.min + placed.size * layout.pivot;
    // The scale goes into placement and not into local, so children are laid out against the
    // unscaled size of their parent.
    r.placement = r.placement.Then(
        UIPlacement::About(pivotPoint, glm::vec2((*it)->transform().localScale())));
    r.local = placed;
  }
  return r;
}

UIRect RectTransform::CanvasRect() const {
  return ResolveRect(gameObject()).canvasRect();
}

UIPlacement RectTransform::CanvasPlacement() const {
  return ResolveRect(gameObject()).placement;
}

UIRect ScreenRectOf(const SceneObject& object) {
  UIRect r = ResolveRect(object).canvasRect();
  const Canvas* c = Canvas::Of(object);
  if (!c || c->worldSpace()) return r;
  float s = c->ScaleFactor();
  return {r.min * s, r.size * s};
}

UIRect RectTransform::ScreenRect() const {
  return ScreenRectOf(gameObject());
}

Canvas* RectTransform::canvas() const {
  return Canvas::Of(gameObject());
}

ORCHARD_REFLECT(RectTransform) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("pivot", &RectTransform::pivot);
  r.Field("anchoredPosition", &RectTransform::anchoredPosition);
  r.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
