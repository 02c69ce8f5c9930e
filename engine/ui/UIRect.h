#pragma once
// An axis-aligned rectangle of the UI (origin bottom-left, y up) and the scale-and-offset map
// that carries points of an element's own layout space into its canvas.
#include <glm/glm.hpp>

namespace engine {

struct UIRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Edges count as inside, so rects that touch share their border.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

// p -> offset + scale * p. Composes from the canvas down to an element.
struct UIPlacement {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};

  glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
  // The map of `inner` followed by this one.
  UIPlacement Then(const UIPlacement& inner) const {
    return {scale * inner.scale, Apply(inner.offset)};
  }
  // A rect mapped through; a negative scale mirrors it, so the result is normalised.
  UIRect Apply(const UIRect& r) const {
    glm::vec2 a = Apply(r.min), b = Apply(r.max());
    glm::vec2 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
  }
  // Scaling by `s` about the point `pivot`.
  static UIPlacement About(glm::vec2 pivot, glm::vec2 s) { return {s, pivot - s * pivot}; }
};

}  // namespace engine
