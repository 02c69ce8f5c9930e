#pragma once
// Gathers a frame's RenderList from the world: every active, enabled MeshRenderer with its world
// matrix, the main camera (or a default view), the main light and a blob shadow per caster.
#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "frontend/render/RenderList.h"

namespace frontend {

class SceneCollector {
 public:
  void Collect(const engine::World& world, glm::vec2 screenSize, RenderList& out);

 private:
  void CollectCamera(const engine::World& world, RenderList& out);
  bool warnedNoCamera_ = false;
};

// The view used when a scene has no camera: above and behind the origin, looking at it.
ViewSetup DefaultView(glm::vec2 screenSize);
// Blob of a caster: below its centre, as wide as its footprint, fainter the higher it floats.
BlobInstance BlobFor(const glm::mat4& model, engine::Primitive primitive);
// The ground square around what the camera sees (the frustum's footprint on y = 0, clamped).
BlobArea BlobAreaFor(const ViewSetup& view);

}  // namespace frontend
