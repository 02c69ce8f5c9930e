/*
 * Finds the graphic under a pointer by listing each enabled canvas's graphics in hierarchy order,
 * sorting the canvases by sortingOrder and searching from the back. Screen-space canvases are
 * tried first, so a hit there hides the world-space ones; among those, the nearest along the ray
 * wins. The layers hold plain pointers and are rebuilt for each query, so they should not be kept
 * across changes to the scene.
 */
#include "engine/ui/UILayers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Adds an object before its children, so the backward searches reach a child ahead of its parent.
void CollectGraphics(const SceneObject& object, const Canvas& root, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  if (&object != &root.gameObject() && object.GetComponent<Canvas>()) return;  // its own layer
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->enabled() && !g->destroyed()) out.push_back(g);
  }
  for (Transform* child : object.transform().children()) {
    CollectGraphics(child->gameObject(), root, out);
  }
}

Graphic* TopmostAt(const CanvasLayer& layer, glm::vec2 screenPoint) {
  for (auto g = layer.graphics.rbegin(); g != layer.graphics.rend(); ++g) {
    if ((*g)->HitBy(screenPoint)) return *g;
  }
  return nullptr;
}

// Where the ray meets the canvas plane, in canvas units, and how far along the ray.
bool MeetCanvas(const Canvas& canvas, const PointerRay& ray, glm::vec2& point, float& distance) {
  glm::mat4 toLocal = glm::inverse(canvas.transform().localToWorldMatrix());
  glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  // The w of 0 keeps the canvas's translation out of the direction; the origin above takes it with
  // w 1.
  glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  if (std::fabs(d.z) < 1e-9f) return false;  // seen edge-on
  // The canvas lies in its local plane z = 0: o.z 5 and d.z -2 meet it at t = 2.5.
  float t = -o.z / d.z;                      // an affine map keeps the ray's parameter
  // Rejects planes behind the ray's start, and NaN as well, which a matrix without an inverse can
  // produce.
  if (!(t >= 0) || !std::isfinite(t)) return false;
  point = glm::vec2(o + d * t);
  distance = t;
  return true;
}

Graphic* WorldTopmost(const std::vector<CanvasLayer>& layers, const PointerRay& ray) {
  Graphic* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    glm::vec2 point;
    float distance;
    // Distances compare across canvases because they all share one world ray. At equal distance
    // the canvas tried first, later in the sorted order, stays.
    if (!MeetCanvas(*layer->canvas, ray, point, distance) || distance >= bestDistance) continue;
    for (auto g = layer->graphics.rbegin(); g != layer->graphics.rend(); ++g) {
      if ((*g)->HitAtCanvasPoint(point)) {
        best = *g;
        bestDistance = distance;
        break;
      }
    }
  }
  return best;
}

}  // namespace

std::vector<CanvasLayer> CollectCanvasLayers(const World& world, bool includeWorldSpace) {
  std::vector<CanvasLayer> layers;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled() || (!includeWorldSpace && canvas->worldSpace())) continue;
    CanvasLayer layer{canvas, {}};
    CollectGraphics(canvas->gameObject(), *canvas, layer.graphics);
    layers.push_back(std::move(layer));
  }
  // The stable sort leaves canvases of equal sortingOrder in the order they were found, so the
  // later one is on top.
  std::stable_sort(layers.begin(), layers.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  return layers;
}

std::optional<PointerRay> RayThrough(glm::vec2 screenPoint, glm::vec2 screenSize,
                                     const glm::mat4& viewProjection) {
  if (!(screenSize.x > 0 && screenSize.y > 0)) return std::nullopt;
  glm::mat4 inverse = glm::inverse(viewProjection);
  // Maps pixels to [-1, 1]: on a screen 1080 wide, x = 810 gives 0.75 * 2 - 1 = 0.5.
  glm::vec2 ndc = screenPoint / screenSize * 2.0f - 1.0f;
  // Unprojects the point on the near and far clip planes; the ray runs from the first towards the
  // second.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // Both w values are divisors below, so a point at infinity gives no ray.
  if (std::fabs(nearPoint.w) < 1e-12f || std::fabs(farPoint.w) < 1e-12f) return std::nullopt;
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  glm::vec3 d = b - a;
  float length = glm::length(d);
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  return PointerRay{a, d / length};
}

Graphic* RaycastTopmost(const World& world, glm::vec2 screenPoint, const PointerRay* ray) {
  auto layers = CollectCanvasLayers(world, ray != nullptr);
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (layer->canvas->worldSpace()) continue;
    if (Graphic* g = TopmostAt(*layer, screenPoint)) return g;
  }
  if (!ray) return nullptr;
  // Removing the screen-space layers keeps the sorted order, which WorldTopmost needs for ties.
  std::erase_if(layers, [](const CanvasLayer& l) { return !l.canvas->worldSpace(); });
  return WorldTopmost(layers, *ray);
}

}  // namespace engine
