#pragma once
// A vertex array fed only by one per-instance buffer (blob shadows, particles): the quad's
// corners come from gl_VertexID, so there is no vertex buffer at all.
#include <cstddef>
#include <initializer_list>

#include "frontend/gl/GlObject.h"

namespace frontend {

class InstanceStream {
 public:
  // `components` lists the float count of each attribute, at locations 0, 1, ...
  InstanceStream(std::size_t stride, std::initializer_list<int> components);

  // Uploads `count` instances of `stride` bytes and draws a quad for each.
  void DrawQuads(const void* data, std::size_t count);

 private:
  gl::VertexArray vao_;
  gl::Buffer buffer_;
  std::size_t stride_;
  std::size_t capacity_ = 0;
};

}  // namespace frontend
