#pragma once
// The root of a UI tree: screen space (scaled against a reference resolution) or world space
// (a rectangle in the town). Canvases draw and take hits in ascending sortingOrder.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr const char* kNames[] = {"ScreenSpace", "WorldSpace"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};
template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr const char* kNames[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

struct CanvasScaling {
  CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
  float scaleFactor = 1.0f;         // pixels per unit for ConstantPixelSize

  // Screen pixels per canvas unit: with ScaleWithScreenSize the width and height ratios are
  // blended in log space, so halving the width and doubling the height cancel out at 0.5.
  float PixelsPerUnit(glm::vec2 screen) const;
};

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;

  CanvasScaling scaling() const {
    return {scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
  }

  bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // Screen pixels per canvas unit (1 for world-space canvases, whose units go through the
  // Transform instead).
  float ScaleFactor() const;
  // The canvas's own rectangle in canvas units: the whole screen from (0, 0) for screen space;
  // for world space the RectTransform's sizeDelta placed around its pivot at the local origin.
  UIRect RootRect() const;
  // A point of a world-space canvas, in canvas units, as a world position.
  glm::vec3 WorldPoint(glm::vec2 canvasPoint) const;

  // The canvas an object belongs to: the nearest Canvas on it or its ancestors.
  static Canvas* Of(const SceneObject& object);
};

}  // namespace engine
