/*
 * Owns a single-sample framebuffer and, when more than one sample is asked for, a multisampled one
 * of the same size. A frame goes through Resize, BindForDrawing, the draws and Resolve, then
 * Present or a read. Present and the reads look only at the single-sample colour, so without
 * Resolve a multisampled frame would not reach them. Without multisampling the drawing goes
 * straight into that buffer and Resolve does nothing.
 */
#include "frontend/render/FrameTarget.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace frontend {

bool FrameTarget::Allocate(Attachments& a, glm::ivec2 size, int samples, bool withDepth) {
  a.framebuffer = gl::MakeFramebuffer();
  a.color = gl::MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, a.color.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, a.framebuffer.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, a.color.id());
  if (withDepth) {
    a.depth = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, a.depth.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              a.depth.id());
  } else {
    // Drops the depth buffer left from when this framebuffer was drawn into directly, as after a
    // change from 0 to 4 samples.
    a.depth.reset();
  }
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

bool FrameTarget::Resize(glm::ivec2 size, int samples) {
  // A size of 0 x 0 becomes 1 x 1, because a zero-sized attachment makes a framebuffer incomplete.
  size = glm::max(size, glm::ivec2(1));
  // 0 and 1 both mean no multisampling, so a change between them reallocates nothing. The initial
  // samples_ of -1 matches neither, so the first call gets past the comparison below.
  if (samples <= 1) samples = 0;
  if (size == size_ && samples == samples_) return true;
  size_ = size;
  samples_ = samples;
  // Depth belongs to whichever framebuffer is drawn into, so the resolved one gets it only when
  // there is no multisampled one.
  bool ok = Allocate(resolved_, size, 0, samples == 0);
  if (samples > 0) {
    ok = ok && Allocate(multisampled_, size, samples, true);
  } else {
    multisampled_ = {};
  }
  if (!ok) {
    engine::Log::Error("Renderer: cannot make a " + std::to_string(size.x) + " x " +
                       std::to_string(size.y) + " frame with " + std::to_string(samples) +
                       " samples");
  }
  return ok;
}

void FrameTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER,
                    samples_ > 0 ? multisampled_.framebuffer.id() : resolved_.framebuffer.id());
  glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::Resolve() const {
  if (samples_ <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer.id());
  // GL resolves samples only between rectangles of equal size, which is why any scaling waits for
  // Present.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::Present(glm::ivec2 windowSize) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    size_ == windowSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage FrameTarget::ReadRgba() const {
  if (size_.x <= 0 || size_.y <= 0) return {};
  RgbaImage image = RgbaImage::Blank(size_.x, size_.y);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer.id());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images at the top.
  std::size_t stride = static_cast<std::size_t>(size_.x) * 4;
  for (int y = 0; y < size_.y; ++y) {
    // With a height of 3, image row 0 takes GL row 2 and row 2 takes GL row 0.
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * stride],
                &rows[static_cast<std::size_t>(size_.y - 1 - y) * stride], stride);
  }
  return image;
}

engine::RgbImage FrameTarget::Read() const {
  engine::RgbImage image;
  RgbaImage rgba = ReadRgba();
  if (rgba.empty()) return image;
  image.width = rgba.width;
  image.height = rgba.height;
  image.pixels.resize(static_cast<std::size_t>(rgba.width) * rgba.height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(rgba.width) * rgba.height; i < n; ++i) {
    // Takes three bytes of every four, leaving out alpha: pixel 2 moves from byte 8 to byte 6.
    std::memcpy(&image.pixels[i * 3], &rgba.pixels[i * 4], 3);
  }
  return image;
}

}  // namespace frontend
