/*
 * Streams a batch of UI vertices into one vertex buffer and issues one draw call per entry of its
 * draw list, all through a single shader program. DrawWorld and DrawScreen choose depth state and
 * projection; both end in Draw, which handles textures, upload and blending. Init must have
 * returned true first, because Draw uses program_ without a check. Sprite textures are uploaded
 * when a draw first needs them and then kept.
 */
#include "frontend/ui/UiPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "frontend/ui/UiShaders.h"

namespace frontend {

namespace {

// Records into the bound vertex array and takes its data from the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both are bound before the first call.
void Attribute(GLuint location, GLint components, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offset));
}

gl::Texture MakeTexture2D(GLint internal, GLenum format, glm::ivec2 size, const void* pixels) {
  gl::Texture t = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  // Rows are tightly packed: with the default alignment of 4, a one-channel image 5 pixels wide
  // would be read as rows of 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, size.x, size.y, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

bool UiPass::Init(const FontAtlas* font) {
  program_ = gl::Program::Build("ui", shaders::kUiVertex, shaders::kUiFragment);
  if (!program_) return false;
  vao_ = gl::MakeVertexArray();
  buffer_ = gl::MakeBuffer();
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  Attribute(0, 3, offsetof(UiVertex, position));
  Attribute(1, 2, offsetof(UiVertex, uv));
  Attribute(2, 2, offsetof(UiVertex, local));
  Attribute(3, 4, offsetof(UiVertex, color));
  Attribute(4, 4, offsetof(UiVertex, shape));
  Attribute(5, 4, offsetof(UiVertex, fill));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture2D(GL_RGBA8, GL_RGBA, {1, 1}, white);
  if (font) font_ = MakeTexture2D(GL_R8, GL_RED, font->size(), font->pixels().data());
  return true;
}

GLuint UiPass::SpriteTexture(int index, const SpriteCatalog& sprites) {
  if (index < 0 || index >= static_cast<int>(sprites.images().size())) return white_.id();
  // sprites_ keeps the catalogue's order, so gaps are filled too: with 2 textures held, index 4
  // uploads 2, 3 and 4. Images already uploaded are not read again.
  while (static_cast<int>(sprites_.size()) <= index) {
    const SpriteImage& image = sprites.images()[sprites_.size()];
    sprites_.push_back(MakeTexture2D(GL_RGBA8, GL_RGBA, image.size, image.rgba.data()));
  }
  return sprites_[static_cast<std::size_t>(index)].id();
}

void UiPass::Draw(const UiBatch& batch, const glm::mat4& viewProjection,
                  const SpriteCatalog& sprites) {
  if (batch.vertices.empty()) return;
  program_->Use();
  program_->Set("uViewProjection", viewProjection);
  program_->Set("uFont", 0);
  program_->Set("uSprite", 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_ ? font_.id() : white_.id());
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  // Grows at least twofold: from 600, a batch of 700 vertices gives 1200 and one of 2000 gives
  // 2000.
  if (batch.vertices.size() > capacity_) capacity_ = std::max(batch.vertices.size(), capacity_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                  batch.vertices.data());
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, not
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  for (const UiDraw& draw : batch.draws) {
    // Unit 1 is selected before SpriteTexture runs, since a first-time upload binds the new
    // texture to the active unit and would otherwise replace the font on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, SpriteTexture(draw.sprite, sprites));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiPass::DrawWorld(const UiBatch& batch, const ViewSetup& view, const SpriteCatalog& sprites) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // Labels lying on the ground must win against it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  Draw(batch, view.viewProjection, sprites);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

void UiPass::DrawScreen(const UiBatch& batch, glm::vec2 screenSize, const SpriteCatalog& sprites) {
  glDisable(GL_DEPTH_TEST);
  Draw(batch, glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f), sprites);
}

}  // namespace frontend
