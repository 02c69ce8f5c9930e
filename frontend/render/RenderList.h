#pragma once
// What one frame draws in 3D, gathered from the world on the CPU: instances per primitive
// (opaque ones batched for instanced drawing, see-through ones sorted far to near), the blob
// shadows, the camera and the light. Vectors keep their capacity from frame to frame.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace frontend {

inline constexpr int kPrimitiveCount = 7;

// Per-instance data as the mesh shader reads it.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emissive{0.0f};  // rgb glow; w = 1 when the surface shows blob shadows
};

struct SortedInstance {
  engine::Primitive primitive;
  float depth;  // distance along the view direction
  MeshInstance instance;
};

// A soft round shadow on the ground, drawn into the top-down blob map.
struct BlobInstance {
  glm::vec2 centre;  // world x, z
  float radius;
  float strength;  // 0..1 at the centre, before the light's shadow strength
};

// A particle as the billboard shader reads it.
struct ParticleInstance {
  glm::vec4 positionSize;  // world position, size
  glm::vec4 color;
};

struct ViewSetup {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec4 clearColor{0.53f, 0.78f, 0.95f, 1.0f};
  float farPlane = 1000.0f;
  float fieldOfView = 60.0f;
};

struct LightSetup {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.85f;
  glm::vec3 ambient{0.52f, 0.56f, 0.62f};
  float shadowStrength = 0.38f;
};

// The square of ground (world x, z) the blob map covers.
struct BlobArea {
  glm::vec2 min{-20.0f};
  float size = 40.0f;
};

struct RenderList {
  std::array<std::vector<MeshInstance>, kPrimitiveCount> opaque;
  std::vector<SortedInstance> transparent;
  std::vector<BlobInstance> blobs;
  std::vector<ParticleInstance> particles;
  BlobArea blobArea;
  ViewSetup view;
  LightSetup light;
  glm::vec2 screenSize{540.0f, 960.0f};
  bool hasCamera = false;

  void Clear();
  std::size_t InstanceCount() const;
};

}  // namespace frontend
