#pragma once
// Gathers a frame's RenderList from the world: every active, enabled MeshRenderer with its world
// matrix (from the world's RenderSet, static scenery apart), the main camera (or a default
// view), the main light and a blob shadow per caster.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/World.h"
#include "frontend/render/LiveComponents.h"
#include "frontend/render/RenderList.h"

namespace frontend {

// The view's frustum as planes (for culling) and its pixels per unit of size at unit distance
// (for choosing the level of detail).
struct ViewVolume {
  std::array<glm::vec4, 6> planes;
  float focalPixels = 1;
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};

  static ViewVolume Of(const ViewSetup& view, float screenHeight);
  bool SphereVisible(glm::vec3 centre, float radius) const;
  // The detail level of a shape of this bounding radius at this place.
  int LodFor(glm::vec3 centre, float radius) const;
};

// Level for a shape that covers about this many pixels of radius on screen.
int LodForPixels(float radiusPixels);

class SceneCollector {
 public:
  void Collect(const engine::World& world, glm::vec2 screenSize, RenderList& out);
  // The particle effects and joysticks found by the last Collect.
  const LiveComponents& live() const { return live_; }

 private:
  void CollectCamera(const engine::World& world, RenderList& out);
  // Where a renderer's shape is in the world, kept per RenderSet slot for static scenery.
  struct Shape {
    std::uint64_t pin = 0;  // the RenderSet pin it was derived under; 0: recomputed each frame
    engine::Primitive primitive = engine::Primitive::Box;
    glm::vec3 centre{0.0f};
    float radius = 0;
    bool hasBlob = false;
    BlobInstance blob{};
  };
  static Shape ShapeOf(const glm::mat4& model, engine::Primitive primitive, bool withBlob);
  void CollectRenderers(const engine::World& world, const ViewVolume& volume, RenderList& out);
  void AddRenderer(const engine::MeshRenderer& renderer, const glm::mat4& model, const Shape& shape,
                   bool isStatic, const ViewVolume& volume, RenderList& out);
  bool warnedNoCamera_ = false;
  LiveComponents live_;
  std::array<std::vector<MeshInstance>, kMeshCount> staticScratch_;
  std::vector<Shape> shapes_;
  const RenderList* lastList_ = nullptr;
  std::uint64_t versions_ = 0;
};

// The view used when a scene has no camera: above and behind the origin, looking at it.
ViewSetup DefaultView(glm::vec2 screenSize);
// Blob of a caster: below its centre, as wide as its footprint, fainter the higher it floats.
BlobInstance BlobFor(const glm::mat4& model, engine::Primitive primitive);
// The same, with the primitive's half extents and the world extents of its box already known.
BlobInstance BlobFor(const glm::mat4& model, engine::Primitive primitive, glm::vec3 half,
                     glm::vec3 extents);
// The ground square around what the camera sees (the frustum's footprint on y = 0, clamped).
BlobArea BlobAreaFor(const ViewSetup& view);

}  // namespace frontend
