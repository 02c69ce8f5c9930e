#pragma once
// The UI of one frame as triangles for the UI shader: quads with their shape, colour and fill,
// grouped into draws by picture. World-space canvases and screen-space canvases are kept apart:
// the first are drawn into the 3D scene, the second over it.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace frontend {

enum class UiShape : int { Rect, RoundedRect, Circle, Ring, Glyph, Sprite, Star, Arrow };

struct UiVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec2 local;  // 0..1 across the quad, y up
  glm::vec4 color;
  glm::vec4 shape;  // kind, parameter, width / height, outline alpha
  glm::vec4 fill;   // method (-1: none), amount, origin, clockwise
};

struct UiQuad {
  std::array<glm::vec3, 4> corners;  // bottom-left, bottom-right, top-right, top-left
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};
  glm::vec4 color{1.0f};
  UiShape shape = UiShape::Rect;
  float parameter = 0;
  float aspect = 1;
  float outline = 0;
  glm::vec4 fill{-1.0f, 1.0f, 0.0f, 0.0f};
  int sprite = -1;  // picture index, or -1
};

struct UiDraw {
  int sprite = -1;
  std::uint32_t first = 0;
  std::uint32_t count = 0;  // vertices
};

struct UiBatch {
  std::vector<UiVertex> vertices;
  std::vector<UiDraw> draws;

  void Clear() {
    vertices.clear();
    draws.clear();
  }
  void Add(const UiQuad& quad);
  std::size_t quadCount() const { return vertices.size() / 6; }
};

struct UiFrame {
  UiBatch world;
  UiBatch screen;
  void Clear() {
    world.Clear();
    screen.Clear();
  }
};

}  // namespace frontend
