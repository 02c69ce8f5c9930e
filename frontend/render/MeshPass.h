#pragma once
// Draws the RenderList's meshes lit by the sun and the ambient light, with blob shadows on flat
// receivers and a light haze with distance: opaque batches first, then see-through instances
// far to near, then particles.
#include <array>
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
  void Draw(const RenderList& list, GLuint blobMap);
  void DrawParticles(const RenderList& list);
  // Triangles drawn by the last Draw.
  std::size_t triangles() const { return triangles_; }

 private:
  void SetFrameUniforms(const RenderList& list, GLuint blobMap);
  void DrawTransparent(const RenderList& list);

  std::optional<gl::Program> program_;
  std::optional<gl::Program> particleProgram_;
  std::optional<InstanceStream> particleStream_;
  std::vector<GpuMesh> meshes_;
  std::vector<MeshInstance> run_;
  std::size_t triangles_ = 0;
};

}  // namespace frontend
