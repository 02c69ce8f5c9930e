#pragma once
// The layout rectangle of a UI element in its parent's: anchors, pivot, anchoredPosition and
// sizeDelta; the Transform's local position and scale move and scale it (docs/ui.md).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;

struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The rectangle in the parent's layout space, before this element's own scale.
  UIRect Place(const UIRect& parent) const;
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The layout fields with the Transform's local position offset folded in.
  RectLayout layout() const;
  void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min, anchorMax = max; }
  // Fills the parent, with insets left/bottom (min) and right/top (max), in canvas units.
  void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

  // Where the element is, in canvas units (bottom-left origin), with every scale applied.
  UIRect CanvasRect() const;
  // For a screen-space canvas: in screen pixels, bottom-left origin, y up. For a world-space
  // canvas: the same as CanvasRect (map points with Canvas::WorldPoint).
  UIRect ScreenRect() const;
  // The map from this element's layout space (the space of its own and its children's rects,
  // before scales) into canvas units.
  UIPlacement CanvasPlacement() const;
  Canvas* canvas() const;
};

// Where an object's rectangle is, in canvas units, and its placement; objects without a
// RectTransform take their parent's rectangle (they do not lay anything out themselves).
struct ResolvedRect {
  UIRect local;           // in the element's layout space
  UIPlacement placement;  // layout space -> canvas units
  UIRect canvasRect() const { return placement.Apply(local); }
};
ResolvedRect ResolveRect(const SceneObject& object);
// The object's rectangle in screen pixels (screen-space canvas) or canvas units (world space).
UIRect ScreenRectOf(const SceneObject& object);

}  // namespace engine
