#pragma once
// The UI in drawing order, for the frontend (draw in order) and pointer hits (reverse order).
// The pointers hold until objects are next created or destroyed: take a fresh list each frame.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class World;

struct CanvasLayer {
  Canvas* canvas = nullptr;
  std::vector<Graphic*> graphics;  // parents before children, siblings in order
};

// Active, enabled canvases by ascending sortingOrder (equal orders: older first), each with its
// active, enabled graphics. Graphics under a nested canvas belong to that canvas's layer.
std::vector<CanvasLayer> CollectCanvasLayers(const World& world, bool includeWorldSpace = true);

// A line of sight from the camera through a point of the screen, in world space.
struct PointerRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};
// The ray through `screenPoint` (pixels, bottom-left origin) of a camera whose view-projection
// matrix is given (OpenGL clip space); none for a matrix that cannot be inverted.
std::optional<PointerRay> RayThrough(glm::vec2 screenPoint, glm::vec2 screenSize,
                                     const glm::mat4& viewProjection);

// The graphic a pointer at `screenPoint` lands on: screen-space canvases first (they overlay
// the town), then, when a ray is given, world-space canvases, the nearest hit first.
Graphic* RaycastTopmost(const World& world, glm::vec2 screenPoint, const PointerRay* ray = nullptr);

}  // namespace engine
