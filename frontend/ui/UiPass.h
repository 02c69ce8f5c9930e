#pragma once
// Draws the frame's UI quads: world-space canvases into the 3D scene (tested against its depth,
// not writing it), screen-space canvases over everything in pixel coordinates.
#include <optional>
#include <vector>

#include "frontend/gl/Program.h"
#include "frontend/render/RenderList.h"
#include "frontend/text/FontAtlas.h"
#include "frontend/ui/SpriteCatalog.h"
#include "frontend/ui/UiGeometry.h"

namespace frontend {

class UiPass {
 public:
  bool Init(const FontAtlas* font);
  void DrawWorld(const UiBatch& batch, const ViewSetup& view, const SpriteCatalog& sprites);
  void DrawScreen(const UiBatch& batch, glm::vec2 screenSize, const SpriteCatalog& sprites);

 private:
  void Draw(const UiBatch& batch, const glm::mat4& viewProjection, const SpriteCatalog& sprites);
  GLuint SpriteTexture(int index, const SpriteCatalog& sprites);

  std::optional<gl::Program> program_;
  gl::VertexArray vao_;
  gl::Buffer buffer_;
  std::size_t capacity_ = 0;
  gl::Texture font_;
  gl::Texture white_;
  std::vector<gl::Texture> sprites_;
};

}  // namespace frontend
