/*
 * Holds one indexed mesh and two vertex arrays over it, each with its own instance buffer. The
 * constructor uploads the mesh once and records the attribute layouts; later uploads fill an
 * instance buffer, and a draw repeats the mesh for as many instances as the last upload left
 * there. An empty upload only sets the count to zero, so the next draw does nothing while the
 * storage stays for reuse.
 */
#include "frontend/render/GpuMesh.h"

#include <algorithm>

namespace frontend {

namespace {
// The pointer call captures whichever GL_ARRAY_BUFFER is bound, so the instance buffer must be
// bound first. Divisor 1 advances the attribute once per instance instead of once per vertex.
void InstanceAttribute(GLuint location, GLint components, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : vertices_(gl::MakeBuffer()),
      indices_(gl::MakeBuffer()),
      streamed_{gl::MakeVertexArray(), gl::MakeBuffer()},
      retained_{gl::MakeVertexArray(), gl::MakeBuffer()},
      indexCount_(static_cast<GLsizei>(data.indices.size())) {
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Leaves this vertex array bound with indices_ as its element buffer, which is where the index
  // upload below goes.
  Bind(streamed_);
  // The index buffer is part of each vertex array's state; upload it once, bind it to both.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  Bind(retained_);
  glBindVertexArray(0);
}

// Vertex attributes 0-1 come from the shared mesh, 2-7 from this instance buffer.
void GpuMesh::Bind(InstanceBuffer& target) const {
  glBindVertexArray(target.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  // Attributes 0 and 1 have already captured the vertex buffer, so this binding affects only the
  // ones set after it.
  glBindBuffer(GL_ARRAY_BUFFER, target.buffer.id());
  for (GLuint column = 0; column < 4; ++column) {
    // A matrix takes four locations, one per column: column 2 goes to location 4, 32 bytes into
    // the model.
    InstanceAttribute(2 + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
  }
  InstanceAttribute(6, 4, offsetof(MeshInstance, color));
  InstanceAttribute(7, 4, offsetof(MeshInstance, emissive));
}

void GpuMesh::Upload(InstanceBuffer& target, std::span<const MeshInstance> instances,
                     GLenum usage) {
  target.count = instances.size();
  if (instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, target.buffer.id());
  if (instances.size() > target.capacity) {
    // Capacity counts instances and at least doubles when outgrown: from 100, a need for 120 gives
    // 200 and a need for 500 gives 500.
    target.capacity = std::max(instances.size(), target.capacity * 2);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(target.capacity * sizeof(MeshInstance)),
               nullptr, usage);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()),
                  instances.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuMesh::Stream(std::span<const MeshInstance> instances) {
  Upload(streamed_, instances, GL_STREAM_DRAW);
}

void GpuMesh::Retain(std::span<const MeshInstance> instances) {
  Upload(retained_, instances, GL_STATIC_DRAW);
}

std::size_t GpuMesh::DrawFrom(const InstanceBuffer& source) const {
  if (source.count == 0) return 0;
  glBindVertexArray(source.vao.id());
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(source.count));
  glBindVertexArray(0);
  return source.count;
}

std::size_t GpuMesh::DrawStreamed() const {
  return DrawFrom(streamed_);
}

std::size_t GpuMesh::DrawRetained() const {
  return DrawFrom(retained_);
}

// Overwrites what Stream put in the same buffer, so this mesh's opaque instances must have been
// drawn before.
void GpuMesh::Draw(std::span<const MeshInstance> instances) {
  Stream(instances);
  DrawStreamed();
}

}  // namespace frontend
