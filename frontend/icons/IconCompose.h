#pragma once
// Turns a frame drawn over a transparent clear (colours premultiplied by coverage) into an
// icon: cropped to what was drawn, centred in a square with a margin, shrunk with an area
// filter that smooths the edges, and with the edge colours spread into the transparent pixels
// around the shape, so that filtering the icon on screen never pulls in a dark fringe.
#include <glm/glm.hpp>

#include "frontend/render/RgbaImage.h"

namespace frontend {

struct IconLayout {
  int size = 128;        // pixels of the square icon
  float margin = 0.06f;  // transparent border on each side, as a share of the size
};

// Pixels with any alpha, as [min, max) in image coordinates; empty when nothing is drawn.
struct PixelBox {
  glm::ivec2 min{0};
  glm::ivec2 max{0};
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  glm::ivec2 size() const { return max - min; }
};
PixelBox DrawnBounds(const RgbaImage& image);

// Empty when the frame has nothing drawn in it.
RgbaImage ComposeIcon(const RgbaImage& premultipliedFrame, const IconLayout& layout);

}  // namespace frontend
