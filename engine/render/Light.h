#pragma once
// The scene's sun: a directional light shining along its object's forward axis, the ambient
// light that fills the shade, and how dark the blob shadows under objects are.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class World;

class Light : public Component {
 public:
  ~Light() override;
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.7f;
  glm::vec3 ambientColor{0.42f, 0.45f, 0.5f};
  float shadowStrength = 0.38f;  // 0: no blobs, 1: black at their centre

  // The first active, enabled light of the world, or null (the frontend then uses the defaults).
  static Light* Main(const World& world);
  // Unit direction the light travels in.
  glm::vec3 direction() const { return transform().forward(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSet;
  bool inRenderSet_ = false;
};

}  // namespace engine
