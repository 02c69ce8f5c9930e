#pragma once
// Draws the RenderList's meshes lit by the sun and the ambient light, with blob shadows on flat
// receivers and a light haze with distance: opaque batches first (per mesh, the retained static
// scenery and this frame's moving instances), then see-through instances far to near, then
// particles.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/gl/Program.h"
#include "frontend/render/GpuMesh.h"
#include "frontend/render/InstanceStream.h"
#include "frontend/render/RenderList.h"

namespace frontend {

class MeshPass {
 public:
  bool Init();
  // Sends the opaque instances to the GPU: what may move every frame, static scenery only when
  // its batch changed.
  void Upload(const RenderList& list);
  // Draws what Upload sent, then the see-through instances.
  void Draw(const RenderList& list, GLuint blobMap);
  void DrawParticles(const RenderList& list);
  // Triangles drawn by the last Draw.
  std::size_t triangles() const { return triangles_; }
  // Instanced draw calls of the last Draw.
  std::size_t draws() const { return draws_; }

 private:
  void SetFrameUniforms(const RenderList& list, GLuint blobMap);
  void DrawTransparent(const RenderList& list);

  std::optional<gl::Program> program_;
  std::optional<gl::Program> particleProgram_;
  std::optional<InstanceStream> particleStream_;
  std::vector<GpuMesh> meshes_;
  std::vector<MeshInstance> run_;
  std::array<std::uint64_t, kMeshCount> retainedVersion_{};  // of the static batch on the GPU
  std::size_t triangles_ = 0;
  std::size_t draws_ = 0;
};

}  // namespace frontend
