#pragma once
// A primitive's mesh on the GPU with two per-instance buffers: one streamed anew every frame
// (what moves) and one retained across frames (static scenery, replaced only when it changes).
// Each is drawn with one instanced call.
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

  // This frame's instances, in a fresh store so the driver need not wait for earlier draws.
  void Stream(std::span<const MeshInstance> instances);
  // Instances kept until the next call.
  void Retain(std::span<const MeshInstance> instances);
  // One instanced call each; nothing when empty. Returns the instances drawn.
  std::size_t DrawStreamed() const;
  std::size_t DrawRetained() const;
  // Streams and draws at once (see-through runs, drawn in their sorted order).
  void Draw(std::span<const MeshInstance> instances);

  std::size_t indexCount() const { return static_cast<std::size_t>(indexCount_); }

 private:
  struct InstanceBuffer {
    gl::VertexArray vao;
    gl::Buffer buffer;
    std::size_t capacity = 0;
    std::size_t count = 0;
  };
  void Bind(InstanceBuffer& target) const;
  static void Upload(InstanceBuffer& target, std::span<const MeshInstance> instances, GLenum usage);
  std::size_t DrawFrom(const InstanceBuffer& source) const;

  gl::Buffer vertices_;
  gl::Buffer indices_;
  InstanceBuffer streamed_;
  InstanceBuffer retained_;
  GLsizei indexCount_ = 0;
};

}  // namespace frontend
