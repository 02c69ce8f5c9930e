/*
 * Draws batches of instanced quads from one buffer that is refilled at every call. The constructor
 * records the attribute layout in a vertex array; DrawQuads then uploads the batch and draws a
 * four-vertex strip per instance with whichever program the caller has in use.
 */
#include "frontend/render/InstanceStream.h"

#include <algorithm>

namespace frontend {

InstanceStream::InstanceStream(std::size_t stride, std::initializer_list<int> components)
    : vao_(gl::MakeVertexArray()), buffer_(gl::MakeBuffer()), stride_(stride) {
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  GLuint location = 0;
  std::size_t offset = 0;
  for (int n : components) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
    // Attributes are tightly packed floats: {4, 4} puts location 1 at byte 16 and needs a stride
    // of at least 32.
    offset += static_cast<std::size_t>(n) * sizeof(float);
    ++location;
  }
  glBindVertexArray(0);
}

void InstanceStream::DrawQuads(const void* data, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  if (count > capacity_) capacity_ = std::max(count, capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * stride_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * stride_), data);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace frontend
