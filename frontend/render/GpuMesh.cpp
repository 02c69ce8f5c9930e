#include "frontend/render/GpuMesh.h"

#include <algorithm>

namespace frontend {

namespace {
void InstanceAttribute(GLuint location, GLint components, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : vao_(gl::MakeVertexArray()),
      vertices_(gl::MakeBuffer()),
      indices_(gl::MakeBuffer()),
      instances_(gl::MakeBuffer()),
      indexCount_(static_cast<GLsizei>(data.indices.size())) {
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  for (GLuint column = 0; column < 4; ++column) {
    InstanceAttribute(2 + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
  }
  InstanceAttribute(6, 4, offsetof(MeshInstance, color));
  InstanceAttribute(7, 4, offsetof(MeshInstance, emissive));
  glBindVertexArray(0);
}

void GpuMesh::Draw(std::span<const MeshInstance> instances) {
  if (instances.empty()) return;
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  auto bytes = static_cast<GLsizeiptr>(instances.size_bytes());
  if (instances.size() > capacity_) capacity_ = std::max(instances.size(), capacity_ * 2);
  // A fresh store each time, so the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(MeshInstance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
}

}  // namespace frontend
