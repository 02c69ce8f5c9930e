#pragma once
// What one frame draws in 3D, gathered from the world on the CPU: instances per primitive
// (opaque ones batched for instanced drawing, static scenery apart from what moves, see-through
// ones sorted far to near), the blob shadows, the camera and the light. Vectors keep their
// capacity from frame to frame.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace frontend {

inline constexpr int kPrimitiveCount = 7;
// Round shapes come in four levels of detail, finest first; far and small ones use fewer
// triangles. Boxes and flat shapes have one level (their batches at level 0).
inline constexpr int kLodCount = 4;
inline constexpr int kMeshCount = kPrimitiveCount * kLodCount;

inline int MeshIndex(engine::Primitive primitive, int lod) {
  return static_cast<int>(primitive) * kLodCount + lod;
}
inline engine::Primitive PrimitiveOfMesh(int mesh) {
  return static_cast<engine::Primitive>(mesh / kLodCount);
}

// Per-instance data as the mesh shader reads it.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emissive{0.0f};  // rgb glow; w = 1 when the surface shows blob shadows
};

struct SortedInstance {
  int mesh;     // MeshIndex
  float depth;  // distance along the view direction
  MeshInstance instance;
};

// A soft shadow on the ground under a caster's footprint, drawn into the top-down blob map: an
// oval for round shapes, a rounded rectangle for boxes, turned with the caster.
struct BlobInstance {
  glm::vec2 centre;  // world x, z
  float strength;    // 0..1 at the centre, before the light's shadow strength
  float squareness;  // 2: oval, 4: rounded rectangle
  glm::vec2 axisX;   // half the footprint along its long side (world x, z)
  glm::vec2 axisZ;   // half the footprint across it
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
  float intensity = 0.7f;
  glm::vec3 ambient{0.42f, 0.45f, 0.5f};
  float shadowStrength = 0.38f;
};

// The square of ground (world x, z) the blob map covers.
struct BlobArea {
  glm::vec2 min{-20.0f};
  float size = 40.0f;
};

struct RenderList {
  std::array<std::vector<MeshInstance>, kMeshCount> opaque;  // by MeshIndex; what may move
  // Opaque static scenery in view, by MeshIndex. Its version changes only when its contents
  // do, so the GPU copy is replaced only then.
  std::array<std::vector<MeshInstance>, kMeshCount> staticOpaque;
  std::array<std::uint64_t, kMeshCount> staticVersion{};
  std::vector<SortedInstance> transparent;
  std::vector<BlobInstance> blobs;
  std::vector<ParticleInstance> particles;
  BlobArea blobArea;
  ViewSetup view;
  LightSetup light;
  glm::vec2 screenSize{540.0f, 960.0f};
  bool hasCamera = false;
  std::size_t culled = 0;  // outside the view this frame

  // Empties what is gathered anew each frame (not the static scenery, which its collector keeps).
  void Clear();
  std::size_t InstanceCount() const;
  std::size_t StaticInstanceCount() const;
};

}  // namespace frontend
