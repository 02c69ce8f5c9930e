#pragma once
// A primitive's mesh on the GPU with its own per-instance buffer, drawn with one instanced call
// per batch.
#include <cstddef>
#include <span>

#include "frontend/gl/GlObject.h"
#include "frontend/render/PrimitiveMesh.h"
#include "frontend/render/RenderList.h"

namespace frontend {

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  GpuMesh(GpuMesh&&) = default;
  GpuMesh& operator=(GpuMesh&&) = default;

  // Uploads the instances and draws them all.
  void Draw(std::span<const MeshInstance> instances);
  std::size_t indexCount() const { return static_cast<std::size_t>(indexCount_); }

 private:
  gl::VertexArray vao_;
  gl::Buffer vertices_;
  gl::Buffer indices_;
  gl::Buffer instances_;
  GLsizei indexCount_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace frontend
