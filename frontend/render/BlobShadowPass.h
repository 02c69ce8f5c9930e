#pragma once
// Draws every caster's blob into a top-down map of the ground around the view; flat receivers
// (ground, roads) darken by it in the mesh pass.
#include <optional>

#include "frontend/gl/Program.h"
#include "frontend/render/InstanceStream.h"
#include "frontend/render/RenderList.h"

namespace frontend {

class BlobShadowPass {
 public:
  static constexpr int kMapSize = 512;

  bool Init();
  void Render(const RenderList& list);
  GLuint texture() const { return texture_.id(); }
  bool empty() const { return empty_; }

 private:
  std::optional<gl::Program> program_;
  std::optional<InstanceStream> stream_;
  gl::Texture texture_;
  gl::Framebuffer framebuffer_;
  bool empty_ = false;  // the map holds no blobs
};

}  // namespace frontend
