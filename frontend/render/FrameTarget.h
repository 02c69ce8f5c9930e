#pragma once
// The offscreen framebuffer a frame is drawn into (optionally multisampled) and its resolved
// single-sample copy, which is shown in the window and read back for captures.
#include <glm/glm.hpp>

#include "engine/render/RgbImage.h"
#include "frontend/gl/GlObject.h"
#include "frontend/render/RgbaImage.h"

namespace frontend {

class FrameTarget {
 public:
  // Reallocates when the size or sample count changes; false when the driver refuses.
  bool Resize(glm::ivec2 size, int samples);
  glm::ivec2 size() const { return size_; }

  void BindForDrawing() const;
  // Multisampled frames are resolved into the single-sample copy.
  void Resolve() const;
  // Copies the resolved frame into the window's framebuffer, scaled to `windowSize`.
  void Present(glm::ivec2 windowSize) const;
  // The resolved frame as RGB, rows from the top.
  engine::RgbImage Read() const;
  // The same with its alpha, as drawn (colours over a transparent clear are premultiplied).
  RgbaImage ReadRgba() const;

 private:
  struct Attachments {
    gl::Framebuffer framebuffer;
    gl::Renderbuffer color;
    gl::Renderbuffer depth;
  };
  static bool Allocate(Attachments& a, glm::ivec2 size, int samples, bool withDepth);

  glm::ivec2 size_{0};
  int samples_ = -1;
  Attachments multisampled_;
  Attachments resolved_;
};

}  // namespace frontend
